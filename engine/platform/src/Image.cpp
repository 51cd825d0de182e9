/*
 * Holds one picture as 8-bit RGBA rows without gaps and converts it from and to PNG and JPEG with
 * stb. Loading checks the signature, then the header, then the size limit, and decodes the pixels
 * last. The fields are set only once that has worked, so a failed load leaves the image empty
 * rather than with its former picture. Saving encodes in memory first and then replaces the target
 * file in one step.
 */
#include "engine/Image.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

namespace engine {
namespace {

// stb allocates the pixels itself, so they have to go back through its own free function.
struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};
using StbPixels = std::unique_ptr<unsigned char, StbFree>;

// stb hands over the encoded file in pieces, in order; context is the string that collects them.
void appendToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

// Lowers only the letters of s, so the suffix must be given in lower case: "A.PNG" ends with
// ".png".
bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

} // namespace

void Image::clear() {
    _pixels.clear();
    _width = _height = 0;
    _format = kFormat::kUnknown;
    _filePath.clear();
}

// Hands the pixels over without copying. The clear afterwards keeps the image from reporting a
// width and height for pixels it no longer has.
std::vector<uint8_t> Image::takeData() {
    std::vector<uint8_t> pixels = std::move(_pixels);
    clear();
    return pixels;
}

// Goes by the first bytes, not by a file name. Null or too short data gives kUnknown, which also
// keeps the other formats stb can read out of this class.
Image::kFormat Image::detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
        return kFormat::kPng;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return kFormat::kJpeg;
    return kFormat::kUnknown;
}

// Reads the header without decoding pixels. stb takes the length as an int, hence the upper limit
// on size.
bool Image::readSize(const unsigned char* data, size_t size, int& width, int& height) {
    width = height = 0;
    if (detectFormat(data, size) == kFormat::kUnknown || size > static_cast<size_t>(INT_MAX))
        return false;
    int comp = 0;
    return stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &comp) == 1 &&
           width > 0 && height > 0;
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    clear();
    kFormat format = detectFormat(data, size);
    if (format == kFormat::kUnknown) {
        logError("Image: not a PNG or JPEG (%zu bytes)", size);
        return false;
    }
    int w = 0, h = 0;
    if (!readSize(data, size, w, h)) {
        logError("Image: unreadable header (%zu bytes)", size);
        return false;
    }
    // Tested on the header's numbers, before stb allocates memory for the whole picture.
    if (w > kMaxDimension || h > kMaxDimension) {
        logError("Image: %d x %d is larger than %d on a side", w, h, kMaxDimension);
        return false;
    }
    int comp = 0;
    // The final 4 asks for RGBA whatever the file holds; comp receives the file's own channel
    // count and is not used further.
    StbPixels pixels(stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4));
    if (!pixels) {
        logError("Image: cannot decode: %s", stbi_failure_reason());
        return false;
    }
    // The cast comes first so that the product is computed in size_t; as an int, 30000 * 30000 * 4
    // would overflow.
    _pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * 4);
    _width = w;
    _height = h;
    _format = format;
    return true;
}

bool Image::initWithImageData(const std::string& bytes) {
    return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::initWithImageFile(const std::string& path) {
    std::string data;
    if (!FileUtils::getInstance()->getContents(path, data)) {
        clear();
        logError("Image: cannot read %s", path.c_str());
        return false;
    }
    if (!initWithImageData(data)) {
        logError("Image: %s is not a usable picture", path.c_str());
        return false;
    }
    // Has to come after the load, because initWithImageData clears the path along with everything
    // else.
    _filePath = FileUtils::getInstance()->fullPathForFilename(path);
    return true;
}

// The caller must supply width * height * 4 bytes, which cannot be checked here. The format stays
// kUnknown, as there was no encoded source.
bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    clear();
    if (!rgba || width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension) {
        logError("Image: raw data of %d x %d refused", width, height);
        return false;
    }
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    _width = width;
    _height = height;
    return true;
}

// An empty image or a format other than PNG and JPEG gives false and an empty string.
bool Image::encode(kFormat format, std::string& out) const {
    out.clear();
    if (_pixels.empty())
        return false;
    int ok = 0;
    if (format == kFormat::kPng) {
        // The last argument is the length of a row in bytes; rows follow each other without
        // padding.
        ok = stbi_write_png_to_func(appendToString, &out, _width, _height, 4, _pixels.data(),
                                    _width * 4);
    } else if (format == kFormat::kJpeg) {
        // JPEG has no alpha, so stb ignores the fourth channel; 90 is the quality on a scale up to
        // 100.
        ok = stbi_write_jpg_to_func(appendToString, &out, _width, _height, 4, _pixels.data(), 90);
    }
    if (!ok) {
        out.clear();
        return false;
    }
    return true;
}

// The extension decides the format, not the one the image was loaded from, so a loaded JPEG can be
// saved as PNG.
bool Image::saveToFile(const std::string& path) const {
    kFormat format = kFormat::kUnknown;
    if (endsWith(path, ".png"))
        format = kFormat::kPng;
    else if (endsWith(path, ".jpg") || endsWith(path, ".jpeg"))
        format = kFormat::kJpeg;
    if (format == kFormat::kUnknown) {
        logError("Image: cannot save %s: unknown extension", path.c_str());
        return false;
    }
    std::string bytes;
    if (!encode(format, bytes)) {
        logError("Image: cannot save %s: nothing to encode", path.c_str());
        return false;
    }
    return FileUtils::writeFileAtomically(path, bytes);
}

} // namespace engine
