#include "engine/Layout.h"

namespace engine {
namespace ui {

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

bool Layout::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    _bgColor = color;
    _colorType = kBackGroundColorType::kSolid;
}

void Layout::setBackGroundImage(const std::string& image, kTextureResType type) {
    _bgImage = image;
    _bgImageType = type;
}

} // namespace ui
} // namespace engine
