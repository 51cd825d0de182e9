#pragma once
// What a frame is drawn with: filled and textured quads under any affine transform from a
// node's space to window pixels, and a stack of clip rectangles. The renderer hands one
// to every node drawer.
#include <vector>

#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

/// How one node is drawn: its space in window pixels and its cascaded look.
struct DrawState {
    /// Node space (points, y up) to window pixels (origin top-left, y down).
    AffineTransform toWindow;
    /// The node's opacity times every ancestor's, 0..255.
    uint8_t opacity = 255;
    /// The node's colour tint.
    Color3B color;
    /// Modulation colour for the node's own drawing: tint with cascaded opacity.
    Color4B modulate() const { return Color4B(color, opacity); }
    /// Window pixels per node point (for rasterising text at the size it is seen).
    float pixelScale() const;
};

class Canvas final {
public:
    /// Draws through `renderer` (not owned) into an output of width x height pixels. When
    /// the renderer draws in software into `pixels` (an ARGB8888 surface of the output's
    /// size, not owned), translucent fills and drawPicture blend into it directly.
    Canvas(SDL_Renderer* renderer, int width, int height, SDL_Surface* pixels = nullptr);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    SDL_Renderer* getSdlRenderer() const { return _renderer; }

    /// Fills the whole output, ignoring the clip.
    void clear(const Color4B& color);
    /// Fills `local` (node space) with a colour, blended by its alpha.
    void fillRect(const AffineTransform& toWindow, const Rect& local, const Color4B& color);
    /// Fills the output within the clip, blended (fade overlays, dimming).
    void fillWindow(const Color4B& color);
    /// Draws the part `source` (texture pixels, origin top-left) of a texture of
    /// textureWidth x textureHeight onto `local` (node space), modulated by `modulate`.
    /// `rotated` reads the source as stored a quarter turn clockwise (atlas frames).
    void drawTexture(SDL_Texture* texture, int textureWidth, int textureHeight, const Rect& source,
                     const AffineTransform& toWindow, const Rect& local, const Color4B& modulate,
                     bool rotated = false);

    /// Whether drawPicture can draw: the output's pixels are at hand.
    bool drawsPictures() const { return _pixels != nullptr; }
    /// Draws the part `source` (pixels, origin top-left) of a straight-alpha RGBA picture
    /// `stride` pixels wide onto `local` (node space) at any scale and angle, bilinear,
    /// modulated, into the output's pixels: one pass however the look changes from frame to
    /// frame, where the renderer would stretch or turn a texture. False (nothing drawn)
    /// unless drawsPictures().
    bool drawPicture(const uint8_t* rgba, int stride, const Rect& source,
                     const AffineTransform& toWindow, const Rect& local, const Color4B& modulate);

    /// Draws `source` stretched onto `local` in nine pieces: the corners keep their size
    /// (margins in source pixels, drawn as as many points), the edges stretch one way, the
    /// middle both ways. A destination smaller than its corners shrinks them evenly.
    struct Margins {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    void drawNineSlice(SDL_Texture* texture, int textureWidth, int textureHeight,
                       const Rect& source, const Margins& margins, const AffineTransform& toWindow,
                       const Rect& local, const Color4B& modulate);

    /// Narrows drawing to `local` (node space) as its bounding box in window pixels, within
    /// the current clip. Returns false when nothing is left visible (still push: always
    /// pair with popClip).
    bool pushClip(const AffineTransform& toWindow, const Rect& local);
    void popClip();
    /// The current clip in window pixels (the whole output when none is set).
    Rect getClip() const;

    /// The window pixels a quad covers when `toWindow` neither turns nor shears it: edges
    /// rounded to whole pixels, and whether it is mirrored. False for a turned quad.
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool flipX = false, flipY = false;
    };
    static bool pixelRect(const AffineTransform& toWindow, const Rect& local, PixelRect& out);

    /// Copies a texture of exactly rect.w x rect.h pixels onto `rect` as it is.
    void blit(SDL_Texture* texture, const PixelRect& rect);

    /// Quads drawn since construction (for the benchmark and tests).
    unsigned getQuadCount() const { return _quads; }

private:
    void applyClip();
    /// Blends colour over window pixels x, y, w, h (within the clip) in the output's pixels.
    void blendFill(int x, int y, int w, int h, const Color4B& color);

    SDL_Renderer* _renderer;
    SDL_Surface* _pixels;
    int _width, _height;
    struct ClipRect {
        int x, y, w, h;
    };
    std::vector<ClipRect> _clips;
    unsigned _quads = 0;
};

} // namespace engine
