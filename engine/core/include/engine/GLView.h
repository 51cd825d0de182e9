#pragma once
// The view: the window (or offscreen surface) size in pixels and the design resolution
// that game coordinates use. With the fit-to-width policy the design width fills the
// window width and the visible design height follows the window's aspect ratio
// (1080 x 1920 pixels with a 960-wide design gives 960 x 1706.67 points).
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class GLView final : public Ref {
public:
    enum class kResolutionPolicy { kFixedWidth, kFixedHeight, kExactFit, kShowAll, kNoBorder };
    struct ContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };

    static GLView* create(const std::string& viewName);
    static void setContextAttrs(const ContextAttrs& attrs);
    static const ContextAttrs& getContextAttrs();

    const std::string& getViewName() const { return _viewName; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, kResolutionPolicy policy);
    /// The design size as adjusted by the policy (what the director calls the win size).
    const Size& getDesignResolutionSize() const { return _designSize; }
    kResolutionPolicy getResolutionPolicy() const { return _policy; }
    /// Window pixels per design point, horizontally and vertically.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Visible part of the design space.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// A window pixel (origin top-left, y down) in design points (origin bottom-left, y up).
    Vec2 windowToDesign(float px, float py) const;
    /// A design point in window pixels.
    Vec2 designToWindow(const Vec2& p) const;

private:
    GLView() = default;
    void updateScale();

    std::string _viewName;
    Size _frameSize{1080, 1920};
    Size _requestedDesign{960, 1704};
    Size _designSize{960, 1704};
    kResolutionPolicy _policy = kResolutionPolicy::kFixedWidth;
    float _scaleX = 1, _scaleY = 1;
};

} // namespace engine
