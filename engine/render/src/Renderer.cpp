#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "NodeDrawers.h"
#include "SdlSupport.h"
#include "TextPainter.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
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
    };
    std::map<std::pair<const Texture2D*, bool>, PictureEntry> pictures;
    unsigned long frame = 0;
    double statSince = 0, fps = 0;
    unsigned statFrames = 0;

    void evict() {
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (it->second.token.expired() || frame - it->second.lastUsed > kEvictAfterFrames)
                it = pictures.erase(it);
            else
                ++it;
        }
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > kEvictAfterFrames)
                it = texts.erase(it);
            else
                ++it;
        }
    }
};

Renderer::Renderer(SDL_Renderer* renderer) : _impl(new Impl), _renderer(renderer) {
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
    director->setFrameRenderer([this](Director* d) { drawFrame(d); });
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
    Canvas canvas(_renderer, getOutputWidth(), getOutputHeight());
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
    ++_impl->frame;
    Canvas canvas(_renderer, getOutputWidth(), getOutputHeight());
    canvas.clear(_clearColor);
    if (scene) {
        const AffineTransform root = designToOutput(view);
        if (auto* fade = dynamic_cast<TransitionFade*>(scene)) {
            if (Scene* shown = fade->getSceneToDraw())
                visit(canvas, shown, root, 255.0f);
            canvas.fillWindow(Color4B(fade->getFadeColor(), fade->getFadeOpacity()));
        } else {
            visit(canvas, scene, root, 255.0f);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    _lastQuads = canvas.getQuadCount();
    if (_impl->frame % 30 == 0)
        _impl->evict();
}

void Renderer::visit(Canvas& canvas, Node* node, const AffineTransform& parent,
                     float parentOpacity) {
    if (!node->isVisible())
        return;
    const AffineTransform t = parent.concat(node->getNodeToParentTransform());
    const float opacity = parentOpacity * node->getOpacity() / 255.0f;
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

SDL_Texture* Renderer::textureFor(Texture2D* texture, bool greyed) {
    if (!_renderer || !texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return nullptr;
    if (!texture->getRendererData())
        texture->setRendererData(std::make_shared<int>(0));
    const std::shared_ptr<void>& token = texture->getRendererData();
    const auto key = std::make_pair(static_cast<const Texture2D*>(texture), greyed);
    auto it = _impl->pictures.find(key);
    if (it != _impl->pictures.end()) {
        Impl::PictureEntry& e = it->second;
        if (!e.token.expired() && e.token.lock() == token && e.version == texture->getVersion()) {
            e.lastUsed = _impl->frame;
            return e.texture.get();
        }
        _impl->pictures.erase(it);
    }
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    const std::vector<uint8_t>& pixels = texture->getPixels();
    Impl::PictureEntry entry;
    entry.token = token;
    entry.version = texture->getVersion();
    entry.lastUsed = _impl->frame;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (pixels.size() >= bytes) {
        entry.texture.reset(SDL_CreateTexture(_renderer, sdl::kPixelFormat,
                                              SDL_TEXTUREACCESS_STATIC, width, height));
        if (entry.texture) {
            const uint8_t* rgba = pixels.data();
            std::vector<uint8_t> grey;
            if (greyed) {
                // Luminance, lifted and compressed: reads as "not available" on any colour.
                grey.assign(rgba, rgba + bytes);
                for (size_t i = 0; i < bytes; i += 4) {
                    const int lum = (299 * grey[i] + 587 * grey[i + 1] + 114 * grey[i + 2]) / 1000;
                    const uint8_t g = static_cast<uint8_t>(70 + lum / 2);
                    grey[i] = grey[i + 1] = grey[i + 2] = g;
                }
                rgba = grey.data();
            }
            std::vector<uint8_t> converted(bytes);
            SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4,
                              sdl::kPixelFormat, converted.data(), width * 4);
            SDL_UpdateTexture(entry.texture.get(), nullptr, converted.data(), width * 4);
            SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
            // Pictures are mostly drawn smaller than they are (0.5625 at 540 pixels wide).
            SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
        } else {
            logError("render: texture %d x %d: %s", width, height, SDL_GetError());
        }
    }
    // A texture without pixels is remembered too, so it is not tried again every frame.
    SDL_Texture* made = entry.texture.get();
    _impl->pictures.emplace(key, std::move(entry));
    return made;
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
    const bool outlined = style.outlineSize > 0;
    // Plain text is cached white and tinted when drawn; outlined text keeps its colours.
    char head[192];
    std::snprintf(head, sizeof head, "%.2f|%d|%.2f|%d|%d|%.3f|%.1fx%.1f|%.2f|%d,%d,%d|%d,%d,%d|",
                  style.fontSize, style.bold ? 1 : 0, style.maxWidth,
                  static_cast<int>(style.hAlign), static_cast<int>(style.vAlign), scale, box.width,
                  box.height, style.outlineSize, outlined ? style.color.r : 0,
                  outlined ? style.color.g : 0, outlined ? style.color.b : 0,
                  outlined ? style.outlineColor.r : 0, outlined ? style.outlineColor.g : 0,
                  outlined ? style.outlineColor.b : 0);
    std::string key = head + text;
    auto it = _impl->texts.find(key);
    if (it == _impl->texts.end()) {
        Impl::TextEntry entry;
        sdl::SurfacePtr surface =
            TextPainter::paint(*FontLibrary::getInstance(), text, style, box, scale);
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
    Color4B tint = outlined ? Color4B(255, 255, 255, state.opacity) : state.modulate();
    // The picture's top edge sits on the box's top edge (rounding up adds below).
    const float w = entry.width / scale, h = entry.height / scale;
    canvas.drawTexture(
        entry.texture.get(), entry.width, entry.height,
        Rect(0, 0, static_cast<float>(entry.width), static_cast<float>(entry.height)),
        state.toWindow, Rect(0, area.height - h, w, h), tint);
}

} // namespace engine
