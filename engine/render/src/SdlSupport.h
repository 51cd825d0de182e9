#pragma once
// Private to the render module: owning handles for SDL objects and the one-time set-up of
// the SDL libraries it uses. Never included from a public header.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace engine {
namespace sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

/// SDL_ttf, initialised once for the process; false (with a log line) when it fails.
bool ensureTtf();
/// SDL_image with PNG and JPEG support, initialised once; false when it fails.
bool ensureImage();
/// Saves a surface as PNG (".png") or JPEG (".jpg", ".jpeg", any case), through a
/// temporary name beside the final one. False (logged) on failure.
bool saveSurface(SDL_Surface* surface, const std::string& path, int jpegQuality = 90);

/// The pixel format every surface and texture of the module uses.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

} // namespace sdl
} // namespace engine
