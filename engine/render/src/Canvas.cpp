/*
 * Draws quads, pictures and clips in window pixels, for callers that work in node space with an
 * affine transform. Unturned quads become SDL blits or fills, others become two triangles, and
 * translucent fills and raw pictures are blended straight into the surface when the constructor
 * accepted one. SDL queues its commands while the direct writes happen at once, so each direct
 * write flushes the queue first. Both routes obey one clip stack, handed to SDL by applyClip and
 * to the direct writes through getClip.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "SdlSupport.h"
#include "SurfaceBlend.h"

namespace engine {

// The square root of the area scale: a uniform scale of 2 has determinant 4 and gives 2, and
// scales of 2 by 8 give 4. The absolute value is needed because a mirroring transform, such as y
// up to y down, has a negative determinant.
float DrawState::pixelScale() const {
    float det = std::fabs(toWindow.a * toWindow.d - toWindow.b * toWindow.c);
    return std::sqrt(det);
}

// A surface that fails the test below is dropped rather than refused: fills then go through SDL
// and drawPicture returns false. The format matters because blendTarget treats the pixels as
// 32-bit words.
Canvas::Canvas(SDL_Renderer* renderer, int width, int height, SDL_Surface* pixels)
    : _renderer(renderer), _pixels(pixels), _width(width), _height(height) {
    // Only a plain surface of the output's size and format is written directly.
    if (_pixels && (!_renderer || _pixels->w != width || _pixels->h != height ||
                    _pixels->format->format != sdl::kPixelFormat || SDL_MUSTLOCK(_pixels)))
        _pixels = nullptr;
    // Clip and blend mode belong to the SDL renderer and outlast a Canvas, so whatever was drawn
    // before could otherwise carry over into this one.
    if (_renderer) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    }
}

// The clip stack itself is untouched: only SDL's clip is lifted, and applyClip puts the current
// one back afterwards.
void Canvas::clear(const Color4B& color) {
    if (!_renderer)
        return;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(_renderer);
    applyClip();
}

namespace {
inline SDL_Vertex vertex(const AffineTransform& t, float x, float y, SDL_Color c, float u,
                         float v) {
    Vec2 p = t.apply(Vec2(x, y));
    return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{u, v}};
}
// Corners are listed top-left, top-right, bottom-left, bottom-right; the two triangles share the
// diagonal from corner 1 to corner 2. Code that fills a vertex array for these indices must keep
// that order.
const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

// No rotation or shear: the quad is a rectangle in window pixels (possibly mirrored), which
// SDL draws as a blit, several times faster than triangles in software.
bool isAxisAligned(const AffineTransform& t) {
    // A quarter turn fails this test too, since its scale sits in b and c, so it is drawn as
    // triangles. The tolerance lets rounding noise pass: 1e-5 over 1000 units shifts an edge by
    // only 0.01 pixel.
    return std::fabs(t.b) < 1e-5f && std::fabs(t.c) < 1e-5f;
}

// The rectangle in window pixels and whether it is mirrored along each axis. Edges are
// rounded to the nearest pixel boundary, so neighbouring quads meet without gaps.
SDL_Rect windowRect(const AffineTransform& t, const Rect& local, bool& flipX, bool& flipY) {
    Vec2 p0 = t.apply(Vec2(local.getMinX(), local.getMaxY())); // top-left of the picture
    Vec2 p1 = t.apply(Vec2(local.getMaxX(), local.getMinY())); // bottom-right
    flipX = p1.x < p0.x;
    flipY = p1.y < p0.y;
    // The edges are rounded, not the size: a box from 10.4 to 20.6 covers 10 to 21, so it is 11
    // wide although its length is 10.2, and a neighbour beginning at 20.6 begins at 21. A very
    // thin box can come out with no width at all.
    const int x0 = static_cast<int>(std::lround(std::fmin(p0.x, p1.x)));
    const int x1 = static_cast<int>(std::lround(std::fmax(p0.x, p1.x)));
    const int y0 = static_cast<int>(std::lround(std::fmin(p0.y, p1.y)));
    const int y1 = static_cast<int>(std::lround(std::fmax(p0.y, p1.y)));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}
// The surface's pixels within the clip (window pixels, whole).
SurfaceBlend::Target blendTarget(SDL_Surface* surface, const Rect& clip) {
    SurfaceBlend::Target target;
    target.pixels = static_cast<uint32_t*>(surface->pixels);
    target.pitch = surface->pitch;
    target.clipX = std::max(0, static_cast<int>(clip.getMinX()));
    target.clipY = std::max(0, static_cast<int>(clip.getMinY()));
    // Width and height are the far edge less the near one, after both are held to the surface: a
    // clip from 100 to 700 on a surface 640 wide gives clipX 100 and clipW 540.
    target.clipW = std::min(surface->w, static_cast<int>(clip.getMaxX())) - target.clipX;
    target.clipH = std::min(surface->h, static_cast<int>(clip.getMaxY())) - target.clipY;
    return target;
}

} // namespace

void Canvas::fillRect(const AffineTransform& toWindow, const Rect& local, const Color4B& color) {
    if (!_renderer || color.a == 0 || local.size.width <= 0 || local.size.height <= 0)
        return;
    // An opaque fill is a plain copy: the same pixels, and the software renderer copies far
    // faster than it blends.
    SDL_SetRenderDrawBlendMode(_renderer,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++_quads;
    if (isAxisAligned(toWindow)) {
        bool fx, fy;
        SDL_Rect r = windowRect(toWindow, local, fx, fy);
        // Only translucent fills take the direct route; opaque ones stay in SDL's queue as copies.
        if (_pixels && color.a < 255) {
            blendFill(r.x, r.y, r.w, r.h, color);
            return;
        }
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(_renderer, &r);
        return;
    }
    SDL_Color c{color.r, color.g, color.b, color.a};
    const float x0 = local.getMinX(), x1 = local.getMaxX();
    const float y0 = local.getMinY(), y1 = local.getMaxY();
    SDL_Vertex v[4] = {vertex(toWindow, x0, y1, c, 0, 0), vertex(toWindow, x1, y1, c, 1, 0),
                       vertex(toWindow, x0, y0, c, 0, 1), vertex(toWindow, x1, y0, c, 1, 1)};
    // Without a texture, SDL blends the triangles by the draw blend mode set above.
    SDL_RenderGeometry(_renderer, nullptr, v, 4, kQuadIndices, 6);
}

void Canvas::fillWindow(const Color4B& color) {
    if (!_renderer || color.a == 0)
        return;
    if (_pixels) {
        ++_quads;
        blendFill(0, 0, _width, _height, color);
        return;
    }
    // Set again here because an opaque fillRect leaves the renderer in copying mode, which would
    // paint a translucent colour solid.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(_renderer, nullptr);
    ++_quads;
}

void Canvas::drawTexture(SDL_Texture* texture, int textureWidth, int textureHeight,
                         const Rect& source, const AffineTransform& toWindow, const Rect& local,
                         const Color4B& modulate, bool rotated) {
    if (!_renderer || !texture || modulate.a == 0 || textureWidth <= 0 || textureHeight <= 0 ||
        local.size.width == 0 || local.size.height == 0)
        return;
    ++_quads;
    // `rotated` describes how the picture is stored, not how the node is turned, so such a picture
    // goes to the triangles even when the transform is axis-aligned.
    if (!rotated && isAxisAligned(toWindow)) {
        bool fx, fy;
        SDL_Rect dst = windowRect(toWindow, local, fx, fy);
        // A quad can round away to nothing, as one from 10.1 to 10.4 does; it has already been
        // counted in _quads by then.
        if (dst.w <= 0 || dst.h <= 0)
            return;
        // Whole pixels of the source; the texture's colour and alpha modulation are taken
        // with the command, so setting them per draw is safe.
        SDL_Rect src{static_cast<int>(std::lround(source.getMinX())),
                     static_cast<int>(std::lround(source.getMinY())),
                     static_cast<int>(std::lround(source.size.width)),
                     static_cast<int>(std::lround(source.size.height))};
        SDL_SetTextureColorMod(texture, modulate.r, modulate.g, modulate.b);
        SDL_SetTextureAlphaMod(texture, modulate.a);
        const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0)
            SDL_RenderCopy(_renderer, texture, &src, &dst);
        else
            SDL_RenderCopyEx(_renderer, texture, &src, &dst, 0, nullptr,
                             static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // On this route the tint and opacity travel in the vertices instead of in the texture's
    // modulation.
    SDL_Color c{modulate.r, modulate.g, modulate.b, modulate.a};
    // Geometry takes texture coordinates as fractions: a source from 32 to 96 in a texture 256
    // wide gives u0 = 0.125 and u1 = 0.375.
    const float u0 = source.getMinX() / textureWidth, u1 = source.getMaxX() / textureWidth;
    const float v0 = source.getMinY() / textureHeight, v1 = source.getMaxY() / textureHeight;
    const float x0 = local.getMinX(), x1 = local.getMaxX();
    const float y0 = local.getMinY(), y1 = local.getMaxY();
    SDL_Vertex v[4];
    if (!rotated) {
        v[0] = vertex(toWindow, x0, y1, c, u0, v0);
        v[1] = vertex(toWindow, x1, y1, c, u1, v0);
        v[2] = vertex(toWindow, x0, y0, c, u0, v1);
        v[3] = vertex(toWindow, x1, y0, c, u1, v1);
    } else {
        // Stored turned clockwise: the picture's top-left is the source's top-right.
        v[0] = vertex(toWindow, x0, y1, c, u1, v0);
        v[1] = vertex(toWindow, x1, y1, c, u1, v1);
        v[2] = vertex(toWindow, x0, y0, c, u0, v0);
        v[3] = vertex(toWindow, x1, y0, c, u0, v1);
    }
    SDL_RenderGeometry(_renderer, texture, v, 4, kQuadIndices, 6);
}

void Canvas::blendFill(int x, int y, int w, int h, const Color4B& color) {
    // What the renderer has queued goes first, so that the order of drawing holds.
    SDL_RenderFlush(_renderer);
    // SDL's clip does not bind writes made straight to the surface, so the current clip is passed
    // along with the target.
    SurfaceBlend::fill(blendTarget(_pixels, getClip()), x, y, w, h, color);
}

// False means that nothing was drawn and the caller has to use another way, such as a texture. A
// picture that is fully transparent or has no size returns true, since there is nothing left to
// do.
bool Canvas::drawPicture(const uint8_t* rgba, int stride, const Rect& source,
                         const AffineTransform& toWindow, const Rect& local,
                         const Color4B& modulate) {
    if (!_pixels || !rgba)
        return false;
    if (modulate.a == 0 || local.size.width == 0 || local.size.height == 0)
        return true;
    ++_quads;
    SDL_RenderFlush(_renderer);
    const SurfaceBlend::Target target = blendTarget(_pixels, getClip());
    // The picture's top-left corner and its edges across and down, in window pixels.
    const Vec2 p0 = toWindow.apply(Vec2(local.getMinX(), local.getMaxY()));
    // Two edge vectors describe turned and mirrored pictures as well as upright ones, so no
    // axis-aligned test is needed. A 50 by 30 box at scale 2, with y turned downwards, gives du =
    // (100, 0) and dv = (0, 60).
    const Vec2 du = toWindow.apply(Vec2(local.getMaxX(), local.getMaxY())) - p0;
    const Vec2 dv = toWindow.apply(Vec2(local.getMinX(), local.getMinY())) - p0;
    SurfaceBlend::picture(target, rgba, stride, static_cast<int>(std::lround(source.getMinX())),
                          static_cast<int>(std::lround(source.getMinY())),
                          static_cast<int>(std::lround(source.size.width)),
                          static_cast<int>(std::lround(source.size.height)), p0.x, p0.y, du.x, du.y,
                          dv.x, dv.y, modulate);
    return true;
}

void Canvas::drawNineSlice(SDL_Texture* texture, int textureWidth, int textureHeight,
                           const Rect& source, const Margins& margins,
                           const AffineTransform& toWindow, const Rect& local,
                           const Color4B& modulate) {
    // Margins never overlap inside the source.
    const float sl = std::clamp(margins.left, 0.0f, source.size.width);
    // The left margin wins over the right, and the top over the bottom: in a source 100 wide,
    // margins of 70 and 50 become 70 and 30.
    const float sr = std::clamp(margins.right, 0.0f, source.size.width - sl);
    const float st = std::clamp(margins.top, 0.0f, source.size.height);
    const float sb = std::clamp(margins.bottom, 0.0f, source.size.height - st);
    // Destination margins: as large as in the source unless the box is too small for them.
    const float w = std::fabs(local.size.width), h = std::fabs(local.size.height);
    // Both margins of an axis shrink by the same factor: 20 and 20 in a box 30 wide give 0.75, so
    // each is 15 and the middle column vanishes. The axes are scaled apart, so corners may be
    // distorted in a small box.
    const float kx = (sl + sr) > w && (sl + sr) > 0 ? w / (sl + sr) : 1.0f;
    const float ky = (st + sb) > h && (st + sb) > 0 ? h / (st + sb) : 1.0f;
    const float dl = sl * kx, dr = sr * kx, dt = st * ky, db = sb * ky;

    // Columns and rows: source in pixels (y down), destination in points (y up).
    const float sx[4] = {source.getMinX(), source.getMinX() + sl, source.getMaxX() - sr,
                         source.getMaxX()};
    const float sy[4] = {source.getMinY(), source.getMinY() + st, source.getMaxY() - sb,
                         source.getMaxY()};
    const float dx[4] = {local.getMinX(), local.getMinX() + dl, local.getMaxX() - dr,
                         local.getMaxX()};
    const float dy[4] = {local.getMaxY(), local.getMaxY() - dt, local.getMinY() + db,
                         local.getMinY()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Neighbouring cells take their common edge from the same array entry, so drawTexture
            // rounds it to the same pixel for both. Cells left without size are skipped.
            const Rect src(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            const Rect dst(dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]);
            if (src.size.width <= 0 || src.size.height <= 0 || dst.size.width <= 0 ||
                dst.size.height <= 0)
                continue;
            drawTexture(texture, textureWidth, textureHeight, src, toWindow, dst, modulate);
        }
    }
}

// `out` is left unwritten when the result is false.
bool Canvas::pixelRect(const AffineTransform& toWindow, const Rect& local, PixelRect& out) {
    if (!isAxisAligned(toWindow))
        return false;
    SDL_Rect r = windowRect(toWindow, local, out.flipX, out.flipY);
    out.x = r.x;
    out.y = r.y;
    out.w = r.w;
    out.h = r.h;
    return true;
}

// Copies the whole texture without tint, opacity or mirroring, ignoring the rectangle's flip
// flags, so the texture must already have those worked in. The modulation is reset because
// drawTexture leaves its last values on a texture.
void Canvas::blit(SDL_Texture* texture, const PixelRect& rect) {
    if (!_renderer || !texture)
        return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_Rect dst{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderCopy(_renderer, texture, nullptr, &dst);
    ++_quads;
}

// A nested clip can only narrow the outer one: 80 to 130 inside 0 to 100 becomes 80 to 100. The
// clip is pushed even when it is empty and the result is false, so popClip has to follow in that
// case as well, or the stack goes out of step.
bool Canvas::pushClip(const AffineTransform& toWindow, const Rect& local) {
    Rect box = toWindow.applyToRect(local);
    int x0 = static_cast<int>(std::floor(box.getMinX() + 0.5f));
    int y0 = static_cast<int>(std::floor(box.getMinY() + 0.5f));
    int x1 = static_cast<int>(std::floor(box.getMaxX() + 0.5f));
    int y1 = static_cast<int>(std::floor(box.getMaxY() + 0.5f));
    ClipRect outer = _clips.empty() ? ClipRect{0, 0, _width, _height} : _clips.back();
    x0 = std::max(x0, outer.x);
    y0 = std::max(y0, outer.y);
    x1 = std::min(x1, outer.x + outer.w);
    y1 = std::min(y1, outer.y + outer.h);
    ClipRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    _clips.push_back(r);
    applyClip();
    return r.w > 0 && r.h > 0;
}

// Popping an empty stack does no harm; with no clip left, drawing reaches the whole output again.
void Canvas::popClip() {
    if (!_clips.empty())
        _clips.pop_back();
    applyClip();
}

Rect Canvas::getClip() const {
    if (_clips.empty())
        return Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height));
    const ClipRect& c = _clips.back();
    return Rect(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                static_cast<float>(c.h));
}

void Canvas::applyClip() {
    if (!_renderer)
        return;
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const ClipRect& c = _clips.back();
    // An empty clip still has to clip everything: a 1-pixel rectangle off the output.
    SDL_Rect r = (c.w > 0 && c.h > 0) ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &r);
}

} // namespace engine
