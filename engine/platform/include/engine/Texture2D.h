#pragma once
// A texture: a picture of a known pixel size, from a file or from an Image.
//
// A texture made from a file reads only the file's header at first; its RGBA8 pixels are
// decoded on the first getPixels and kept. The renderer keeps its own handle (an SDL
// texture, say) in the renderer slot; the slot is emptied whenever the picture changes,
// and getVersion counts those changes.
//
// The pixels can also be decoded ahead on the picture decoder's worker thread
// (decodeInBackground); getPixels then takes them.
#include "engine/PictureDecoder.h"
#include "engine/Ref.h"
#include "engine/Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Image;

class Texture2D final : public Ref {
public:
    Texture2D() = default;

    /// Copies the image's pixels. False when the image is null or empty.
    bool initWithImage(Image* image);
    /// A texture for a PNG / JPEG file (a full path); reads its size from the header.
    bool initWithFile(const std::string& fullPath);

    /// The file the texture comes from ("" for one made from an image).
    const std::string& getPath() const { return _path; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const {
        return Size(static_cast<float>(_width), static_cast<float>(_height));
    }

    /// RGBA8 pixels, rows from the top; decoded on first use. Empty when the file cannot
    /// be decoded (logged once).
    const std::vector<uint8_t>& getPixels();
    bool hasPixels() const { return !_pixels.empty(); }
    /// Drops decoded pixels of a file texture (they are decoded again when needed).
    void releasePixels();

    /// Starts decoding a file texture's pixels on the picture decoder's worker thread,
    /// unless they are in, on their way or known to be undecodable. True when a decode is
    /// on its way (started now or before): `done`, when given, then runs on the main thread
    /// once it is finished; false (and `done` dropped) when there is nothing to decode.
    bool decodeInBackground(std::function<void()> done = {});
    /// True while a background decode is on its way and not finished: getPixels would
    /// wait for it (or do it, when the worker has not started it yet).
    bool isDecoding() const;

    void setRendererData(std::shared_ptr<void> data) { _rendererData = std::move(data); }
    const std::shared_ptr<void>& getRendererData() const { return _rendererData; }
    unsigned getVersion() const { return _version; }

private:
    std::string _path;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
    bool _decodeFailed = false;
    std::shared_ptr<PictureDecoder::Job> _decoding; // the background decode on its way
    std::shared_ptr<void> _rendererData;
    unsigned _version = 0;
};

} // namespace engine
