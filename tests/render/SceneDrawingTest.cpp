// The traversal: where nodes land in window pixels and how their looks combine.
#include <engine/Director.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Scene.h>

#include <functional>
#include <vector>

#include "RenderFixture.h"

using namespace engine;
using render_test::Swatch;

namespace {

// Builds small scenes of flat coloured nodes, draws each offscreen and reads single pixels back to
// check placement, blending, order and clipping. A table pairs each scene builder with the pixels
// it must give, and one parameterised test runs every entry; the separate tests after it cover
// view scaling and frames drawn by the director's main loop. The director is shared, so each test
// sets its own view first, and those that run a scene end it again.
const Color3B kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0), kWhite(255, 255, 255);

// Rows count downwards here while the builders' positions count upwards: in the 200-high window a
// node at height 150 is probed at row 50.
struct Probe {
    int x, y; // window pixels, origin top-left
    int r, g, b;
};

struct DrawCase {
    const char* name;
    std::function<void(Scene*)> build;
    std::vector<Probe> probes;
};

// A 200 x 200 window showing 200 x 200 design points: window (x, y) is design (x, 200 - y).
const DrawCase kCases[] = {
    {"SpriteAtItsAnchoredPosition",
     [](Scene* s) {
         auto* n = Swatch::create(40, 20, kRed);
         n->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
         // Centred here, the 40 x 20 box covers 80..120 across and rows 40..60. Two probes sit
         // just inside opposite corners, the black ones 2 pixels outside the edges.
         n->setPosition(100, 150);
         s->addChild(n);
     },
     {{100, 50, 255, 0, 0},
      {81, 41, 255, 0, 0},
      {119, 59, 255, 0, 0},
      {78, 50, 0, 0, 0},
      {100, 38, 0, 0, 0},
      {100, 62, 0, 0, 0}}},
    {"RotatedChildTurnsClockwise",
     [](Scene* s) {
         auto* parent = Node::create();
         parent->setPosition(100, 100);
         s->addChild(parent);
         auto* arm = Swatch::create(80, 10, kGreen);
         // Anchored at the middle of its left end, the arm turns about the parent's position and
         // hangs from row 100 to 180. The black probes are where it would lie unturned, (140,
         // 100), or turned the other way, (100, 60).
         arm->setAnchorPoint(Vec2(0, 0.5f));
         arm->setRotation(90); // +x turns to -y (down the screen)
         parent->addChild(arm);
     },
     {{100, 140, 0, 255, 0}, {100, 175, 0, 255, 0}, {140, 100, 0, 0, 0}, {100, 60, 0, 0, 0}}},
    {"HalfTransparentPanelBlendsOverWhatIsBehind",
     [](Scene* s) {
         auto* back = Swatch::create(200, 200, kWhite);
         s->addChild(back);
         auto* panel = Swatch::create(100, 100, Color3B(0, 0, 0));
         panel->setOpacity(128);
         s->addChild(panel);
     },
     {{50, 150, 127, 127, 127}, {150, 50, 255, 255, 255}}},
    {"OpacityCascadesMultiplicatively",
     [](Scene* s) {
         auto* parent = Swatch::create(200, 200, Color3B(0, 0, 0));
         parent->setOpacity(128);
         s->addChild(parent);
         auto* child = Swatch::create(100, 100, kWhite);
         child->setOpacity(128);
         parent->addChild(child);
     },
     // The child: white at 128 * 128 / 255 = 64 over the parent's own 50% black on black.
     {{50, 150, 64, 64, 64}, {150, 50, 0, 0, 0}}},
    {"NegativeScaleMirrors",
     [](Scene* s) {
         auto* holder = Node::create();
         holder->setContentSize(Size(100, 50));
         // Mirroring happens about the anchor. With the middle as anchor the box stays at 50..150
         // and only its halves swap; anchored at the lower-left corner it would swing over to
         // 0..100.
         holder->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
         holder->setPosition(100, 100);
         holder->setScaleX(-1);
         s->addChild(holder);
         holder->addChild(Swatch::create(50, 50, kRed));
         auto* right = Swatch::create(50, 50, kBlue);
         right->setPosition(50, 0);
         holder->addChild(right);
     },
     // Red was on the left; mirrored it is on the right.
     {{125, 100, 255, 0, 0}, {75, 100, 0, 0, 255}}},
    {"ZOrderThenOrderOfAddition",
     [](Scene* s) {
         auto* front = Swatch::create(100, 100, kRed);
         s->addChild(front, 2);
         auto* behind = Swatch::create(100, 100, kBlue);
         s->addChild(behind, 1); // added later, drawn first
         auto* later = Swatch::create(50, 50, kGreen);
         s->addChild(later, 2); // same z as red, added after it: on top
     },
     {{25, 175, 0, 255, 0}, {75, 125, 255, 0, 0}, {75, 175, 255, 0, 0}}},
    {"NegativeZChildrenGoBehindTheirParent",
     [](Scene* s) {
         auto* parent = Swatch::create(100, 100, kRed);
         s->addChild(parent);
         auto* under = Swatch::create(150, 150, kBlue);
         parent->addChild(under, -1);
         auto* over = Swatch::create(20, 20, kGreen);
         parent->addChild(over, 0);
     },
     {{50, 150, 255, 0, 0}, {125, 75, 0, 0, 255}, {10, 190, 0, 255, 0}}},
    {"InvisibleNodeHidesItsSubtree",
     [](Scene* s) {
         auto* parent = Swatch::create(100, 100, kRed);
         parent->setVisible(false);
         s->addChild(parent);
         parent->addChild(Swatch::create(50, 50, kBlue));
     },
     {{25, 175, 0, 0, 0}, {75, 125, 0, 0, 0}}},
    {"ClippingBoxCutsItsChildrenToItsBounds",
     [](Scene* s) {
         auto* box = render_test::ClipBox::create(50, 50);
         box->setPosition(50, 50);
         s->addChild(box);
         auto* content = Swatch::create(150, 150, kGreen);
         // The content spans 25..175 and overflows the box's 50..100 on all four sides. The first
         // three black probes lie on the content but left of, below and above the box.
         content->setPosition(-25, -25);
         box->addChild(content);
         auto* outside = Swatch::create(20, 20, kRed); // after the box: not clipped
         outside->setPosition(160, 160);
         s->addChild(outside);
     },
     {{75, 125, 0, 255, 0},
      {52, 148, 0, 255, 0},
      {40, 125, 0, 0, 0},
      {75, 160, 0, 0, 0},
      {75, 40, 0, 0, 0},
      {170, 30, 255, 0, 0}}},
    {"NestedClipsIntersect",
     [](Scene* s) {
         auto* outer = render_test::ClipBox::create(100, 100);
         s->addChild(outer);
         auto* inner = render_test::ClipBox::create(100, 100);
         // The two boxes overlap in 50..100. Both black probes lie inside the inner box but
         // outside the outer one, so they would turn blue if the inner clip replaced the outer
         // instead of narrowing it.
         inner->setPosition(50, 50);
         outer->addChild(inner);
         inner->addChild(Swatch::create(200, 200, kBlue));
     },
     {{75, 125, 0, 0, 255}, {125, 125, 0, 0, 0}, {75, 75, 0, 0, 0}}},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneDrawing : public ::testing::TestWithParam<DrawCase> {};

// An output that could not be made stops the case before drawing, while the probes use EXPECT so
// that one wrong pixel does not hide the others.
TEST_P(SceneDrawing, PixelsLandWhereTheSceneSays) {
    render_test::teachFixtureKinds();
    GLView* view = render_test::makeView(200, 200, 200);
    Scene* scene = Scene::create();
    GetParam().build(scene);
    OffscreenRenderer out(200, 200);
    ASSERT_TRUE(out.isValid());
    out.renderScene(scene, view);
    for (const Probe& p : GetParam().probes)
        EXPECT_TRUE(render_test::colorNear(out.readPixel(p.x, p.y), p.r, p.g, p.b))
            << "at (" << p.x << ", " << p.y << ")";
}

// The case name becomes part of the test's name, so it must be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SceneDrawing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneDrawingView, DesignResolutionIsScaledToTheWindow) {
    render_test::teachFixtureKinds();
    // 540 x 960 pixels for a 960-point-wide design: 0.5625 pixels per point.
    GLView* view = render_test::makeView(540, 960, 960);
    Scene* scene = Scene::create();
    auto* n = Swatch::create(200, 100, kRed);
    // At 0.5625 the node covers 427.5..540 across and rows 903.75..960. The probes at 430 and 905
    // are just inside those edges, 420 and 895 just outside.
    n->setPosition(760, 0); // the bottom-right corner of the design
    scene->addChild(n);
    OffscreenRenderer out(540, 960);
    out.renderScene(scene, view);
    EXPECT_TRUE(render_test::colorNear(out.readPixel(539, 959), 255, 0, 0));
    EXPECT_TRUE(render_test::colorNear(out.readPixel(430, 905), 255, 0, 0));
    EXPECT_TRUE(render_test::colorNear(out.readPixel(420, 959), 0, 0, 0));
    EXPECT_TRUE(render_test::colorNear(out.readPixel(539, 895), 0, 0, 0));

    // The same frame drawn at half the size lands at half the pixels.
    OffscreenRenderer half(270, 480);
    // The view still says 540 x 960, so the further halving has to come from the output's size.
    // The node's left edge moves to 213.75, between the probes at 205 and 269.
    half.renderScene(scene, view);
    EXPECT_TRUE(render_test::colorNear(half.readPixel(269, 479), 255, 0, 0));
    EXPECT_TRUE(render_test::colorNear(half.readPixel(205, 479), 0, 0, 0));
}

