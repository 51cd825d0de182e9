/*
 * Puts Base64 pictures on buttons and draws random numbers. A picture passes through bytes, image,
 * texture and sprite frame, stopping at the first step that fails, and the button is touched only
 * at the end. The index and jitter draws both scale randomUnit, so they advance the same lrand48
 * sequence.
 */
#include "Utils/Util.h"

#include <engine/Base64.h>
#include <engine/Button.h>
#include <engine/Image.h>
#include <engine/Log.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>

#include <cmath>
#include <cstdlib>

namespace BVUtils {
namespace Util {

bool createImgFromBase64(engine::ui::Button* button, engine::Image* image,
                         engine::Texture2D* texture, const std::string& base64,
                         const std::string& frameName) {
    if (!image || !texture)
        return false;
    std::string bytes;
    if (!engine::Base64::decode(base64, bytes) || bytes.empty()) {
        engine::logError("createImgFromBase64: %s is not Base64 text", frameName.c_str());
        return false;
    }
    if (!image->initWithImageData(bytes)) {
        engine::logError("createImgFromBase64: %s is not a PNG or JPEG picture", frameName.c_str());
        return false;
    }
    if (!texture->initWithImage(image))
        return false;
    const engine::Size size = texture->getContentSize();
    engine::SpriteFrame* frame =
        engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height));
    if (!frame)
        return false;
    // The frame must be cached first: with kPlist the button looks its textures up by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, frameName);
    if (button)
        button->loadTextures(frameName, frameName, frameName,
                             engine::ui::Widget::kTextureResType::kPlist);
    return true;
}

double randomUnit() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

size_t randomIndex(size_t n) {
    if (n == 0)
        return 0;
    // With n = 10 a draw of 0.37 gives index 3; the test below keeps the result under n whatever
    // rounding does.
    const size_t i = static_cast<size_t>(std::floor(randomUnit() * static_cast<double>(n)));
    return i < n ? i : n - 1;
}

int randomJitter() {
    // A draw of 0.5 gives 20 - 20 = 0. The floor reaches 39 at most, so the modulo leaves it
    // unchanged.
    return static_cast<int>(std::floor(randomUnit() * 40)) % 41 - 20;
}

} // namespace Util
} // namespace BVUtils
