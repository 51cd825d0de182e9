// A picture that keeps its look is drawn from a copy made once at the size, mirroring,
// tint and turn it is shown with. The copy must look like drawing the picture directly.
#include <engine/OffscreenRenderer.h>
#include <engine/RenderTarget.h>
#include <engine/Renderer.h>
#include <engine/Sprite.h>

#include <algorithm>
#include <functional>

#include "../../engine/render/src/PictureScaler.h"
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

// A large picture's copy is made a band of rows per frame; the bands must give the very
// pixels of the whole shrink, whatever the band boundaries.
TEST(PictureScalerBands, GiveThePixelsOfTheWholeShrink) {
    struct Case {
        int w, h, outW, outH, band;
    };
    const Case cases[] = {{97, 61, 40, 23, 1}, {97, 61, 40, 23, 7}, {960, 171, 540, 96, 13},
                          {50, 50, 50, 50, 3}, {31, 200, 5, 9, 4},  {64, 64, 1, 1, 1}};
    for (const Case& c : cases) {
        // A picture with a part inside it, of varying colour and alpha.
        const int stride = c.w + 6, rows = c.h + 4;
        std::vector<uint8_t> rgba(static_cast<size_t>(stride) * rows * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        const std::vector<uint8_t> whole =
            PictureScaler::shrink(rgba.data(), stride, 3, 2, c.w, c.h, c.outW, c.outH);
        std::vector<uint8_t> banded(whole.size(), 0);
        for (int r = 0; r < c.outH; r += c.band)
            PictureScaler::shrinkRows(rgba.data(), stride, 3, 2, c.w, c.h, c.outW, c.outH, r,
                                      r + c.band, banded.data());
        EXPECT_EQ(banded, whole) << c.w << "x" << c.h << " -> " << c.outW << "x" << c.outH
                                 << " in bands of " << c.band;
        // With a scratch kept by the caller: the same pixels, and once it has grown to the
        // largest band, every band reuses it.
        std::vector<float> scratch;
        std::vector<uint8_t> reused(whole.size(), 0);
        const float* kept = nullptr;
        for (int pass = 0; pass < 2; ++pass)
            for (int r = 0; r < c.outH; r += c.band) {
                PictureScaler::shrinkRows(rgba.data(), stride, 3, 2, c.w, c.h, c.outW, c.outH, r,
                                          r + c.band, reused.data(), &scratch);
                if (pass == 1 && kept == nullptr)
                    kept = scratch.data();
                if (pass == 1) {
                    EXPECT_EQ(scratch.data(), kept) << c.w << "x" << c.h << " band at " << r;
                }
            }
        EXPECT_EQ(reused, whole) << c.w << "x" << c.h << " with a scratch";
    }
}

// A turned copy is shrunk and then turned a band of rows per frame; the turned bands must
// give the very pixels of the whole turn.
TEST(PictureScalerBands, GiveThePixelsOfTheWholeTurn) {
    struct Case {
        int w, h;
        float duX, duY, dvX, dvY;
        int outW, outH, band;
    };
    const Case cases[] = {{40, 30, 34.6f, 20.0f, -15.0f, 26.0f, 52, 48, 1},
                          {40, 30, 34.6f, 20.0f, -15.0f, 26.0f, 52, 48, 11},
                          {97, 61, -60.0f, 10.0f, 8.0f, 55.0f, 72, 70, 5},
                          {8, 8, 8.0f, 0.0f, 0.0f, 8.0f, 10, 10, 3}};
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        // The parallelogram's corner where the box leaves room for the negative edges.
        const float ox = c.duX < 0 ? -c.duX + 1 : (c.dvX < 0 ? -c.dvX + 1 : 1);
        const float oy = c.duY < 0 ? -c.duY + 1 : 1;
        const std::vector<uint8_t> whole = PictureScaler::transform(
            rgba.data(), c.w, c.h, ox, oy, c.duX, c.duY, c.dvX, c.dvY, c.outW, c.outH);
        std::vector<uint8_t> banded(whole.size(), 0);
        for (int r = 0; r < c.outH; r += c.band)
            PictureScaler::transformRows(rgba.data(), c.w, c.h, ox, oy, c.duX, c.duY, c.dvX, c.dvY,
                                         c.outW, c.outH, r, r + c.band, banded.data());
        EXPECT_EQ(banded, whole) << c.w << "x" << c.h << " in bands of " << c.band;
        EXPECT_NE(std::count(whole.begin(), whole.end(), 0), static_cast<long>(whole.size()))
            << "the case turns nothing into view";
    }
}

