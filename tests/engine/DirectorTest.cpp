// The director's view: the fit-to-width design size for common phone windows, touches
// from window pixels into design points, and a paused director standing still.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/EventListener.h>
#include <engine/GLView.h>
#include <engine/Node.h>
#include <engine/RepeatForever.h>
#include <engine/RotateBy.h>
#include <engine/Scene.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// A window size in pixels and the design height expected for it once the width is scaled to 960.
// The height follows as height * 960 / width: 1080 x 1920 gives 1920 * 960 / 1080 = 1706.67, and
// 1536 x 2048 gives 1280.
struct WindowCase {
    float width, height;
    float designHeight;
};

class FitToWidth : public testing_support::HeadlessFixture,
                   public ::testing::WithParamInterface<WindowCase> {
protected:
    // Hands the current parameter to the fixture, so each instance of the test runs in its own
    // window.
    Size windowSize() const override { return Size(GetParam().width, GetParam().height); }
};

TEST_P(FitToWidth, DesignWidthFillsTheWindowAndTheHeightFollows) {
    const Size win = director()->getWinSize();
    EXPECT_FLOAT_EQ(win.width, 960);
    // The table holds heights rounded to two decimals, so 1706.67 has to match 1706.666... within
    // a tolerance. The width is 960 in each case and can be compared more strictly.
    EXPECT_NEAR(win.height, GetParam().designHeight, 0.01);
    EXPECT_NEAR(director()->getVisibleSize().height, GetParam().designHeight, 0.01);
    EXPECT_EQ(scene()->getContentSize(), win);
}

INSTANTIATE_TEST_SUITE_P(Windows, FitToWidth,
                         ::testing::Values(WindowCase{1080, 1920, 1706.67f},
                                           WindowCase{720, 1280, 1706.67f},
                                           WindowCase{1080, 2340, 2080},
                                           WindowCase{1536, 2048, 1280},
                                           WindowCase{960, 1704, 1704}),
                         [](const auto& info) {
                             // The sizes are cut to whole numbers because gtest accepts only
                             // letters, digits and underscores in a parameter name; "1080.000000"
                             // would be refused. Names must also differ, so two rows with the same
                             // window size would clash.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

class DirectorTest : public testing_support::HeadlessFixture {};

TEST_F(DirectorTest, WindowTouchesArriveInDesignPoints) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // Window y counts down from the top, design y counts up from the bottom. With the scale 960 /
    // 1080, x = 540 becomes 480 and y = 960 becomes (1920 - 960) * 960 / 1080 = 853.33.
    director()->handleTouchBegan(1, 540, 960); // the middle of a 1080 x 1920 window
    director()->handleTouchEnded(1, 540, 960);
    director()->handleTouchBegan(2, 0, 1920); // bottom-left corner
    director()->handleTouchEnded(2, 0, 1920);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].x, 480, 0.01);
    EXPECT_NEAR(seen[0].y, 853.33, 0.01);
    EXPECT_NEAR(seen[1].x, 0, 0.01);
    EXPECT_NEAR(seen[1].y, 0, 0.01);
}

TEST_F(DirectorTest, APausedDirectorRunsNoTimersButStillDrainsThePool) {
    Node* n = Node::create();
    scene()->addChild(n);
    int ticks = 0;
    // An interval of 0 fires once per frame, so the ten steps after resume() give exactly ten
    // ticks, with none made up for the paused frames.
    n->schedule([&](float) { ++ticks; }, 0, "tick");
    director()->pause();
    step(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    director()->resume();
    step(10);
    EXPECT_EQ(ticks, 10);
}

TEST_F(DirectorTest, EndLeavesTheSceneAndClearsTimersActionsAndListeners) {
    RefPtr<Node> kept = Node::create(); // held past the end by someone else
    scene()->addChild(kept.get());
    int ticks = 0, heard = 0;
    kept->schedule([&](float) { ++ticks; }, 0, "tick");
    // This action never finishes by itself, so a count of 0 after end() can only come from end()
    // stopping it.
    kept->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    // Not bound to a node, so leaving the scene alone would not silence this listener; end() has
    // to remove it.
    director()->getEventDispatcher()->addCustomEventListener("e", [&](EventCustom*) { ++heard; });
    step(1);
    director()->end();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(kept->isScheduled("tick"));
    director()->getEventDispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(heard, 0);
    // The director runs a new scene afterwards as it did the first.
    runScene(Scene::create());
    Node* n = Node::create();
    scene()->addChild(n);
    n->runAction(RotateBy::create(0.1f, 90));
    // A step is 1/30 s, so the 0.1 s turn needs three frames, and five leave room for it to finish
    // at exactly 90.
    step(5);
    EXPECT_EQ(n->getRotation(), 90);
}

TEST_F(DirectorTest, EndDuringAFadeExitsBothScenes) {
    // Both scenes are held here so that they can still be asked for their state after end() has
    // let go of them.
    RefPtr<Scene> first = scene();
    RefPtr<Scene> second = Scene::create();
    director()->replaceScene(TransitionFade::create(1, second.get()));
    // Five frames are about 0.17 s of a 1 s fade, so end() strikes while the transition is still
    // under way.
    step(5);
    ASSERT_TRUE(second->isRunning());
    director()->end();
    EXPECT_FALSE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
}

TEST_F(DirectorTest, TapsAndSwipesArriveAtDesignPoints) {
    Node* n = Node::create();
    scene()->addChild(n);
    std::vector<std::string> seen;
    auto* l = EventListenerTouchOneByOne::create();
    // Writes an entry such as "b100,200": a letter for the phase, then the design point with its
    // fractions cut off.
    auto note = [&seen](const char* what, Touch* t) {
        seen.push_back(std::string(what) + std::to_string(static_cast<int>(t->getLocation().x)) +
                       "," + std::to_string(static_cast<int>(t->getLocation().y)));
    };
    l->onTouchBegan = [&](Touch* t, Event*) {
        note("b", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { note("m", t); };
    l->onTouchEnded = [&](Touch* t, Event*) { note("e", t); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    tap(Vec2(100, 200));
    EXPECT_EQ(seen, (std::vector<std::string>{"b100,200", "e100,200"}));
    seen.clear();
    // Three moves split the way evenly, 100 across and 10 up each time. The end repeats the last
    // move's point, so it adds an entry but no distance.
    swipe(Vec2(0, 0), Vec2(300, 30), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"b0,0", "m100,10", "m200,20", "m300,30", "e300,30"}));
}

} // namespace
