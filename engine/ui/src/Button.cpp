#include "engine/Button.h"

#include "engine/ImageView.h"
#include "engine/Log.h"

namespace engine {
namespace ui {

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, kTextureResType type) {
    return createAutoreleased<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled, kTextureResType type) {
    if (!init())
        return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, kTextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& image, kTextureResType type) {
    _normal = image;
    _textureType = type;
    _normalSize = Size::ZERO;
    if (image.empty())
        return;
    Size found;
    if (ImageView::lookUpImageSize(image, _textureType, &found))
        _normalSize = found;
    else
        log("Button: no picture \"%s\"", image.c_str());
    if (!_customSize)
        Node::setContentSize(_normalSize);
}

void Button::loadTexturePressed(const std::string& image, kTextureResType type) {
    _pressed = image;
    if (type == kTextureResType::kPlist)
        _textureType = type; // all three pictures are of the kind the normal one resolved to
}

void Button::loadTextureDisabled(const std::string& image, kTextureResType type) {
    _disabled = image;
    if (type == kTextureResType::kPlist)
        _textureType = type; // all three pictures are of the kind the normal one resolved to
}

Button::kLook Button::getCurrentLook() const {
    if (!isBright())
        return kLook::kDisabled;
    return isHighlighted() ? kLook::kPressed : kLook::kNormal;
}

const std::string& Button::getCurrentTextureName() const {
    switch (getCurrentLook()) {
    case kLook::kPressed:
        return _pressed.empty() ? _normal : _pressed;
    case kLook::kDisabled:
        return _disabled.empty() ? _normal : _disabled;
    case kLook::kNormal:
        break;
    }
    return _normal;
}

void Button::setContentSize(const Size& size) {
    _customSize = true;
    Node::setContentSize(size);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    _customSize = !ignore;
    if (ignore)
        Node::setContentSize(_normalSize);
}

} // namespace ui
} // namespace engine
