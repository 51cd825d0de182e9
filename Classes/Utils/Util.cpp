#include "Utils/Util.h"

#include <engine/Base64.h>
#include <engine/Button.h>
#include <engine/Image.h>
#include <engine/Log.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>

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
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, frameName);
    if (button)
        button->loadTextures(frameName, frameName, frameName,
                             engine::ui::Widget::kTextureResType::kPlist);
    return true;
}

} // namespace Util
} // namespace BVUtils
