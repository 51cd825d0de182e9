#pragma once
// Private to the render module: blending straight into the pixels of an ARGB8888 surface,
// for what the software renderer is slow at and a frame may ask for many times over: a
// translucent fill over the whole window, and a picture drawn at a size or angle that
// changes every frame (turned, shrinking, bouncing in), which its triangle and scaling
// paths draw at several times the cost of a plain blend.
#include <cstdint>

#include "engine/Types.h"

namespace engine {

class SurfaceBlend final {
public:
    /// Pixels of an ARGB8888 surface and the part of them that may be drawn.
    struct Target {
        uint32_t* pixels = nullptr;
        int pitch = 0; // bytes per row
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    };

    /// Blends `color` over the pixels [x, x + w) x [y, y + h) within the clip, as the
    /// renderer's blend mode does (source over, straight alpha).
    static void fill(const Target& target, int x, int y, int w, int h, const Color4B& color);

    /// Draws the part (sx, sy, sw, sh) of a straight-alpha RGBA picture `stride` pixels wide
    /// onto the parallelogram origin + u * du + v * dv (window pixels; u, v in 0..1 across
    /// and down the part), bilinear, with soft edges, tinted and faded by `modulate`, over
    /// what is there. A parallelogram of no area draws nothing.
    static void picture(const Target& target, const uint8_t* rgba, int stride, int sx, int sy,
                        int sw, int sh, float originX, float originY, float duX, float duY,
                        float dvX, float dvY, const Color4B& modulate);
};

} // namespace engine
