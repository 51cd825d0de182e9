// Timelines: last-frame callbacks once per play and at every turn of a loop, time speed,
// keyframes with their eases, found on the node by tag, and never finishing on their own.
#include <engine/FileUtils.h>
#include <engine/LayoutLoader.h>
#include <engine/Node.h>
#include <engine/Timeline.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// 60 frames per second on a 30 frames per second director: two timeline frames a step.
const char* kPopup = R"({"format": "moravi-layout", "version": 1,
  "root": {"type": "Node", "name": "root", "tag": 42, "children": [
     {"type": "Node", "name": "window"}, {"type": "Node", "name": "light"}]},
  "timeline": {"fps": 60, "duration": 90,
    "animations": [{"name": "popup_in", "start": 0, "end": 30},
                   {"name": "loop", "start": 40, "end": 60},
                   {"name": "popup_out", "start": 70, "end": 90}],
    "tracks": [
      {"node": "window", "property": "position", "keys": [
         {"frame": 0, "value": [0, 0]}, {"frame": 30, "value": [300, 600]}]},
      {"node": "window", "property": "scale", "keys": [
         {"frame": 0, "value": [0, 0], "ease": "out"}, {"frame": 30, "value": 1}]},
      {"node": "window", "property": "opacity", "keys": [
         {"frame": 10, "value": 0, "ease": "step"}, {"frame": 20, "value": 255}]},
      {"node": "light", "property": "visible", "keys": [
         {"frame": 0, "value": false}, {"frame": 40, "value": true}, {"frame": 70, "value": false}]},
      {"node": "light", "property": "color", "keys": [
         {"frame": 40, "value": [0, 0, 0], "ease": "in"}, {"frame": 60, "value": [200, 100, 50]}]},
      {"node": "root", "property": "rotation", "keys": [
         {"frame": 70, "value": 0, "ease": "inout"}, {"frame": 90, "value": 180}]}
    ]}})";

// Plays a popup layout's timeline and checks where the playhead stands, which values reach the
// nodes and when the callbacks fire. The node tree and the timeline are created separately from
// one file and joined by runAction; after that nothing moves until a play or goto call. A step
// advances the timeline two frames at normal speed, so expected step counts are half the frame
// counts. Jumping to a frame applies its values at once, which lets the easing tests do without
// steps.
class TimelineTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
        tempDir().write("popup.csb", kPopup);
        // Each test writes the same file name, so a layout parsed for an earlier test must not be
        // reused.
        LayoutLoader::purgeCache();
        root = LayoutLoader::createNode("popup.csb");
        ASSERT_NE(root, nullptr);
        scene()->addChild(root);
        timeline = LayoutLoader::createTimeline("popup.csb");
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
        window = root->getChildByName("window");
        light = root->getChildByName("light");
    }
    // These pointers do not own anything: the nodes live as long as the scene keeps the root, and
    // a test that removes it must not touch them afterwards.
    Node* root = nullptr;
    Timeline* timeline = nullptr;
    Node* window = nullptr;
    Node* light = nullptr;
};

TEST_F(TimelineTest, IsFoundOnTheRootByItsTagAndNeverFinishes) {
    EXPECT_EQ(timeline->getTag(), 42);
    EXPECT_EQ(root->getActionByTag(root->getTag()), timeline);
    EXPECT_FALSE(timeline->isPlaying()) << "a timeline waits to be told what to play";
    timeline->play("popup_in", false);
    // A hundred steps are 200 frames, far past the end at 30. The playhead stops there but the
    // action stays on the node, so it can be found by tag and played again.
    step(100);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(root->getActionByTag(42), timeline);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, LastFrameCallbackFiresOncePerPlayOnTheEndFrame) {
    std::vector<int> firedAt;
    int frame = 0;
    // The step counter is captured by reference, so the list records in which step each call came.
    timeline->setLastFrameCallFunc([&] { firedAt.push_back(frame); });
    timeline->play("popup_in", false);
    for (frame = 1; frame <= 60; ++frame)
        step(1);
    EXPECT_EQ(firedAt, std::vector<int>{15}); // 30 frames of 60 = 15 steps of 30
    // A new play arms the callback again; the steps after the end in the first round added no
    // second call.
    timeline->play("popup_in", false);
    for (frame = 1; frame <= 60; ++frame)
        step(1);
    EXPECT_EQ(firedAt, (std::vector<int>{15, 15}));
}

