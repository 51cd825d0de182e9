// Rendering offscreen: a 540 x 960 frame (the desktop window) of a busy scene.
#include <benchmark/benchmark.h>

#include <engine/GLView.h>
#include <engine/Image.h>
#include <engine/Label.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Texture2D.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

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
    RefPtr<Image> image(new Image());
    image->release();
    image->initWithRawData(rgba.data(), size, size);
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    texture->initWithImage(image.get());
    return texture;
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
    RefPtr<Image> roomImage(new Image());
    roomImage->release();
    roomImage->initWithRawData(room.data(), 960, 1706);
    RefPtr<Texture2D> wall(new Texture2D());
    wall->release();
    wall->initWithImage(roomImage.get());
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

} // namespace
