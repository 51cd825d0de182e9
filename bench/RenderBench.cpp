// Rendering offscreen: a 540 x 960 frame (the desktop window) of a busy scene.
#include <benchmark/benchmark.h>

#include <engine/GLView.h>
#include <engine/Image.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/OffscreenRenderer.h>
#include <engine/RenderTarget.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Texture2D.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A texture of w x h straight-alpha RGBA pixels.
RefPtr<Texture2D> textureOf(const std::vector<uint8_t>& rgba, int w, int h) {
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), w, h);
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    texture->initWithImage(image.get());
    return texture;
}

// A round picture of `size` pixels, like the room's listeners.
RefPtr<Texture2D> roundPicture(int size, const Color4B& color) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = color.r, p[1] = color.g, p[2] = color.b;
            p[3] = static_cast<uint8_t>(255 * std::fmin(1.0f, std::fmax(0.0f, c - d)));
        }
    return textureOf(rgba, size, size);
}

// 200 sprites (every tenth one turned, every seventh mirrored, some half transparent) and
// 20 Japanese labels over a full-screen background.
void BM_Render(benchmark::State& state) {
    OffscreenRenderer out(540, 960); // first: labels measure with its font
    RefPtr<GLView> view(GLView::create("bench"));
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(960, 1706, GLView::kResolutionPolicy::kFixedWidth);

    RefPtr<Scene> scene(Scene::create());
    // A room picture at the design size, as the game's backgrounds are.
    std::vector<uint8_t> room(static_cast<size_t>(960) * 1706 * 4);
    for (size_t i = 0; i < room.size(); i += 4) {
        const bool floor = i / 4 / 960 > 1100;
        room[i] = 255, room[i + 1] = floor ? 216 : 244, room[i + 2] = floor ? 184 : 230;
        room[i + 3] = 255;
    }
    RefPtr<Texture2D> wall = textureOf(room, 960, 1706);
    Sprite* bg = Sprite::createWithTexture(wall.get());
    bg->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scene->addChild(bg);
    const RefPtr<Texture2D> pictures[] = {roundPicture(120, Color4B(184, 230, 208, 255)),
                                          roundPicture(120, Color4B(255, 138, 128, 255)),
                                          roundPicture(96, Color4B(242, 193, 78, 255))};
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(pictures[i % 3].get());
        s->setPosition(static_cast<float>((i * 97) % 900 + 30),
                       static_cast<float>((i * 53) % 1650 + 30));
        if (i % 10 == 0)
            s->setRotation(12.0f * i); // drawn as triangles
        if (i % 7 == 0)
            s->setFlippedX(true);
        if (i % 5 == 0)
            s->setOpacity(128);
        scene->addChild(s);
    }
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithTTF("ことばのへや " + std::to_string(i), "", 32);
        label->setTextColor(Color4B(58, 58, 92, 255));
        label->setPosition(300, 80.0f * i + 40);
        scene->addChild(label);
    }
    for (auto _ : state) {
        out.renderScene(scene.get(), view.get());
        benchmark::DoNotOptimize(out.readPixel(10, 10));
    }
    state.counters["quads"] = out.getRenderer().getLastQuadCount();
}
BENCHMARK(BM_Render)->Unit(benchmark::kMillisecond);

// A picture of w x h pixels of soft light: rays of varying alpha.
RefPtr<Texture2D> lightPicture(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float angle = std::atan2(y - h / 2.0f, x - w / 2.0f);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = 255, p[1] = 240, p[2] = 180;
            p[3] = static_cast<uint8_t>(120 + 100 * std::sin(angle * 12));
        }
    return textureOf(rgba, w, h);
}

// A frame whose looks change every frame, as in a release story: over a steady
// background, a light of 800 x 800 turning, a card of 800 x 1200 bouncing in and a dimming
// fill over the whole window. Arg 1: into the output's pixels, as headless runs draw; 0:
// only through the software renderer, as into a window without a GPU.
void BM_RenderAnimating(benchmark::State& state) {
    RenderTarget target(540, 960);
    Renderer renderer(target.getSdlRenderer(), state.range(0) ? target.getSdlSurface() : nullptr);
    RefPtr<GLView> view(GLView::create("bench"));
    view->setFrameSize(540, 960);
    view->setDesignResolutionSize(960, 1706, GLView::kResolutionPolicy::kFixedWidth);
    RefPtr<Scene> scene(Scene::create());
    const RefPtr<Texture2D> wall = roundPicture(960, Color4B(255, 244, 230, 255));
    Sprite* bg = Sprite::createWithTexture(wall.get());
    bg->setPosition(480, 853);
    bg->setScale(1.8f);
    scene->addChild(bg);
    const RefPtr<Texture2D> light = lightPicture(800, 800), card = lightPicture(800, 1200);
    Sprite* rays = Sprite::createWithTexture(light.get());
    rays->setPosition(480, 853);
    rays->setScale(1.2f);
    rays->setOpacity(220);
    scene->addChild(rays);
    Sprite* front = Sprite::createWithTexture(card.get());
    front->setPosition(480, 853);
    scene->addChild(front);
    ui::Layout* dim = ui::Layout::create();
    dim->setContentSize(Size(960, 1706));
    dim->setBackGroundColorType(ui::Layout::kBackGroundColorType::kSolid);
    dim->setBackGroundColor(Color3B(40, 40, 80));
    dim->setBackGroundColorOpacity(120);
    scene->addChild(dim);
    int frame = 0;
    for (auto _ : state) {
        rays->setRotation(1.5f * frame);
        front->setScale(0.85f + 0.15f * std::sin(frame * 0.3f));
        renderer.drawScene(scene.get(), view.get());
        benchmark::DoNotOptimize(target.readPixel(10, 10));
        ++frame;
    }
}
BENCHMARK(BM_RenderAnimating)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
