#include "engine/ImageView.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {
namespace ui {

ImageView::ImageSizeResolver ImageView::_imageSizeResolver;

namespace {
bool cacheImageSize(const std::string& name, Widget::kTextureResType& type, Size* size) {
    if (type == Widget::kTextureResType::kLocal) {
        TextureCache* textures = TextureCache::getInstance();
        Texture2D* texture = textures->getTextureForKey(name);
        if (!texture && FileUtils::getInstance()->isFileExist(name))
            texture = textures->addImage(name);
        if (texture) {
            *size = texture->getContentSize();
            return true;
        }
    }
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        type = Widget::kTextureResType::kPlist;
        *size = frame->getOriginalSize();
        return true;
    }
    return false;
}
} // namespace

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& image, kTextureResType type) {
    return createAutoreleased<ImageView>(image, type);
}

bool ImageView::init() {
    return Widget::init();
}

bool ImageView::init(const std::string& image, kTextureResType type) {
    if (!init())
        return false;
    loadTexture(image, type);
    return true;
}

void ImageView::loadTexture(const std::string& image, kTextureResType type) {
    _textureName = image;
    _textureType = type;
    _textureSize = Size::ZERO;
    if (image.empty())
        return;
    Size found;
    if (lookUpImageSize(image, _textureType, &found))
        _textureSize = found;
    else
        log("ImageView: no picture \"%s\"", image.c_str());
    if (!_customSize)
        Node::setContentSize(_textureSize);
}

void ImageView::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    _customSize = !ignore;
    if (ignore)
        Node::setContentSize(_textureSize);
}

bool ImageView::lookUpImageSize(const std::string& name, kTextureResType& type, Size* size) {
    if (_imageSizeResolver)
        return _imageSizeResolver(name, type, size);
    return cacheImageSize(name, type, size);
}

void ImageView::setImageSizeResolver(ImageSizeResolver resolver) {
    _imageSizeResolver = std::move(resolver);
}

} // namespace ui
} // namespace engine