TEST_F(TimelineTest, LastFrameCallbackFiresAtEveryTurnOfALoop) {
    std::vector<int> firedAt;
    int frame = 0;
    timeline->setLastFrameCallFunc([&] { firedAt.push_back(frame); });
    timeline->play("loop", true); // 20 frames: 10 steps a turn
    for (frame = 1; frame <= 1000; ++frame)
        step(1);
    ASSERT_EQ(firedAt.size(), 100u);
    // Exact multiples of 10 up to step 1000 show that rounding in the step time does not build up
    // into a late or early turn.
    for (size_t i = 0; i < firedAt.size(); ++i)
        ASSERT_EQ(firedAt[i], static_cast<int>(10 * (i + 1)));
    EXPECT_TRUE(timeline->isPlaying());
    timeline->clearLastFrameCallFunc();
    // Long enough for two more turns, which would have shown in the count.
    step(20);
    EXPECT_EQ(firedAt.size(), 100u);
}

struct SpeedCase {
    float speed;
    int expectedStep;
};

class TimelineSpeed : public TimelineTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(TimelineSpeed, ScalesTheTimeToTheLastFrame) {
    int frame = 0, firedAt = -1;
    timeline->setTimeSpeed(GetParam().speed);
    timeline->setLastFrameCallFunc([&] { firedAt = frame; });
    timeline->play("popup_in", false);
    // The limit of 200 steps lets a callback that never comes fail as -1 instead of looping
    // forever.
    for (frame = 1; frame <= 200 && firedAt < 0; ++frame)
        step(1);
    EXPECT_EQ(firedAt, GetParam().expectedStep);
}

// The end is 30 frames away and a step covers 2 frames times the speed: 15 steps at 1, 30 at a
// half, 60 at a quarter. At double speed 7.5 steps are needed, so the eighth reaches it.
INSTANTIATE_TEST_SUITE_P(Speeds, TimelineSpeed,
                         ::testing::Values(SpeedCase{1.0f, 15}, SpeedCase{0.5f, 30},
                                           SpeedCase{0.25f, 60}, SpeedCase{2.0f, 8}),
                         [](const auto& info) {
                             // The speed is written in percent, 0.25 as Speed25, because gtest
                             // names may not contain a dot.
                             return "Speed" +
                                    std::to_string(static_cast<int>(info.param.speed * 100));
                         });

TEST_F(TimelineTest, KeyframesInterpolateWithTheEaseOfTheEarlierKey) {
    timeline->gotoFrameAndPause(15);
    // Frame 15 is halfway between the keys at 0 and 30, and without an ease the value is halfway
    // too.
    EXPECT_EQ(window->getPosition(), Vec2(150, 300));
    EXPECT_FLOAT_EQ(window->getScaleX(), 0.75f); // out: 1 - (1 - 0.5)^2
    EXPECT_EQ(window->getOpacity(), 0);          // step: held until frame 20
    EXPECT_FALSE(light->isVisible());
    timeline->gotoFrameAndPause(5);
    EXPECT_EQ(window->getOpacity(), 0) << "before the first key: the first key's value";
    timeline->gotoFrameAndPause(25);
    EXPECT_EQ(window->getOpacity(), 255) << "after the last key: the last key's value";
    timeline->gotoFrameAndPause(50);
    EXPECT_TRUE(light->isVisible());
    // Frame 50 is halfway from 40 to 60, so a quarter of the colour is reached: 50, 25 and 12.5,
    // which rounds up to 13.
    EXPECT_EQ(light->getColor(), Color3B(50, 25, 13)); // in: 0.5^2 of the way
    timeline->gotoFrameAndPause(80);
    EXPECT_FALSE(light->isVisible());
    // At the middle of its span the inout ease is exactly half way, 90 of 180 degrees.
    EXPECT_FLOAT_EQ(root->getRotation(), 90);
    timeline->gotoFrameAndPause(75);
    // Frame 75 is a quarter of the way from 70 to 90, which gives 0.125 of 180.
    EXPECT_FLOAT_EQ(root->getRotation(), 22.5f); // inout: 2 * 0.25^2
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 75);
}

