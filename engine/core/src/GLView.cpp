/*
 * Maps between window pixels and design coordinates under a resolution policy. Each change of
 * frame size, design size or policy runs updateScale(), which derives the scales and the design
 * size in use from the requested one. The visible area and both point conversions are computed
 * from those results.
 */
#include "engine/GLView.h"

#include <algorithm>

namespace engine {
namespace {
GLView::ContextAttrs& attrsStore() {
    static GLView::ContextAttrs attrs;
    return attrs;
}
} // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* v = new (std::nothrow) GLView();
    if (!v)
        return nullptr;
    v->_viewName = viewName;
    v->updateScale();
    v->autorelease();
    return v;
}

void GLView::setContextAttrs(const ContextAttrs& attrs) {
    attrsStore() = attrs;
}
const GLView::ContextAttrs& GLView::getContextAttrs() {
    return attrsStore();
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, kResolutionPolicy policy) {
    _requestedDesign = Size(width, height);
    _policy = policy;
    updateScale();
}

void GLView::updateScale() {
    const float fw = _frameSize.width, fh = _frameSize.height;
    const float dw = _requestedDesign.width, dh = _requestedDesign.height;
    // Until both sizes are known, a scale of 1 keeps the conversions from dividing by zero.
    if (fw <= 0 || fh <= 0 || dw <= 0 || dh <= 0) {
        _scaleX = _scaleY = 1;
        _designSize = _requestedDesign;
        return;
    }
    _scaleX = fw / dw;
    _scaleY = fh / dh;
    _designSize = _requestedDesign;
    switch (_policy) {
    case kResolutionPolicy::kFixedWidth:
        // The width is kept and the height follows the window: a 1080x2160 frame with a 960x1704
        // design gives scale 1.125 and a design height of 1920.
        _scaleY = _scaleX;
        _designSize.height = fh / _scaleX;
        break;
    case kResolutionPolicy::kFixedHeight:
        _scaleX = _scaleY;
        _designSize.width = fw / _scaleY;
        break;
    case kResolutionPolicy::kShowAll:
        // The smaller scale fits the whole design area and leaves bars on one axis.
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case kResolutionPolicy::kNoBorder:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        // The larger scale fills the window, and the design area overhangs on one axis.
        break;
    case kResolutionPolicy::kExactFit:
        break;
    }
}

Size GLView::getVisibleSize() const {
    // Only this policy crops. A 1080x2160 frame with a 960x1704 design shows 852x1704, so the
    // visible origin is at x = (960 - 852) / 2 = 54.
    if (_policy == kResolutionPolicy::kNoBorder)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == kResolutionPolicy::kNoBorder) {
        Size v = getVisibleSize();
        return Vec2((_designSize.width - v.width) / 2, (_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::windowToDesign(float px, float py) const {
    // Letterboxing (show all) centres the design area in the window.
    float offX = (_frameSize.width - _designSize.width * _scaleX) / 2;
    float offY = (_frameSize.height - _designSize.height * _scaleY) / 2;
    // Window y grows downwards and design y upwards, hence the subtraction from the frame height.
    // When the design area overhangs, the offsets are negative and the same formula holds.
    return Vec2((px - offX) / _scaleX, (_frameSize.height - py - offY) / _scaleY);
}

Vec2 GLView::designToWindow(const Vec2& p) const {
    float offX = (_frameSize.width - _designSize.width * _scaleX) / 2;
    float offY = (_frameSize.height - _designSize.height * _scaleY) / 2;
    return Vec2(p.x * _scaleX + offX, _frameSize.height - (p.y * _scaleY + offY));
}

} // namespace engine
