/*
 * Holds a picture that comes either from an Image already in memory or from a PNG or JPEG file.
 * For a file, only the size is read at first; the pixels are decoded when getPixels first needs
 * them, or earlier by a job that decodeInBackground starts and getPixels collects. `_path` tells
 * the two kinds apart: it is empty for an in-memory picture, whose pixels cannot be loaded again.
 * A successful init drops the old renderer data and raises `_version`; a failed one leaves the
 * previous picture as it was.
 */
#include "engine/Texture2D.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <fstream>
#include <sstream>

namespace engine {
bool Texture2D::initWithImage(Image* image) {
    if (!image || image->isEmpty()) {
        logError("Texture2D: no picture to take");
        return false;
    }
    _path.clear();
    _width = image->getWidth();
    _height = image->getHeight();
    _pixels = image->getData();
    _decodeFailed = false;
    _decoding.reset();
    _rendererData.reset();
    ++_version;
    return true;
}

bool Texture2D::initWithFile(const std::string& fullPath) {
    // PNG keeps its size in the first 24 bytes; a JPEG's frame header can come after
    // large metadata blocks, so read on until it is found.
    std::string head;
    int w = 0, h = 0;
    bool ok = false;
    // Tries the first 64 KiB (65536 bytes), then, with limit 0, the whole file.
    for (size_t limit : {size_t(64) << 10, size_t(0)}) {
        if (!FileUtils::readFile(fullPath, head, limit))
            break;
        if (Image::readSize(reinterpret_cast<const unsigned char*>(head.data()), head.size(), w,
                            h)) {
            ok = true;
            break;
        }
    }
    if (!ok) {
        logError("Texture2D: %s is not a readable PNG or JPEG", fullPath.c_str());
        return false;
    }
    if (w > Image::kMaxDimension || h > Image::kMaxDimension) {
        logError("Texture2D: %s is %d x %d, larger than %d on a side", fullPath.c_str(), w, h,
                 Image::kMaxDimension);
        return false;
    }
    _path = fullPath;
    _width = w;
    _height = h;
    _pixels.clear();
    _decodeFailed = false;
    _decoding.reset();
    _rendererData.reset();
    ++_version;
    return true;
}

const std::vector<uint8_t>& Texture2D::getPixels() {
    if (_decoding) {
        // Moved out so that a job is collected once; later calls go by `_pixels` and
        // `_decodeFailed`.
        std::shared_ptr<PictureDecoder::Job> job = std::move(_decoding);
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        // Width and height were reported from the file's header, so pixels of another size are
        // refused.
        if (PictureDecoder::take(*job, pixels, w, h) && w == _width && h == _height) {
            _pixels = std::move(pixels);
        } else {
            _decodeFailed = true;
            logError("Texture2D: cannot decode %s", _path.c_str());
        }
    }
    // Also reached after releasePixels, as the path is kept. A failed decode is not repeated until
    // the next init.
    if (_pixels.empty() && !_path.empty() && !_decodeFailed) {
        Image image;
        std::string data;
        if (FileUtils::readFile(_path, data, 0) && image.initWithImageData(data) &&
            image.getWidth() == _width && image.getHeight() == _height) {
            _pixels = image.takeData();
        } else {
            _decodeFailed = true;
            logError("Texture2D: cannot decode %s", _path.c_str());
        }
    }
    return _pixels;
}

void Texture2D::releasePixels() {
    // Without a path the pixels have nowhere to come back from, so they stay.
    if (!_path.empty()) {
        _pixels.clear();
        _decoding.reset();
    }
}

bool Texture2D::decodeInBackground(std::function<void()> done) {
    if (_decoding) {
        PictureDecoder::whenFinished(_decoding, std::move(done));
        return true;
    }
    // False means `done` was not passed on, and the caller has to answer by itself.
    if (_path.empty() || !_pixels.empty() || _decodeFailed)
        return false;
    _decoding = PictureDecoder::getInstance()->decode(_path, std::move(done));
    return true;
}

bool Texture2D::isDecoding() const {
    // A finished job counts as not decoding, although its pixels stay in it until getPixels takes
    // them.
    return _decoding && !PictureDecoder::isFinished(*_decoding);
}

} // namespace engine
