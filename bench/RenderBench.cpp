// Rendering offscreen: a 540 x 960 frame of a busy scene.
#include <benchmark/benchmark.h>

#include <engine/Director.h>
#include <engine/FontLibrary.h>
#include <engine/GLView.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>

#include <vector>

namespace {

using namespace engine;

class Pixels : public Ref {
public:
    std::vector<uint8_t> rgba = std::vector<uint8_t>(64 * 64 * 4, 200);
};

class PicNode : public Node {
public:
    RefPtr<Pixels> pixels;
};

class TextNode : public Node {
public:
    std::string text;
};

void BM_Render(benchmark::State& state) {
    Renderer::addNodeDrawer([](Renderer& r, Canvas& c, Node* n, const DrawState& s) {
        if (auto* p = dynamic_cast<PicNode*>(n)) {
            Pixels* px = p->pixels.get();
            SDL_Texture* t = r.textureFor(px, 64, 64, [px] { return px->rgba.data(); });
            c.drawTexture(t, 64, 64, Rect(0, 0, 64, 64), s.toWindow, Rect(0, 0, 64, 64),
                          s.modulate());
            return true;
        }
        if (auto* t = dynamic_cast<TextNode*>(n)) {
            FontLibrary::TextStyle style;
            style.fontSize = 32;
            r.drawText(c, s, t->text, style, t->getContentSize());
            return true;
        }
        return false;
    });
    auto* view = GLView::create("bench");
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(960, 1706, GLView::kResolutionPolicy::kFixedWidth);
    RefPtr<Scene> scene(Scene::create());
    RefPtr<Pixels> px(new Pixels());
    px->release();
    for (int i = 0; i < 200; ++i) {
        auto* n = createAutoreleased<PicNode>();
        n->pixels = px;
        n->setContentSize(Size(64, 64));
        n->setPosition((i * 97) % 900, (i * 53) % 1650);
        if (i % 10 == 0) // a few turned ones go through the triangle path
            n->setRotation(12.0f * i);
        scene->addChild(n);
    }
    for (int i = 0; i < 20; ++i) {
        auto* t = createAutoreleased<TextNode>();
        t->text = "ことば " + std::to_string(i);
        t->setContentSize(FontLibrary::getInstance()->measure(t->text, 32, 0));
        t->setPosition(40, 80 * i + 20);
        scene->addChild(t);
    }
    OffscreenRenderer out(540, 960);
    for (auto _ : state) {
        out.renderScene(scene.get(), view);
        benchmark::DoNotOptimize(out.readPixel(10, 10));
    }
}
BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond);

} // namespace