TEST_F(TimelineTest, PlayingEndsExactlyOnTheLastKey) {
    timeline->play("popup_in", false);
    step(40);
    EXPECT_EQ(window->getPosition(), Vec2(300, 600));
    // Compared exactly, although 40 steps overshoot the 15 needed: the end frame takes the last
    // key's own value and no interpolated one.
    EXPECT_EQ(window->getScaleX(), 1);
}

TEST_F(TimelineTest, PauseAndResumeHoldThePlayhead) {
    timeline->play("popup_in", false);
    step(5);
    timeline->pause();
    const int at = timeline->getCurrentFrame();
    // Long enough to run past the end if the pause did not hold.
    step(20);
    EXPECT_EQ(timeline->getCurrentFrame(), at);
    EXPECT_FALSE(timeline->isPlaying());
    timeline->resume();
    EXPECT_TRUE(timeline->isPlaying());
    step(1);
    // Two frames on from where it was held: the time spent paused is not caught up.
    EXPECT_EQ(timeline->getCurrentFrame(), at + 2);
}

TEST_F(TimelineTest, GotoFrameAndPlayRunsToTheEndOrTheGivenFrame) {
    int fired = 0;
    timeline->setLastFrameCallFunc([&] { ++fired; });
    timeline->gotoFrameAndPlay(80, false);
    // With no end frame given it runs on to 90, and the ten frames from 80 take five steps.
    step(5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 90);
    timeline->gotoFrameAndPlay(0, 10, true);
    step(50); // 100 frames: ten turns of ten
    // One call from the first play and ten from the loop; the callback stays set from one play to
    // the next.
    EXPECT_EQ(fired, 11);
    EXPECT_EQ(timeline->getEndFrame(), 10);
}

TEST_F(TimelineTest, ACallbackMayStartTheNextAnimation) {
    std::vector<std::string> played;
    // Notes the end frame of the animation that has just finished, and on the first call starts
    // another from inside the callback.
    timeline->setLastFrameCallFunc([&] {
        played.push_back(std::to_string(timeline->getEndFrame()));
        if (played.size() == 1)
            timeline->play("loop", true);
    });
    timeline->play("popup_in", false);
    step(15);
    EXPECT_EQ(played.size(), 1u);
    // The loop was started while popup_in was finishing, and that finish must not stop it again.
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getStartFrame(), 40);
    // Ten steps take the loop from 40 to 60, its first turn, hence the second entry.
    step(10);
    EXPECT_EQ(played, (std::vector<std::string>{"30", "60"}));
}

TEST_F(TimelineTest, ACallbackMayRemoveTheLayout) {
    // Removing the root from here takes away the node the timeline is running on in the middle of
    // its own step, so the engine has to get through the rest of that step without them.
    timeline->setLastFrameCallFunc([&] { root->removeFromParent(); });
    timeline->play("popup_in", false);
    step(20);
    // Only the scene is asked, since the root and its children may be gone by now.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(TimelineTest, AnimationInfoAndUnknownNames) {
    EXPECT_TRUE(timeline->IsAnimationInfoExists("popup_out"));
    EXPECT_FALSE(timeline->IsAnimationInfoExists("popup_sideways"));
    const auto info = timeline->getAnimationInfo("loop");
    EXPECT_EQ(info.startIndex, 40);
    EXPECT_EQ(info.endIndex, 60);
    // An unknown name gives an empty info and not an error, so callers that need to know ask
    // IsAnimationInfoExists first.
    EXPECT_EQ(timeline->getAnimationInfo("nope").endIndex, 0);
    EXPECT_EQ(timeline->getDuration(), 90);
    timeline->play("popup_sideways", true);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_TRUE(logs().contains("no animation named \"popup_sideways\""));
}

