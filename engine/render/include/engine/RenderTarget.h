#pragma once
// An offscreen picture of any size with a software renderer drawing into it. Needs no
// display and no SDL video subsystem, so it works on a machine without a screen.
#include <memory>
#include <string>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderTarget final {
public:
    /// A width x height picture, cleared to opaque black. Invalid when either side is not
    /// positive or SDL cannot allocate it (logged).
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool isValid() const;
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    /// Fills the whole picture.
    void clear(const Color4B& color);
    /// Fills a rectangle in pixels (origin top-left), replacing what is there (alpha too).
    void fillRect(int x, int y, int width, int height, const Color4B& color);
    /// The pixel at (x, y), origin top-left; transparent black outside the picture.
    Color4B readPixel(int x, int y) const;

    /// Saves as PNG for a ".png" name, as JPEG for ".jpg" or ".jpeg" (any case). The file
    /// is written beside its final name and renamed into place, so a reader never sees a
    /// half-written picture. False (logged) on failure.
    bool saveToFile(const std::string& path, int jpegQuality = 90) const;

    /// The renderer that draws into this picture (owned by the target).
    SDL_Renderer* getSdlRenderer() const;
    /// The surface it draws into (owned by the target).
    SDL_Surface* getSdlSurface() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    int _width = 0, _height = 0;
};

} // namespace engine
