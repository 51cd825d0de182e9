#pragma once
// Small fixture scenes for the render tests: a node kind that fills its content with its
// colour (taught to the renderer like any further node kind), a clipping box, and a view
// set-up.
#include <engine/Director.h>
#include <engine/GLView.h>
#include <engine/Image.h>
#include <engine/Node.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>
#include <engine/Texture2D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace render_test {

/// Fills its content rectangle with its colour (a stand-in picture).
class Swatch : public engine::Node {
public:
    static Swatch* create(float w, float h, const engine::Color3B& color) {
        auto* s = engine::createAutoreleased<Swatch>();
        s->setContentSize(engine::Size(w, h));
        s->setColor(color);
        return s;
    }
};

/// Clips its children to its bounds, as the scrolling widgets do.
class ClipBox : public engine::Node {
public:
    static ClipBox* create(float w, float h) {
        auto* b = engine::createAutoreleased<ClipBox>();
        b->setContentSize(engine::Size(w, h));
        return b;
    }
};

/// A picture to draw: RGBA pixels painted by rectangles, made into a texture.
class Picture {
public:
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    Picture& fill(int x0, int y0, int x1, int y1, engine::Color4B c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        return *this;
    }
    /// A rounded rectangle filling the picture (anti-aliased edge), transparent outside.
    Picture& roundRect(float radius, engine::Color4B c) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float cx = std::clamp(x + 0.5f, radius, width - radius);
                const float cy = std::clamp(y + 0.5f, radius, height - radius);
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b;
                p[3] = static_cast<uint8_t>(c.a * cover);
            }
        return *this;
    }
    engine::RefPtr<engine::Image> image() const {
        engine::RefPtr<engine::Image> img(new engine::Image());
        img->release();
        img->initWithRawData(rgba.data(), width, height);
        return img;
    }
    engine::RefPtr<engine::Texture2D> texture() const {
        engine::RefPtr<engine::Texture2D> t(new engine::Texture2D());
        t->release();
        t->initWithImage(image().get());
        return t;
    }
    int width, height;
    std::vector<uint8_t> rgba;
};

inline void teachFixtureKinds() {
    static bool taught = false;
    if (taught)
        return;
    taught = true;
    engine::Renderer::addNodeDrawer([](engine::Renderer&, engine::Canvas& canvas,
                                       engine::Node* node, const engine::DrawState& state) {
        if (!dynamic_cast<Swatch*>(node))
            return false;
        const engine::Size cs = node->getContentSize();
        canvas.fillRect(state.toWindow, engine::Rect(0, 0, cs.width, cs.height), state.modulate());
        return true;
    });
    engine::Renderer::addClipTest(
        [](engine::Node* node) { return dynamic_cast<ClipBox*>(node) != nullptr; });
}

/// A view of width x height pixels showing `designWidth` points across (fit to width).
inline engine::GLView* makeView(float width, float height, float designWidth) {
    auto* view = engine::GLView::create("test");
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(designWidth, designWidth * height / width,
                                  engine::GLView::kResolutionPolicy::kFixedWidth);
    engine::Director::getInstance()->setOpenGLView(view);
    return view;
}

/// Channels within a tolerance (blending and JPEG round a little).
inline ::testing::AssertionResult colorNear(const engine::Color4B& got, int r, int g, int b,
                                            int tolerance = 3) {
    auto off = [tolerance](int a, int e) { return std::abs(a - e) > tolerance; };
    if (off(got.r, r) || off(got.g, g) || off(got.b, b))
        return ::testing::AssertionFailure()
               << "pixel is (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
               << "), expected (" << r << ", " << g << ", " << b << ")";
    return ::testing::AssertionSuccess();
}

} // namespace render_test