TEST_F(TimelineTest, FrameEventsReportEveryWholeFrame) {
    std::vector<int> frames;
    timeline->setFrameEventCallFunc([&](int f) { frames.push_back(f); });
    timeline->gotoFrameAndPlay(0, 6, false);
    step(5);
    // A step covers two frames but both are reported, in order. The start frame 0 is not, and the
    // two steps left after the end add nothing.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(TimelineTest, TakesTheTagTheGameGaveTheRoot) {
    Node* other = LayoutLoader::createNode("popup.csb");
    // Set before the timeline runs, because runAction is the moment it takes over the root's tag.
    other->setTag(1);
    scene()->addChild(other);
    Timeline* t = LayoutLoader::createTimeline("popup.csb");
    EXPECT_EQ(t->getTag(), 42) << "the file's root tag until it runs";
    other->runAction(t);
    EXPECT_EQ(other->getActionByTag(1), t);
    // A tag set by hand stays.
    Timeline* tagged = LayoutLoader::createTimeline("popup.csb");
    tagged->setTag(100);
    other->runAction(tagged);
    // Found under 100 although the root's tag is 1: a tag given to the timeline itself is not
    // replaced.
    EXPECT_EQ(other->getActionByTag(100), tagged);
}

TEST_F(TimelineTest, PlayedBeforeItRunsItStartsWhenRun) {
    Node* other = LayoutLoader::createNode("popup.csb");
    scene()->addChild(other);
    Timeline* t = LayoutLoader::createTimeline("popup.csb");
    // There is no node to apply this to yet; the frame is kept and its values are set by
    // runAction, without a step.
    t->gotoFrameAndPause(30);
    other->runAction(t);
    EXPECT_EQ(other->getChildByName("window")->getPosition(), Vec2(300, 600));
}

TEST_F(TimelineTest, FileWithoutTimelineGivesAnEmptyOne) {
    tempDir().write("plain.csb", R"({"format": "moravi-layout", "version": 1,
        "root": {"type": "Node", "tag": 5}})");
    FileUtils::getInstance()->purgeCachedEntries();
    Timeline* t = LayoutLoader::createTimeline("plain.csb");
    // A layout without a timeline still gives an object, with the root's tag and no animations, so
    // callers need no special case.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getTag(), 5);
    EXPECT_EQ(t->getDuration(), 0);
    EXPECT_TRUE(t->getAnimationInfos().empty());
}

TEST_F(TimelineTest, BadTracksAndKeysAreSkippedWithALine) {
    tempDir().write("bad_tracks.csb", R"({"format": "moravi-layout", "version": 1,
      "root": {"type": "Node", "children": [{"type": "Node", "name": "a"}]},
      "timeline": {"fps": -3, "duration": 10,
        "animations": [{"name": "x", "start": 5, "end": 2}, {"name": "y", "start": 0, "end": 20}],
        "tracks": [{"node": "a", "property": "wobble", "keys": []},
                   {"node": "a", "property": "opacity", "keys": [{"frame": 0, "value": "max"},
                       {"frame": 2, "value": 100, "ease": "bouncy"}]},
                   {"node": "ghost", "property": "rotation", "keys": [{"frame": 0, "value": 1}]}]}})");
    FileUtils::getInstance()->purgeCachedEntries();
    Node* n = LayoutLoader::createNode("bad_tracks.csb");
    Timeline* t = LayoutLoader::createTimeline("bad_tracks.csb");
    ASSERT_NE(n, nullptr);
    ASSERT_NE(t, nullptr);
    n->runAction(t);
    // A frame rate of -3 is refused and 60 used in its place.
    EXPECT_FLOAT_EQ(t->getFps(), 60);
    // The file says 10, but animation y ends at 20 and the duration is stretched to cover it.
    EXPECT_EQ(t->getDuration(), 20);
    // It ends before it starts, so it is dropped, while its neighbour stays.
    EXPECT_FALSE(t->IsAnimationInfoExists("x"));
    EXPECT_TRUE(t->IsAnimationInfoExists("y"));
    t->gotoFrameAndPause(0);
    // The key with the text value is skipped, so the one at frame 2 is the first and its 100
    // already holds at frame 0. The unknown ease does not cost that key its value.
    EXPECT_EQ(n->getChildByName("a")->getOpacity(), 100);
    // Each fault in the file leaves its own trace in the log, so a layout's author can find it.
    for (const char* text :
         {"fps must be", "unknown property \"wobble\"", "unknown ease \"bouncy\"",
          "no node named \"ghost\"", "animation", "skipped"})
        EXPECT_TRUE(logs().contains(text)) << text;
}

} // namespace
