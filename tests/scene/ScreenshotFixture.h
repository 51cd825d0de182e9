#pragma once
// A scene fixture drawn headless at 540 x 960, as a player sees the screen: the colour at
// a design point, and the frame saved when MORAVI_RENDER_SHOTS names a folder.
#include <engine/Director.h>
#include <engine/GLView.h>
#include <engine/OffscreenRenderer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace screenshot_fixture {

template <typename Base> class ScreenshotFixture : public Base {
protected:
    engine::Size windowSize() const override { return engine::Size(540, 960); }
    void SetUp() override {
        // First, so the texts are measured with the real fonts.
        out = std::make_unique<engine::OffscreenRenderer>(540, 960);
        Base::SetUp();
    }
    /// The colour drawn at a design point.
    engine::Color4B at(const engine::Vec2& design) const {
        const engine::Vec2 w = this->director()->getOpenGLView()->designToWindow(design);
        return out->readPixel(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    /// Draws a frame, and saves it as `file` in the folder MORAVI_RENDER_SHOTS names.
    void shoot(const std::string& file) {
        out->renderFrame(this->director());
        if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
            EXPECT_TRUE(out->saveToFile(std::string(dir) + "/" + file));
        }
    }

    std::unique_ptr<engine::OffscreenRenderer> out;
};

} // namespace screenshot_fixture
