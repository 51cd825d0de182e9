/*
 * Owns an SDL surface and the software renderer that draws into it, so frames can be made and read
 * back without a window. Both exist or neither does: a failed construction leaves them null, and
 * the methods check for that. SDL may queue drawing commands, so methods that touch the surface's
 * pixels directly flush the renderer first.
 */
#include "engine/RenderTarget.h"

#include "SdlSupport.h"
#include "engine/Log.h"

namespace engine {

struct RenderTarget::Impl {
    sdl::SurfacePtr surface;
    sdl::RendererPtr renderer;
};

RenderTarget::RenderTarget(int width, int height) : _impl(new Impl) {
    if (width <= 0 || height <= 0) {
        logError("render: offscreen size %d x %d is not drawable", width, height);
        return;
    }
    _impl->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdl::kPixelFormat));
    if (!_impl->surface) {
        logError("render: offscreen surface %d x %d: %s", width, height, SDL_GetError());
        return;
    }
    _impl->renderer.reset(SDL_CreateSoftwareRenderer(_impl->surface.get()));
    if (!_impl->renderer) {
        logError("render: software renderer: %s", SDL_GetError());
        // Dropped so that a failed target holds no half-built pair.
        _impl->surface.reset();
        return;
    }
    SDL_SetRenderDrawBlendMode(_impl->renderer.get(), SDL_BLENDMODE_BLEND);
    // Set only once both objects exist, and before clear(), which fills the area these two
    // describe.
    _width = width;
    _height = height;
    clear(Color4B(0, 0, 0, 255));
}

RenderTarget::~RenderTarget() {
    // The renderer goes before the surface it draws into.
    if (_impl) {
        _impl->renderer.reset();
        _impl->surface.reset();
    }
}

bool RenderTarget::isValid() const {
    return _impl && _impl->renderer;
}

SDL_Renderer* RenderTarget::getSdlRenderer() const {
    return _impl ? _impl->renderer.get() : nullptr;
}

SDL_Surface* RenderTarget::getSdlSurface() const {
    return _impl && _impl->renderer ? _impl->surface.get() : nullptr;
}

void RenderTarget::clear(const Color4B& color) {
    fillRect(0, 0, _width, _height, color);
}

void RenderTarget::fillRect(int x, int y, int width, int height, const Color4B& color) {
    if (!isValid())
        return;
    // Drawing queued earlier must land before the fill; left in the queue, it would later appear
    // on top.
    SDL_RenderFlush(_impl->renderer.get());
    SDL_Rect r{x, y, width, height};
    SDL_Surface* s = _impl->surface.get();
    // SDL_FillRect stores the colour without blending, so a translucent colour replaces the
    // pixels, alpha included.
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
}

Color4B RenderTarget::readPixel(int x, int y) const {
    // Transparent black also stands for a position outside the target, so callers can't tell it
    // from a clear pixel.
    if (!isValid() || x < 0 || y < 0 || x >= _width || y >= _height)
        return Color4B(0, 0, 0, 0);
    SDL_RenderFlush(_impl->renderer.get());
    SDL_Surface* s = _impl->surface.get();
    // The pitch is in bytes and may exceed width * 4, so the row is found through a byte pointer
    // before reading 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

bool RenderTarget::saveToFile(const std::string& path, int jpegQuality) const {
    if (!isValid())
        return sdl::saveSurface(nullptr, path);
    // Without the flush the file could lack the latest drawing.
    SDL_RenderFlush(_impl->renderer.get());
    return sdl::saveSurface(_impl->surface.get(), path, jpegQuality);
}

} // namespace engine
