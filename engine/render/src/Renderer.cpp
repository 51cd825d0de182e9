#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "NodeDrawers.h"
#include "PictureScaler.h"
#include "SdlSupport.h"
#include "TextPainter.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/NativeTextField.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

std::vector<Renderer::NodeDrawer>& extraDrawers() {
    static std::vector<Renderer::NodeDrawer> drawers;
    return drawers;
}

std::vector<Renderer::ClipTest>& extraClipTests() {
    static std::vector<Renderer::ClipTest> tests;
    return tests;
}

// Cached pictures unused for this many frames are dropped.
constexpr unsigned long kEvictAfterFrames = 120;
// A full-size texture only ever drawn in place of a copy still being made is dropped once
// it has not been needed for this many frames: as large as the picture itself, it would
// otherwise stay beside the finished copy for seconds, and a scene's arrival would hold
// every picture twice.
constexpr unsigned long kStandInAfterFrames = 2;
// Source pixels shrunk into copies per frame (a few milliseconds): a scene's first frames
// would otherwise make the copies of all its pictures at once, a full-screen background
// alone taking over 15 ms. A copy not finished yet is drawn directly meanwhile.
constexpr long kCopyPixelsPerFrame = 300000;
// A turned pixel (four bilinear taps and the edge test) costs about what eight source
// pixels of a shrink cost; turned copies are charged to the same share.
constexpr long kTurnedPixelCost = 8;
// The shrinking's scratch rows kept between bands (16 MB), several times what a frame's
// share of pixels needs.
constexpr size_t kScratchKeptFloats = size_t(4) << 20;
// Time a frame spends opening faces for the font sizes queued for the next scene (opening
// one takes one to two milliseconds; a size needs none once the style's faces are open); at least
// one is opened in a frame whose drawing took less than kBusyDrawSeconds, none in a busier one.
constexpr double kFontOpeningSecondsPerFrame = 0.003;
constexpr double kBusyDrawSeconds = 0.008;

} // namespace

struct Renderer::Impl {
    struct TextEntry {
        sdl::TexturePtr texture;
        int width = 0, height = 0;
        unsigned long lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> texts;
    // A texture is known by its address while the token in its renderer slot lives: the
    // token dies with the texture or when its picture changes, so a stale entry can never
    // be mistaken for a new texture at the same address.
    struct PictureEntry {
        std::weak_ptr<void> token;
        unsigned version = 0;
        sdl::TexturePtr texture;
        unsigned long lastUsed = 0;
        // Drawn so far only while a copy of the picture was being made.
        bool standInOnly = false;
    };
    std::map<std::pair<const Texture2D*, bool>, PictureEntry> pictures;
    // Copies as shown: texture, greyed, source x, y, w, h, shown w, h, mirrored x, y, tint.
    using ScaledKey =
        std::tuple<const Texture2D*, bool, int, int, int, int, int, int, bool, bool, uint32_t>;
    struct ScaledEntry {
        std::weak_ptr<void> token;
        unsigned version = 0;
        sdl::TexturePtr texture;
        unsigned long lastUsed = 0;
        bool built = false;
        // A copy made a band of rows at a time: the rows made so far. A turned copy is
        // shrunk into `partial` first, then turned into `turnedPart` a band at a time.
        std::vector<uint8_t> partial;
        int rowsDone = 0;
        std::vector<uint8_t> turnedPart;
        int turnedRowsDone = 0;
    };
    std::map<ScaledKey, ScaledEntry> scaled;
    // Turned copies: texture, greyed, source x, y, w, h, the picture's edges across and
    // down in 1/8 pixels, tint.
    using TurnedKey =
        std::tuple<const Texture2D*, bool, int, int, int, int, int, int, int, int, uint32_t>;
    std::map<TurnedKey, ScaledEntry> turned;
    // Round corners (white, alpha coverage) by radius and ring width in window pixels.
    std::map<std::pair<int, int>, RefPtr<Texture2D>> corners;