TEST(SceneDrawingView, FadeTransitionDrawsTheShownSceneUnderTheFadeColour) {
    render_test::teachFixtureKinds();
    render_test::makeView(100, 100, 100);
    Director* director = Director::getInstance();
    Scene* first = Scene::create();
    first->addChild(Swatch::create(100, 100, kRed));
    Scene* second = Scene::create();
    second->addChild(Swatch::create(100, 100, kBlue));
    director->runWithScene(first);
    director->replaceScene(TransitionFade::create(1.0f, second, kWhite));
    OffscreenRenderer out(100, 100);
    out.getRenderer().attach(director);

    // Steps of 0.05 s make the one-second fade last about 20 frames. The bound of 40 stops a fade
    // that never ends, and the check after the loop then fails.
    for (int frame = 0; frame < 40; ++frame) {
        director->mainLoop(0.05f);
        auto* fade = dynamic_cast<TransitionFade*>(director->getRunningScene());
        if (!fade)
            break;
        const int a = fade->getFadeOpacity();
        const Color3B under = fade->getSceneToDraw() == first ? kRed : kBlue;
        // The fade colour blended over the scene: at opacity 128, white over red gives a green
        // channel of (0 * 127 + 255 * 128) / 255 = 128.
        auto mix = [a](int c, int f) { return (c * (255 - a) + f * a) / 255; };
        ASSERT_TRUE(render_test::colorNear(out.readPixel(50, 50), mix(under.r, 255),
                                           mix(under.g, 255), mix(under.b, 255)))
            << "frame " << frame << " fade " << a;
    }
    EXPECT_EQ(director->getRunningScene(), second);
    // The loop leaves without checking its last frame, so one more is drawn to see the new scene
    // alone.
    director->mainLoop(0.05f);
    EXPECT_TRUE(render_test::colorNear(out.readPixel(50, 50), 0, 0, 255));
    director->setFrameRenderer(nullptr);
    director->end();
}

TEST(SceneDrawingView, ARendererThatIsGoneLeavesTheDirectorRunning) {
    render_test::makeView(100, 100, 100);
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    // Counted from here because the director is a singleton and may already have run frames for
    // other tests.
    const unsigned long frames = director->getTotalFrames();
    {
        OffscreenRenderer out(100, 100);
        out.getRenderer().attach(director);
        director->mainLoop(0.05f);
    }
    director->mainLoop(0.05f); // the hook outlived its renderer
    EXPECT_EQ(director->getTotalFrames(), frames + 2);
    director->end();
}

} // namespace
