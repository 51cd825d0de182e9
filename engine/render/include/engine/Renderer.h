#pragma once
// Draws the director's scenes into an SDL renderer (a window's or an offscreen picture's).
//
// A frame: the output is cleared, the running scene is drawn (during a fade transition the
// scene it shows now, under the fade colour at its opacity), the design space mapped onto
// the output by the view's resolution policy. A node is drawn after its children with a
// negative z-order and before the others; an invisible node hides its subtree; opacity
// multiplies down the tree; colour tints the node itself. Containers that clip (list, page
// and scroll views, clipping panels) narrow drawing to their bounds in window pixels.
//
// Nodes are drawn by kind; other node kinds can be taught with addNodeDrawer. After the
// scene, drawFrame draws the native text field when it is shown (setDrawsOverlays).
//
// While a fade transition still shows the outgoing scene, the incoming one is looked over
// once (prepareScene): its pictures start decoding on the picture decoder's worker thread
// and the font sizes of its texts are opened a few at a time in the frames that follow, so
// its first frame does not do all of that at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/FontLibrary.h"
#include "engine/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Director;
class GLView;
class Node;
class Texture2D;
class Scene;

class Renderer final {
public:
    /// Draws one node's own look; returns true when it knew the node.
    using NodeDrawer = std::function<bool(Renderer&, Canvas&, Node*, const DrawState&)>;
    /// True when the node's children are to be clipped to its bounds.
    using ClipTest = std::function<bool(Node*)>;

    /// Draws through `renderer` (not owned; it must outlive this object). `pixels`, when
    /// given, is the surface a software renderer draws into (see Canvas).
    explicit Renderer(SDL_Renderer* renderer, SDL_Surface* pixels = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Makes the director draw every frame through this renderer (until another renderer
    /// is attached; once this one is gone the director's hook does nothing).
    void attach(Director* director);
    /// Draws what the director shows now.
    void drawFrame(Director* director);
    /// Draws one scene (a transition draws its current side and the fade).
    void drawScene(Scene* scene, const GLView* view);
    void setClearColor(const Color4B& color) { _clearColor = color; }
    /// Whether drawFrame draws what lies over the game's view (the native text field) after
    /// the scene; on by default, off for screen captures.
    void setDrawsOverlays(bool draws) { _drawsOverlays = draws; }
    /// Whether a frame waits for a picture whose pixels are not decoded yet (on by default:
    /// every frame shows every picture, as screen captures and headless runs need). Off,
    /// such a picture is decoded on the worker thread and left out until it is there.
    void setWaitsForPictures(bool waits) { _waitsForPictures = waits; }

    /// Looks over a scene about to be shown, drawing nothing: the pictures it shows start
    /// decoding in the background, and the font sizes of its texts are queued to be
    /// opened in the next frames (within a few milliseconds a frame).
    void prepareScene(Scene* scene, const GLView* view);
    /// Font sizes queued by prepareScene and not opened yet.
    size_t getQueuedFontCount() const;

    /// Design points (y up) to output pixels for a view (null: fit the design width).
    AffineTransform designToOutput(const GLView* view) const;
    int getOutputWidth() const;
    int getOutputHeight() const;

    /// Draws a text into `box` (node space, from the origin) with the node's look.
    void drawText(Canvas& canvas, const DrawState& state, const std::string& text,
                  const FontLibrary::TextStyle& style, const Size& box);

    /// This renderer's texture of an engine texture, made from its pixels on first use
    /// (and again when the picture changes); `greyed` gives the washed-out grey look of
    /// disabled controls. Null when the texture has no pixels. Textures unused for a few
    /// seconds are dropped and made again when needed.
    SDL_Texture* textureFor(Texture2D* texture, bool greyed = false);

    /// Draws `source` (texture pixels) of a texture onto `local` (node space). A picture
    /// shown no larger than it is and looking the same two frames running (size, mirroring,
    /// tint, opacity) is drawn from a copy made that way once (area-averaged: sharper, and
    /// several times faster for the software blitter than scaling and blending with
    /// modulation every frame); one that is changing (an animation) is drawn directly.
    void drawImage(Canvas& canvas, Texture2D* texture, const Rect& source,
                   const AffineTransform& toWindow, const Rect& local, const Color4B& modulate,
                   bool rotated = false, bool greyed = false);

    /// Fills `local` (node space) with its corners rounded by `radius` (node units), or,
    /// with `lineWidth` above 0, draws its edge that wide just inside it. Corners are
    /// anti-aliased pictures made once per size; a radius of nothing draws a plain box.
    void drawRoundedRect(Canvas& canvas, const AffineTransform& toWindow, const Rect& local,
                         float radius, const Color4B& color, float lineWidth = 0);

    /// Full-size textures of pictures held now (a picture drawn directly; one drawn from a
    /// copy holds none once the copy is made and a few frames have passed).
    size_t getPictureTextureCount() const;
    /// Quads drawn in the last frame.
    unsigned getLastQuadCount() const { return _lastQuads; }

    /// Process-wide: drawers for further node kinds, tried before the built-in ones.
    static void addNodeDrawer(NodeDrawer drawer);
    static void addClipTest(ClipTest test);

private:
    struct Impl;
    void visit(Canvas& canvas, Node* node, const AffineTransform& parent, float parentOpacity);
    void drawNode(Canvas& canvas, Node* node, const DrawState& state);
    bool clipsChildren(Node* node) const;
    void drawStats(Director* director);
    /// textureFor; `standIn` tells that the picture is drawn so only until its copy is made.
    SDL_Texture* pictureTexture(Texture2D* texture, bool greyed, bool standIn);
    /// True when a picture is to be left out of this frame: its pixels are on their way.
    bool picturePending(Texture2D* texture);
    void openQueuedFonts(uint64_t frameBegan);

    std::unique_ptr<Impl> _impl;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    SDL_Renderer* _renderer;
    SDL_Surface* _pixels;
    Color4B _clearColor{0, 0, 0, 255};
    unsigned _lastQuads = 0;
    bool _drawsOverlays = true;
    bool _waitsForPictures = true;
};

} // namespace engine
