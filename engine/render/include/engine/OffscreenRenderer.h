#pragma once
// The director's scenes drawn into an offscreen picture of any size: screenshots, screen
// captures, headless runs and tests. Needs no display.
#include <string>

#include "engine/RenderTarget.h"
#include "engine/Renderer.h"

namespace engine {

class OffscreenRenderer final {
public:
    OffscreenRenderer(int width, int height);
    bool isValid() const { return _target.isValid(); }
    int getWidth() const { return _target.getWidth(); }
    int getHeight() const { return _target.getHeight(); }

    /// Draws what the director shows now.
    void renderFrame(Director* director) { _renderer.drawFrame(director); }
    /// Draws one scene with the view's design mapping (null view: fit the design width).
    void renderScene(Scene* scene, const GLView* view) { _renderer.drawScene(scene, view); }

    Color4B readPixel(int x, int y) const { return _target.readPixel(x, y); }
    bool saveToFile(const std::string& path, int jpegQuality = 90) const {
        return _target.saveToFile(path, jpegQuality);
    }

    RenderTarget& getTarget() { return _target; }
    Renderer& getRenderer() { return _renderer; }

private:
    RenderTarget _target; // before the renderer that draws into it
    Renderer _renderer;
};

} // namespace engine