    /// The copy under `key` once it has been asked for two frames running and `make` has
    /// finished it, else null: a look that changes every frame is not worth a copy. `make`
    /// fills the entry's texture and returns true when done, or false to go on next frame.
    template <typename Key, typename Make>
    SDL_Texture* steadyCopy(std::map<Key, ScaledEntry>& copies, const Key& key, Texture2D* texture,
                            Make make) {
        const std::shared_ptr<void>& token = texture->getRendererData();
        if (!token)
            return nullptr;
        auto it = copies.find(key);
        if (it != copies.end() &&
            (it->second.token.lock() != token || it->second.version != texture->getVersion())) {
            copies.erase(it);
            it = copies.end();
        }
        if (it == copies.end()) {
            ScaledEntry entry;
            entry.token = token;
            entry.version = texture->getVersion();
            entry.lastUsed = frame;
            copies.emplace(key, std::move(entry));
            return nullptr;
        }
        ScaledEntry& e = it->second;
        const bool steady = e.lastUsed + 1 >= frame;
        e.lastUsed = frame;
        if (steady && !e.built && make(e))
            e.built = true;
        return e.texture.get();
    }
    // Looking over a scene about to be shown (prepareScene): nothing is drawn.
    bool preparing = false;
    // The fade whose incoming scene was looked over at its first frame (once entered: what
    // its entering sets up is seen too).
    const TransitionFade* fadeLookedAt = nullptr;
    std::set<std::pair<int, bool>> fontsQueued;
    std::deque<std::pair<int, bool>> fontsToOpen; // pixel size, bold
    void queueFont(int px, bool bold) {
        const auto key = std::make_pair(std::clamp(px, 1, 512), bold);
        if (fontsQueued.insert(key).second && !FontLibrary::getInstance()->isReady(key.first, bold))
            fontsToOpen.push_back(key);
    }
    void evictStandIns() {
        if (standIns == 0)
            return;
        standIns = 0;
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (it->second.standInOnly && frame - it->second.lastUsed > kStandInAfterFrames) {
                it = pictures.erase(it);
                continue;
            }
            standIns += it->second.standInOnly;
            ++it;
        }
    }
    unsigned long frame = 0;
    size_t standIns = 0; // stand-in entries among the pictures (maybe fewer: some dropped)
    long copyBudget = 0; // source pixels still to be shrunk into copies this frame
    /// How many of a copy's rows (from `done` of `total`, each costing `perRow`) this
    /// frame's share allows, taken from it: at least one in a frame that has made nothing
    /// yet, so that any picture gets finished; 0 when the share is spent.
    int takeRows(int done, int total, long perRow) {
        perRow = std::max(1L, perRow);
        int rows = total - done;
        if (copyBudget < perRow * rows) {
            rows = static_cast<int>(std::max(0L, copyBudget) / perRow);
            if (rows == 0 && copyBudget == kCopyPixelsPerFrame)
                rows = 1;
        }
        copyBudget -= perRow * rows;
        return rows;
    }
    // The shrinking's intermediate rows, reused by every band of every copy: the budget
    // above bounds it to a few megabytes, which would otherwise be allocated and freed in
    // each frame a copy is made.
    std::vector<float> scratch;
    double statSince = 0, fps = 0;
    unsigned statFrames = 0;

    void evict() {
        for (auto it = pictures.begin(); it != pictures.end();) {
            const PictureEntry& e = it->second;
            if (e.token.expired() || frame - e.lastUsed > kEvictAfterFrames ||
                (e.standInOnly && frame - e.lastUsed > kStandInAfterFrames))
                it = pictures.erase(it);
            else
                ++it;
        }
        for (auto it = scaled.begin(); it != scaled.end();) {
            if (it->second.token.expired() || frame - it->second.lastUsed > kEvictAfterFrames)
                it = scaled.erase(it);
            else
                ++it;
        }
        for (auto it = turned.begin(); it != turned.end();) {
            if (it->second.token.expired() || frame - it->second.lastUsed > kEvictAfterFrames)
                it = turned.erase(it);
            else
                ++it;
        }
        evictStandIns();
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames)
                it = texts.erase(it);
            else
                ++it;
        }
    }
};

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* pixels)
    : _impl(new Impl), _renderer(renderer), _pixels(pixels) {
    FontLibrary::getInstance()->installMeasurers();
}

Renderer::~Renderer() = default;

void Renderer::addNodeDrawer(NodeDrawer drawer) {
    extraDrawers().push_back(std::move(drawer));
}

void Renderer::addClipTest(ClipTest test) {
    extraClipTests().push_back(std::move(test));
}

void Renderer::attach(Director* director) {
    // The director may outlive this renderer: the hook then does nothing.
    std::weak_ptr<bool> alive = _alive;
    director->setFrameRenderer([this, alive](Director* d) {
        if (!alive.expired())
            drawFrame(d);
    });
    director->setScenePreparer([this, alive, director](Scene* scene) {
        if (!alive.expired())
            prepareScene(scene, director->getOpenGLView());
    });
}

