// A picture that keeps its look is drawn from a copy made once at the size, mirroring,
// tint and turn it is shown with. The copy must look like drawing the picture directly.
#include <engine/OffscreenRenderer.h>
#include <engine/Sprite.h>

#include <functional>

#include "RenderFixture.h"

using namespace engine;
using render_test::Picture;

namespace {

struct LookCase {
    const char* name;
    std::function<void(Sprite*)> setUp;
};

void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

const LookCase kLooks[] = {
    {"Shrunk", [](Sprite* s) { s->setScale(0.45f); }},
    {"ShrunkUnevenly", [](Sprite* s) { s->setScale(0.8f, 0.3f); }},
    {"Mirrored", [](Sprite* s) { s->setScale(-0.5f, 0.5f); }},
    {"UpsideDown", [](Sprite* s) { s->setFlippedY(true); }},
    {"TintedAndHalfTransparent",
     [](Sprite* s) {
         s->setScale(0.6f);
         s->setColor(Color3B(255, 138, 128));
         s->setOpacity(128);
     }},
    {"Turned", [](Sprite* s) { s->setRotation(30); }},
    {"TurnedShrunkAndMirrored",
     [](Sprite* s) {
         s->setRotation(-75);
         s->setScale(-0.4f, 0.7f);
     }},
};

class SteadyCopy : public ::testing::TestWithParam<LookCase> {};

TEST_P(SteadyCopy, LooksLikeTheDirectDrawing) {
    OffscreenRenderer out(200, 200);
    GLView* view = render_test::makeView(200, 200, 200);
    RefPtr<Scene> scene(Scene::create());
    // Quarters in four colours: any mirroring or turning mistake moves a colour.
    RefPtr<Texture2D> texture = Picture(120, 80)
                                    .fill(0, 0, 60, 40, Color4B(255, 0, 0, 255))
                                    .fill(60, 0, 120, 40, Color4B(0, 255, 0, 255))
                                    .fill(0, 40, 60, 80, Color4B(0, 0, 255, 255))
                                    .fill(60, 40, 120, 80, Color4B(255, 255, 0, 255))
                                    .texture();
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setPosition(100.3f, 99.6f);
    GetParam().setUp(sprite);
    scene->addChild(sprite);

    out.renderScene(scene.get(), view); // first frame: drawn directly
    std::vector<Color4B> direct;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            direct.push_back(out.readPixel(x, y));
    out.renderScene(scene.get(), view);
    out.renderScene(scene.get(), view); // steady: from the copy
    int differing = 0, covered = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const Color4B a = direct[static_cast<size_t>(y) * 200 + x], b = out.readPixel(x, y);
            covered += a.r + a.g + a.b > 0;
            // Edge pixels may differ by filtering (the direct path samples the nearest
            // texel); a mirrored or misplaced copy differs over whole quarters.
            differing +=
                std::abs(a.r - b.r) > 100 || std::abs(a.g - b.g) > 100 || std::abs(a.b - b.b) > 100;
        }
    EXPECT_GT(covered, 500);
    EXPECT_LT(differing, covered / 12) << differing << " of " << covered << " pixels differ";
    // Moving it does not need a new copy to be right.
    sprite->setPosition(60, 140);
    out.renderScene(scene.get(), view);
    Vec2 centre = view->designToWindow(sprite->convertToWorldSpace(Vec2(60, 40)));
    Color4B mid = out.readPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(mid.r + mid.g + mid.b, 0);
}

TEST(SteadyCopyEdges, ShrinkingDoesNotDarkenAgainstTransparency) {
    OffscreenRenderer out(100, 100);
    GLView* view = render_test::makeView(100, 100, 100);
    RefPtr<Scene> scene(Scene::create());
    render_test::teachFixtureKinds();
    scene->addChild(render_test::Swatch::create(100, 100, Color3B(255, 255, 255)));
    // Columns of opaque red and fully transparent black, shrunk to half: each pixel is half
    // covered by red. Averaging colours without their alpha would give a dark red.
    Picture stripes(80, 80);
    for (int x = 0; x < 80; x += 2)
        stripes.fill(x, 0, x + 1, 80, Color4B(255, 0, 0, 255));
    RefPtr<Texture2D> texture = stripes.texture();
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setScale(0.5f);
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    for (int i = 0; i < 3; ++i)
        out.renderScene(scene.get(), view);
    EXPECT_TRUE(render_test::colorNear(out.readPixel(50, 50), 255, 128, 128, 6));
}

INSTANTIATE_TEST_SUITE_P(Looks, SteadyCopy, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
