#pragma once
// A decoded picture: RGBA8 pixels, rows from the top, 4 bytes per pixel.
//
// PNG and JPEG are decoded (stb); anything else, a damaged file, or a picture larger than
// kMaxDimension on a side is refused with a log line and leaves the image empty.
#include "engine/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image final : public Ref {
public:
    enum class kFormat { kUnknown, kPng, kJpeg };
    static constexpr int kMaxDimension = 8192;

    Image() = default;

    /// Decodes PNG or JPEG bytes. False (image left empty) when they cannot be decoded.
    bool initWithImageData(const unsigned char* data, size_t size);
    bool initWithImageData(const std::string& bytes);
    /// Decodes a file found through FileUtils' search paths (or an absolute path).
    bool initWithImageFile(const std::string& path);
    /// Takes RGBA8 pixels as they are (a screen capture, a generated picture).
    bool initWithRawData(const unsigned char* rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getData() const { return _pixels; }
    size_t getDataLen() const { return _pixels.size(); }
    bool isEmpty() const { return _pixels.empty(); }
    /// Hands the pixels over (no copy of a picture-sized buffer) and leaves the image empty.
    std::vector<uint8_t> takeData();
    /// The format the image was decoded from (kUnknown for raw data).
    kFormat getFileType() const { return _format; }
    const std::string& getFilePath() const { return _filePath; }

    /// Encodes the pixels as PNG or JPEG (quality 90; JPEG drops the alpha channel).
    bool encode(kFormat format, std::string& out) const;
    /// Writes a PNG or JPEG file, chosen by the extension (".png", ".jpg", ".jpeg"),
    /// atomically. False when the image is empty, the extension unknown or writing fails.
    bool saveToFile(const std::string& path) const;

    /// Format of encoded bytes by their signature.
    static kFormat detectFormat(const unsigned char* data, size_t size);
    /// Width and height from the header only, without decoding. False when the bytes are
    /// not a PNG or JPEG header.
    static bool readSize(const unsigned char* data, size_t size, int& width, int& height);

private:
    void clear();

    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
    kFormat _format = kFormat::kUnknown;
    std::string _filePath;
};

} // namespace engine