// A full-screen picture shown shrunk (or shrunk and turned) is drawn directly while its
// copy is made over the next frames, then from the copy, which looks like the direct
// drawing.
TEST(SteadyCopyEdges, LargePictureEndsDrawnFromItsCopy) {
    for (float rotation : {0.0f, 30.0f}) {
        SCOPED_TRACE(rotation);
        OffscreenRenderer out(200, 200);
        GLView* view = render_test::makeView(200, 200, 200);
        RefPtr<Scene> scene(Scene::create());
        RefPtr<Texture2D> texture = Picture(1200, 1200)
                                        .fill(0, 0, 600, 600, Color4B(255, 0, 0, 255))
                                        .fill(600, 0, 1200, 600, Color4B(0, 255, 0, 255))
                                        .fill(0, 600, 600, 1200, Color4B(0, 0, 255, 255))
                                        .fill(600, 600, 1200, 1200, Color4B(255, 255, 0, 255))
                                        .texture();
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setScale(150.0f / 1200);
        sprite->setRotation(rotation);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        std::vector<Color4B> first;
        for (int frame = 0; frame < 12; ++frame) {
            out.renderScene(scene.get(), view);
            std::vector<Color4B> now = {out.readPixel(75, 75), out.readPixel(125, 75),
                                        out.readPixel(75, 125), out.readPixel(125, 125)};
            if (frame == 0)
                first = now;
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_TRUE(render_test::colorNear(now[i], first[i].r, first[i].g, first[i].b, 8))
                    << "frame " << frame << " point " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SteadyCopy, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Where it is drawn: into a software renderer's surface, its pixels at hand (as headless
// runs draw), or only through the renderer (as into a window).
struct Output {
    RenderTarget target;
    Renderer renderer;
    Output(int size, bool pixelsAtHand)
        : target(size, size),
          renderer(target.getSdlRenderer(), pixelsAtHand ? target.getSdlSurface() : nullptr) {}
};

// A picture shown shrunk is drawn directly only until its copy is made: from its pixels
// where the output's pixels are at hand, with no texture of its full size; else from its
// full-size texture, dropped a few frames after the copy is made. One shown as it is keeps
// its texture.
TEST(SteadyCopyEdges, FullSizeTextureGoesOnceTheCopyIsMade) {
    struct Case {
        const char* name;
        bool pixelsAtHand;
        float scale;
        size_t heldFirst, heldAtEnd;
    };
    const Case cases[] = {{"shrunk, into pixels", true, 150.0f / 1200, 0, 0},
                          {"shrunk, through the renderer", false, 150.0f / 1200, 1, 0},
                          {"as it is, into pixels", true, 1.0f, 1, 1},
                          {"as it is, through the renderer", false, 1.0f, 1, 1}};
    for (const Case& c : cases) {
        Output out(200, c.pixelsAtHand);
        GLView* view = render_test::makeView(200, 200, 200);
        RefPtr<Scene> scene(Scene::create());
        RefPtr<Texture2D> texture =
            Picture(1200, 1200).fill(0, 0, 1200, 1200, Color4B(0, 0, 255, 255)).texture();
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setScale(c.scale);
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        out.renderer.drawScene(scene.get(), view);
        EXPECT_EQ(out.renderer.getPictureTextureCount(), c.heldFirst) << c.name;
        EXPECT_TRUE(render_test::colorNear(out.target.readPixel(100, 100), 0, 0, 255, 8)) << c.name;
        // The copy of 1.44 million pixels takes several frames; then a few more pass.
        for (int frame = 0; frame < 20; ++frame)
            out.renderer.drawScene(scene.get(), view);
        EXPECT_EQ(out.renderer.getPictureTextureCount(), c.heldAtEnd) << c.name;
        EXPECT_TRUE(render_test::colorNear(out.target.readPixel(100, 100), 0, 0, 255, 8)) << c.name;
    }
}

// A picture whose look changes every frame (a popup scaling in) is drawn directly: from its
// pixels where they are at hand, else from one texture, kept for as long as the look
// changes and dropped once it has settled.
TEST(SteadyCopyEdges, ChangingLookKeepsItsTextureWhileItChanges) {
    for (const bool pixelsAtHand : {true, false}) {
        Output out(200, pixelsAtHand);
        GLView* view = render_test::makeView(200, 200, 200);
        RefPtr<Scene> scene(Scene::create());
        RefPtr<Texture2D> texture =
            Picture(400, 400).fill(0, 0, 400, 400, Color4B(255, 0, 0, 255)).texture();
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setPosition(100, 100);
        scene->addChild(sprite);
        for (int frame = 0; frame < 40; ++frame) {
            sprite->setScale(0.1f + 0.01f * frame);
            sprite->setRotation(frame % 2 ? 0.0f : 3.0f * frame);
            out.renderer.drawScene(scene.get(), view);
            EXPECT_EQ(out.renderer.getPictureTextureCount(), pixelsAtHand ? 0u : 1u)
                << "frame " << frame;
            EXPECT_TRUE(render_test::colorNear(out.target.readPixel(100, 100), 255, 0, 0, 8))
                << "frame " << frame;
        }
        for (int frame = 0; frame < 10; ++frame)
            out.renderer.drawScene(scene.get(), view);
        EXPECT_EQ(out.renderer.getPictureTextureCount(), 0u);
        EXPECT_TRUE(render_test::colorNear(out.target.readPixel(100, 100), 255, 0, 0, 8));
    }
}

} // namespace
