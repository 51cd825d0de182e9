// Rendering offscreen: a 540 x 960 frame of a busy scene.
#include <benchmark/benchmark.h>

#include <engine/Director.h>
#include <engine/GLView.h>
#include <engine/Image.h>
#include <engine/Label.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>
#include <engine/Texture2D.h>

#include <vector>

namespace {

using namespace engine;

class PicNode : public Node {
public:
    RefPtr<Texture2D> texture;
};

void BM_Render(benchmark::State& state) {
    Renderer::addNodeDrawer([](Renderer& r, Canvas& c, Node* n, const DrawState& s) {
        if (auto* p = dynamic_cast<PicNode*>(n)) {
            SDL_Texture* t = r.textureFor(p->texture.get());
            c.drawTexture(t, 64, 64, Rect(0, 0, 64, 64), s.toWindow, Rect(0, 0, 64, 64),
                          s.modulate());
            return true;
        }
        return false;
    });
    OffscreenRenderer out(540, 960); // first: labels measure with its font
    auto* view = GLView::create("bench");
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(960, 1706, GLView::kResolutionPolicy::kFixedWidth);
    RefPtr<Scene> scene(Scene::create());
    std::vector<uint8_t> rgba(64 * 64 * 4, 200);
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), 64, 64);
    RefPtr<Texture2D> px(new Texture2D());
    px->release();
    px->initWithImage(image.get());
    for (int i = 0; i < 200; ++i) {
        auto* n = createAutoreleased<PicNode>();
        n->texture = px;
        n->setContentSize(Size(64, 64));
        n->setPosition((i * 97) % 900, (i * 53) % 1650);
        if (i % 10 == 0) // a few turned ones go through the triangle path
            n->setRotation(12.0f * i);
        scene->addChild(n);
    }
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithTTF("ことばのへや " + std::to_string(i), "", 32);
        label->setTextColor(Color4B(58, 58, 92, 255));
        label->setPosition(300, 80 * i + 40);
        scene->addChild(label);
    }
    for (auto _ : state) {
        out.renderScene(scene.get(), view);
        benchmark::DoNotOptimize(out.readPixel(10, 10));
    }
}
BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond);

} // namespace