int Renderer::getOutputWidth() const {
    int w = 0, h = 0;
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int Renderer::getOutputHeight() const {
    int w = 0, h = 0;
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

AffineTransform Renderer::designToOutput(const GLView* view) const {
    const float outW = static_cast<float>(getOutputWidth());
    const float outH = static_cast<float>(getOutputHeight());
    AffineTransform t;
    if (!view || view->getFrameSize().width <= 0 || view->getFrameSize().height <= 0) {
        // No view: the 960-point design width fills the output.
        float s = outW / 960.0f;
        t.a = s;
        t.d = -s;
        t.ty = outH;
        return t;
    }
    const Size frame = view->getFrameSize();
    const Size design = view->getDesignResolutionSize();
    // The view maps design points to its frame; the output may be another size.
    const float kx = outW / frame.width, ky = outH / frame.height;
    const float offX = (frame.width - design.width * view->getScaleX()) / 2;
    const float offY = (frame.height - design.height * view->getScaleY()) / 2;
    t.a = view->getScaleX() * kx;
    t.d = -view->getScaleY() * ky;
    t.tx = offX * kx;
    t.ty = (frame.height - offY) * ky;
    return t;
}

void Renderer::drawFrame(Director* director) {
    if (!_renderer || !director)
        return;
    drawScene(director->getRunningScene(), director->getOpenGLView());
    if (_drawsOverlays && NativeTextField::getInstance()->isVisible()) {
        Canvas canvas(_renderer, getOutputWidth(), getOutputHeight(), _pixels);
        NativeTextField::getInstance()->draw(*this, canvas,
                                             designToOutput(director->getOpenGLView()));
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    if (director->isDisplayStats())
        drawStats(director);
}

void Renderer::drawStats(Director* director) {
    // Frames per second over the last half second, and the quads of this frame.
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    ++_impl->statFrames;
    if (_impl->statSince == 0)
        _impl->statSince = now;
    if (now - _impl->statSince >= 0.5) {
        _impl->fps = _impl->statFrames / (now - _impl->statSince);
        _impl->statFrames = 0;
        _impl->statSince = now;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%.1f fps  %u quads", _impl->fps, _lastQuads);
    Canvas canvas(_renderer, getOutputWidth(), getOutputHeight(), _pixels);
    FontLibrary::TextStyle style;
    style.fontSize = 16;
    DrawState state;
    state.toWindow.d = -1;
    state.toWindow.ty = static_cast<float>(getOutputHeight());
    const Size size = FontLibrary::getInstance()->measure(line, 16, 0);
    canvas.fillRect(state.toWindow, Rect(0, 0, size.width + 8, size.height), Color4B(0, 0, 0, 160));
    state.toWindow.tx = 4;
    drawText(canvas, state, line, style, size);
}

void Renderer::drawScene(Scene* scene, const GLView* view) {
    if (!_renderer)
        return;
    const Uint64 began = SDL_GetPerformanceCounter();
    ++_impl->frame;
    _impl->copyBudget = kCopyPixelsPerFrame;
    Canvas canvas(_renderer, getOutputWidth(), getOutputHeight(), _pixels);
    canvas.clear(_clearColor);
    if (scene) {
        const AffineTransform root = designToOutput(view);
        if (auto* fade = dynamic_cast<TransitionFade*>(scene)) {
            Scene* shown = fade->getSceneToDraw();
            Scene* next = fade->getInScene();
            if (next && shown != next && _impl->fadeLookedAt != fade) {
                _impl->fadeLookedAt = fade;
                prepareScene(next, view);
            }
            if (shown)
                visit(canvas, shown, root, 255.0f);
            canvas.fillWindow(Color4B(fade->getFadeColor(), fade->getFadeOpacity()));
        } else {
            visit(canvas, scene, root, 255.0f);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    _lastQuads = canvas.getQuadCount();
    openQueuedFonts(began);
    if (_impl->frame % 30 == 0)
        _impl->evict();
    else
        _impl->evictStandIns();
}

size_t Renderer::getPictureTextureCount() const {
    return _impl->pictures.size();
}

void Renderer::prepareScene(Scene* scene, const GLView* view) {
    if (!_renderer || !scene)
        return;
    // The drawers run as for a frame, on a canvas that draws nothing; pictures and texts
    // see that they are only being looked at. What is faded out now is looked at too: it
    // is likely to fade in.
    Canvas canvas(nullptr, getOutputWidth(), getOutputHeight());
    _impl->preparing = true;
    visit(canvas, scene, designToOutput(view), 255.0f);
    _impl->preparing = false;
}

size_t Renderer::getQueuedFontCount() const {
    return _impl->fontsToOpen.size();
}

void Renderer::openQueuedFonts(uint64_t frameBegan) {
    if (_impl->fontsToOpen.empty())
        return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if ((start - frameBegan) / frequency > kBusyDrawSeconds)
        return;
    do {
        const auto font = _impl->fontsToOpen.front();
        _impl->fontsToOpen.pop_front();
        FontLibrary::getInstance()->prepare(font.first, font.second);
    } while (!_impl->fontsToOpen.empty() &&
             (SDL_GetPerformanceCounter() - start) / frequency < kFontOpeningSecondsPerFrame);
    if (_impl->fontsToOpen.empty())
        _impl->fontsQueued.clear();
}

bool Renderer::picturePending(Texture2D* texture) {
    if (_impl->preparing) {
        // Only looked at: the decode starts (unless the pixels are in or on their way).
        texture->decodeInBackground();
        return true;
    }
    if (texture->hasPixels() || texture->getPath().empty() || _waitsForPictures)
        return false; // getPixels takes the pixels, waiting for them or decoding them here
    texture->decodeInBackground();
    return texture->isDecoding();
}

void Renderer::visit(Canvas& canvas, Node* node, const AffineTransform& parent,
                     float parentOpacity) {
    if (!node->isVisible())
        return;
    const AffineTransform t = parent.concat(node->getNodeToParentTransform());
    const float opacity = _impl->preparing ? 255.0f : parentOpacity * node->getOpacity() / 255.0f;
    DrawState state;
    state.toWindow = t;
    state.opacity = static_cast<uint8_t>(std::lround(opacity));
    state.color = node->getColor();

    const bool clip = clipsChildren(node);
    bool open = true;
    if (clip) {
        const Size cs = node->getContentSize();
        open = canvas.pushClip(t, Rect(0, 0, cs.width, cs.height));
    }
    if (open) {
        const std::vector<Node*>& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visit(canvas, children[i], t, opacity);
        if (state.opacity > 0)
            drawNode(canvas, node, state);
        for (; i < children.size(); ++i)
            visit(canvas, children[i], t, opacity);
    }
    if (clip)
        canvas.popClip();
}

bool Renderer::clipsChildren(Node* node) const {
    for (const auto& test : extraClipTests())
        if (test(node))
            return true;
    return NodeDrawers::clipsChildren(node);
}

void Renderer::drawNode(Canvas& canvas, Node* node, const DrawState& state) {
    for (const auto& drawer : extraDrawers())
        if (drawer(*this, canvas, node, state))
            return;
    NodeDrawers::draw(*this, canvas, node, state);
}

namespace {

// Luminance, lifted and compressed: reads as "not available" on any colour.
void makeGrey(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const int lum = (299 * rgba[i] + 587 * rgba[i + 1] + 114 * rgba[i + 2]) / 1000;
        const uint8_t g = static_cast<uint8_t>(70 + lum / 2);
        rgba[i] = rgba[i + 1] = rgba[i + 2] = g;
    }
}

// Mirrors and tints pixels in place, as the blitter would when drawing them.
void bake(std::vector<uint8_t>& rgba, int w, int h, bool flipX, bool flipY, const Color4B& m) {
    auto px = [&](int x, int y) { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    if (flipX)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                std::swap_ranges(px(x, y), px(x, y) + 4, px(w - 1 - x, y));
    if (flipY)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(px(0, y), px(0, y) + 4 * static_cast<size_t>(w), px(0, h - 1 - y));
    if (m == Color4B(255, 255, 255, 255))
        return;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = static_cast<uint8_t>((rgba[i] * m.r + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * m.g + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * m.b + 127) / 255);
        rgba[i + 3] = static_cast<uint8_t>((rgba[i + 3] * m.a + 127) / 255);
    }
}

// The token the renderer's textures and copies of a picture are kept against, given to the
// picture the first time it is drawn: a new picture at the same address has none.
const std::shared_ptr<void>& rendererToken(Texture2D* texture) {
    if (!texture->getRendererData())
        texture->setRendererData(std::make_shared<int>(0));
    return texture->getRendererData();
}

// Bytes of pixels converted at a time for a new texture.
constexpr int kConvertBandBytes = 64 << 10;

// An SDL texture of straight-alpha RGBA pixels, blended and linearly filtered.
sdl::TexturePtr makeTexture(SDL_Renderer* renderer, const uint8_t* rgba, int width, int height) {
    sdl::TexturePtr texture(
        SDL_CreateTexture(renderer, sdl::kPixelFormat, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!texture) {
        logError("render: texture %d x %d: %s", width, height, SDL_GetError());
        return texture;
    }
    // Converted a band of rows at a time: a whole picture's worth of converted pixels
    // would be one more picture-sized buffer, gone again a moment later.
    const int bandRows = std::max(1, std::min(height, kConvertBandBytes / (width * 4)));
    std::vector<uint8_t> converted(static_cast<size_t>(width) * bandRows * 4);
    for (int y = 0; y < height; y += bandRows) {
        const int rows = std::min(bandRows, height - y);
        SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32,
                          rgba + static_cast<size_t>(y) * width * 4, width * 4, sdl::kPixelFormat,
                          converted.data(), width * 4);
        const SDL_Rect band{0, y, width, rows};
        SDL_UpdateTexture(texture.get(), &band, converted.data(), width * 4);
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Pictures are mostly drawn smaller than they are (0.5625 at 540 pixels wide).
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
}

} // namespace

SDL_Texture* Renderer::textureFor(Texture2D* texture, bool greyed) {
    return pictureTexture(texture, greyed, false);
}

SDL_Texture* Renderer::pictureTexture(Texture2D* texture, bool greyed, bool standIn) {
    if (!_renderer || !texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return nullptr;
    const std::shared_ptr<void>& token = rendererToken(texture);
    const auto key = std::make_pair(static_cast<const Texture2D*>(texture), greyed);
    auto it = _impl->pictures.find(key);
    if (it != _impl->pictures.end()) {
        Impl::PictureEntry& e = it->second;
        if (!e.token.expired() && e.token.lock() == token && e.version == texture->getVersion()) {
            e.lastUsed = _impl->frame;
            e.standInOnly = e.standInOnly && standIn;
            return e.texture.get();
        }
        _impl->pictures.erase(it);
    }
    if (picturePending(texture))
        return nullptr;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const std::vector<uint8_t>& pixels = texture->getPixels();
    Impl::PictureEntry entry;
    entry.token = token;
    entry.version = texture->getVersion();
    entry.lastUsed = _impl->frame;
    entry.standInOnly = standIn;
    _impl->standIns += standIn;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (pixels.size() >= bytes) {
        if (greyed) {
            std::vector<uint8_t> grey(pixels.begin(), pixels.begin() + bytes);
            makeGrey(grey);
            entry.texture = makeTexture(_renderer, grey.data(), width, height);
        } else {
            entry.texture = makeTexture(_renderer, pixels.data(), width, height);
        }
    }
    // A texture without pixels is remembered too, so it is not tried again every frame.
    SDL_Texture* made = entry.texture.get();
    _impl->pictures.emplace(key, std::move(entry));
    return made;
}

void Renderer::drawImage(Canvas& canvas, Texture2D* texture, const Rect& source,
                         const AffineTransform& toWindow, const Rect& local,
                         const Color4B& modulate, bool rotated, bool greyed) {
    if (!texture || modulate.a == 0)
        return;
    const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
    const int sx = static_cast<int>(std::lround(source.getMinX()));
    const int sy = static_cast<int>(std::lround(source.getMinY()));
    const int sw = static_cast<int>(std::lround(source.size.width));
    const int sh = static_cast<int>(std::lround(source.size.height));
    const bool inside =
        !rotated && sw > 0 && sh > 0 && sx >= 0 && sy >= 0 && sx + sw <= tw && sy + sh <= th;
    const uint32_t look = (uint32_t(modulate.r) << 24) | (uint32_t(modulate.g) << 16) |
                          (uint32_t(modulate.b) << 8) | modulate.a;
    const bool white = look == 0xFFFFFFFFu;
    // What the software blitter is slow at (scaling, mirroring, tint and alpha, turning) is
    // done once into a copy that is then copied pixel for pixel, as long as the picture
    // keeps the same look from one frame to the next.
    // Nothing of it within the clip (a list's rows scrolled away): nothing to draw or copy.
    const Rect clip = canvas.getClip();
    const Rect box = toWindow.applyToRect(local);
    if (box.getMaxX() <= clip.getMinX() || box.getMinX() >= clip.getMaxX() ||
        box.getMaxY() <= clip.getMinY() || box.getMinY() >= clip.getMaxY())
        return;
    if (_impl->preparing) {
        picturePending(texture);
        return;
    }
    rendererToken(texture); // what the copies below are kept against
    // Drawn directly only until a copy is made (or while its look keeps changing).
    bool standIn = false;
    bool asIs = false;
    Canvas::PixelRect px;
    if (inside && Canvas::pixelRect(toWindow, local, px)) {
        asIs = px.w == sw && px.h == sh && !px.flipX && !px.flipY && white;
        if (px.w > 0 && px.h > 0 && px.w <= sw && px.h <= sh && !asIs &&
            static_cast<long>(px.w) * px.h <= 4096L * 4096) {
            const Impl::ScaledKey key{texture, greyed, sx,       sy,       sw,  sh,
                                      px.w,    px.h,   px.flipX, px.flipY, look};
            auto make = [&](Impl::ScaledEntry& e) {
                if (picturePending(texture))
                    return false; // made once the pixels are there
                const std::vector<uint8_t>& pixels = texture->getPixels();
                if (pixels.size() < static_cast<size_t>(tw) * th * 4)
                    return true; // nothing to copy: drawn directly
                const int rows =
                    _impl->takeRows(e.rowsDone, px.h, static_cast<long>(sw) * sh / px.h);
                if (rows == 0)
                    return false;
                if (e.partial.empty())
                    e.partial.assign(static_cast<size_t>(px.w) * px.h * 4, 0);
                PictureScaler::shrinkRows(pixels.data(), tw, sx, sy, sw, sh, px.w, px.h, e.rowsDone,
                                          e.rowsDone + rows, e.partial.data(), &_impl->scratch);
                // A band of a huge picture (one row of it can be thousands of rows of the
                // source) is not kept for the others.
                if (_impl->scratch.capacity() > kScratchKeptFloats)
                    std::vector<float>().swap(_impl->scratch);
                e.rowsDone += rows;
                if (e.rowsDone < px.h)
                    return false;
                std::vector<uint8_t> shown = std::move(e.partial);
                e.partial = std::vector<uint8_t>();
                if (greyed)
                    makeGrey(shown);
                bake(shown, px.w, px.h, px.flipX, px.flipY, modulate);
                e.texture = makeTexture(_renderer, shown.data(), px.w, px.h);
                return true;
            };
            SDL_Texture* copy = _impl->steadyCopy(_impl->scaled, key, texture, make);
            if (copy) {
                canvas.blit(copy, px);
                return;
            }
            standIn = true;
        }
    } else if (inside) {
        // Turned: the picture's top-left corner and its edges across and down, in pixels.
        const Vec2 p0 = toWindow.apply(Vec2(local.getMinX(), local.getMaxY()));
        const Vec2 du = toWindow.apply(Vec2(local.getMaxX(), local.getMaxY())) - p0;
        const Vec2 dv = toWindow.apply(Vec2(local.getMinX(), local.getMinY())) - p0;
        auto q8 = [](float f) { return static_cast<int>(std::lround(f * 8)); };
        const Impl::TurnedKey key{texture,  greyed,   sx,       sy,       sw,  sh,
                                  q8(du.x), q8(du.y), q8(dv.x), q8(dv.y), look};
        const Vec2 qu(q8(du.x) / 8.0f, q8(du.y) / 8.0f), qv(q8(dv.x) / 8.0f, q8(dv.y) / 8.0f);
        // The copy's box around the corners, a pixel wider for the soft edges.
        const float xs[4] = {0, qu.x, qv.x, qu.x + qv.x}, ys[4] = {0, qu.y, qv.y, qu.y + qv.y};
        const int offX = static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1;
        const int offY = static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1;
        const int w = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1 - offX;
        const int h = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1 - offY;
        if (w > 0 && h > 0 && static_cast<long>(w) * h <= 4096L * 4096) {
            SDL_Texture* copy =
                _impl->steadyCopy(_impl->turned, key, texture, [&](Impl::ScaledEntry& e) {
                    if (picturePending(texture))
                        return false; // made once the pixels are there
                    const std::vector<uint8_t>& pixels = texture->getPixels();
                    if (pixels.size() < static_cast<size_t>(tw) * th * 4)
                        return true; // nothing to copy: drawn directly
                    // Shrunk first (area average), then turned (bilinear), each a band of
                    // rows at a time within the frame's share.
                    const int pw = std::clamp(static_cast<int>(std::ceil(qu.length())), 1, sw);
                    const int ph = std::clamp(static_cast<int>(std::ceil(qv.length())), 1, sh);
                    if (e.rowsDone < ph) {
                        const int rows =
                            _impl->takeRows(e.rowsDone, ph, static_cast<long>(sw) * sh / ph);
                        if (rows == 0)
                            return false;
                        if (e.partial.empty())
                            e.partial.assign(static_cast<size_t>(pw) * ph * 4, 0);
                        PictureScaler::shrinkRows(pixels.data(), tw, sx, sy, sw, sh, pw, ph,
                                                  e.rowsDone, e.rowsDone + rows, e.partial.data(),
                                                  &_impl->scratch);
                        if (_impl->scratch.capacity() > kScratchKeptFloats)
                            std::vector<float>().swap(_impl->scratch);
                        e.rowsDone += rows;
                        if (e.rowsDone < ph)
                            return false;
                        if (greyed)
                            makeGrey(e.partial);
                    }
                    const int rows = _impl->takeRows(e.turnedRowsDone, h,
                                                     static_cast<long>(w) * kTurnedPixelCost);
                    if (rows == 0)
                        return false;
                    if (e.turnedPart.empty())
                        e.turnedPart.assign(static_cast<size_t>(w) * h * 4, 0);
                    PictureScaler::transformRows(
                        e.partial.data(), pw, ph, static_cast<float>(-offX),
                        static_cast<float>(-offY), qu.x, qu.y, qv.x, qv.y, w, h, e.turnedRowsDone,
                        e.turnedRowsDone + rows, e.turnedPart.data());
                    e.turnedRowsDone += rows;
                    if (e.turnedRowsDone < h)
                        return false;
                    std::vector<uint8_t> shown = std::move(e.turnedPart);
                    e.turnedPart = std::vector<uint8_t>();
                    e.partial = std::vector<uint8_t>();
                    bake(shown, w, h, false, false, modulate);
                    e.texture = makeTexture(_renderer, shown.data(), w, h);
                    return true;
                });
            if (copy) {
                Canvas::PixelRect at;
                at.x = static_cast<int>(std::lround(p0.x)) + offX;
                at.y = static_cast<int>(std::lround(p0.y)) + offY;
                at.w = w;
                at.h = h;
                canvas.blit(copy, at);
                return;
            }
            standIn = true;
        }
    }
    // Left: a look that changes every frame or a copy not made yet, or a picture shown
    // larger than it is. Where the output's pixels are at hand it is drawn from the
    // picture's pixels in one pass, as cheap at any size and angle; the renderer would
    // stretch or turn the whole picture's texture at several times the cost.
    if (inside && !asIs && !greyed && canvas.drawsPictures()) {
        if (picturePending(texture))
            return;
        const std::vector<uint8_t>& pixels = texture->getPixels();
        if (pixels.size() >= static_cast<size_t>(tw) * th * 4) {
            canvas.drawPicture(pixels.data(), tw, source, toWindow, local, modulate);
            return;
        }
    }
    canvas.drawTexture(pictureTexture(texture, greyed, standIn), tw, th, source, toWindow, local,
                       modulate, rotated);
}

void Renderer::drawText(Canvas& canvas, const DrawState& state, const std::string& text,
                        const FontLibrary::TextStyle& style, const Size& box) {
    if (text.empty() || state.opacity == 0)
        return;
    // Rasterised at the size seen, in steps of 1/16: a label that is scaling (a popup
    // coming in) reuses a few pictures instead of making one per frame.
    const float seen = state.pixelScale();
    if (seen <= 0.01f)
        return;
    const float scale = std::max(1.0f, std::round(seen * 16.0f)) / 16.0f;
    if (_impl->preparing) {
        // The sizes the painter opens: the one the lines are broken at, the one drawn.
        _impl->queueFont(std::max(1, static_cast<int>(std::lround(style.fontSize))), style.bold);
        _impl->queueFont(std::max(1, static_cast<int>(std::lround(style.fontSize * scale))),
                         style.bold);
        return;
    }
    // The glyphs are drawn in the node's colour (the label's text colour, tinted) into the
    // picture, so that drawing it needs no colour modulation, which the software blitter
    // is slow at; only the opacity is applied when drawing.
    FontLibrary::TextStyle look = style;
    look.color = state.color;
    const bool outlined = look.outlineSize > 0;
    char head[192];
    std::snprintf(head, sizeof head, "%.2f|%d|%.2f|%d|%d|%.3f|%.1fx%.1f|%.2f|%d,%d,%d|%d,%d,%d|",
                  look.fontSize, look.bold ? 1 : 0, look.maxWidth, static_cast<int>(look.hAlign),
                  static_cast<int>(look.vAlign), scale, box.width, box.height, look.outlineSize,
                  look.color.r, look.color.g, look.color.b, outlined ? look.outlineColor.r : 0,
                  outlined ? look.outlineColor.g : 0, outlined ? look.outlineColor.b : 0);
    std::string key = head + text;
    auto it = _impl->texts.find(key);
    if (it == _impl->texts.end()) {
        Impl::TextEntry entry;
        sdl::SurfacePtr surface =
            TextPainter::paint(*FontLibrary::getInstance(), text, look, box, scale);
        if (surface) {
            entry.texture.reset(SDL_CreateTextureFromSurface(_renderer, surface.get()));
            entry.width = surface->w;
            entry.height = surface->h;
            if (entry.texture)
                SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
        }
        it = _impl->texts.emplace(std::move(key), std::move(entry)).first;
    }
    Impl::TextEntry& entry = it->second;
    entry.lastUsed = _impl->frame;
    if (!entry.texture)
        return;
    const Size area(box.width > 0 ? box.width : entry.width / scale,
                    box.height > 0 ? box.height : entry.height / scale);
    const Color4B tint(255, 255, 255, state.opacity);
    // The picture's top edge sits on the box's top edge (rounding up adds below).
    const float w = entry.width / scale, h = entry.height / scale;
    canvas.drawTexture(
        entry.texture.get(), entry.width, entry.height,
        Rect(0, 0, static_cast<float>(entry.width), static_cast<float>(entry.height)),
        state.toWindow, Rect(0, area.height - h, w, h), tint);
}

namespace {

// A white disc of `radius` pixels (or a ring `ring` pixels wide) in a square picture of
// twice the radius, its edge anti-aliased; each quarter is one corner.
RefPtr<Texture2D> cornerPicture(int radius, int ring) {
    const int n = radius * 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(n) * n * 4, 255);
    const float outer = static_cast<float>(radius);
    const float inner = ring > 0 ? outer - ring : -1.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(x + 0.5f - outer, y + 0.5f - outer);
            float cover = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            if (inner >= 0)
                cover -= std::clamp(inner - d + 0.5f, 0.0f, 1.0f);
            rgba[(static_cast<size_t>(y) * n + x) * 4 + 3] =
                static_cast<uint8_t>(std::lround(255 * std::clamp(cover, 0.0f, 1.0f)));
        }
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), n, n);
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    texture->initWithImage(image.get());
    return texture;
}

} // namespace

void Renderer::drawRoundedRect(Canvas& canvas, const AffineTransform& toWindow, const Rect& local,
                               float radius, const Color4B& color, float lineWidth) {
    const float w = local.size.width, h = local.size.height;
    if (w <= 0 || h <= 0 || color.a == 0)
        return;
    const float x = local.getMinX(), y = local.getMinY();
    const float scale = std::sqrt(std::fabs(toWindow.a * toWindow.d - toWindow.b * toWindow.c));
    float r = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float line = std::min(lineWidth, std::min(w, h) / 2);
    // Borders as thick as the corner are drawn square.
    if (r * scale < 1 || (line > 0 && line >= r))
        r = 0;
    if (r > 0) {
        const int rpx = std::max(1, static_cast<int>(std::lround(r * scale)));
        const int ringPx = line > 0 ? std::max(1, static_cast<int>(std::lround(line * scale))) : 0;
        auto key = std::make_pair(rpx, ringPx);
        auto it = _impl->corners.find(key);
        if (it == _impl->corners.end()) {
            if (_impl->corners.size() > 64)
                _impl->corners.clear();
            it = _impl->corners.emplace(key, cornerPicture(rpx, ringPx)).first;
        }
        Texture2D* corner = it->second.get();
        const float p = static_cast<float>(rpx);
        // Source quarters (texture pixels, from the top) onto the four corners.
        drawImage(canvas, corner, Rect(0, 0, p, p), toWindow, Rect(x, y + h - r, r, r), color);
        drawImage(canvas, corner, Rect(p, 0, p, p), toWindow, Rect(x + w - r, y + h - r, r, r),
                  color);
        drawImage(canvas, corner, Rect(0, p, p, p), toWindow, Rect(x, y, r, r), color);
        drawImage(canvas, corner, Rect(p, p, p, p), toWindow, Rect(x + w - r, y, r, r), color);
    }
    if (line <= 0) {
        canvas.fillRect(toWindow, Rect(x, y + r, w, h - 2 * r), color);
        if (r > 0) {
            canvas.fillRect(toWindow, Rect(x + r, y + h - r, w - 2 * r, r), color);
            canvas.fillRect(toWindow, Rect(x + r, y, w - 2 * r, r), color);
        }
        return;
    }
    canvas.fillRect(toWindow, Rect(x + r, y + h - line, w - 2 * r, line), color);
    canvas.fillRect(toWindow, Rect(x + r, y, w - 2 * r, line), color);
    // The sides run between the corners (or, square, between the top and bottom edges).
    const float side = r > 0 ? r : line;
    canvas.fillRect(toWindow, Rect(x, y + side, line, h - 2 * side), color);
    canvas.fillRect(toWindow, Rect(x + w - line, y + side, line, h - 2 * side), color);
}

} // namespace engine
