// Repeats: a fixed number of rounds, and forever with each round restarting its inner
// action where it began and without drifting over many rounds.
#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/MoveBy.h>
#include <engine/Node.h>
#include <engine/Repeat.h>
#include <engine/RepeatForever.h>
#include <engine/RotateBy.h>
#include <engine/Sequence.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Runs Repeat and RepeatForever on a node in a headless scene and checks in which frames their
// inner actions finish. The tests that play an action add a node to the scene, start the repeat
// and advance time with step(), at 30 frames to the second, so 0.2 s is 6 frames. Counters
// captured by the CallFunc lambdas and the node's own state show how far the repeat has come.
class RepeatTest : public testing_support::HeadlessFixture {};

TEST_F(RepeatTest, RepeatForeverRestartsItsInnerActionEveryRound) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<int> calls;
    int frame = 0;
    // One round: 1 s of delay, then a call.
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1), CallFunc::create([&] { calls.push_back(frame); }))));
    const int minutes = 10;
    // The loop counter is the variable the lambda captured by reference, so a call records the
    // frame being stepped. Ten minutes are 18000 frames.
    for (frame = 1; frame <= minutes * 60 * 30; ++frame)
        step(1);
    ASSERT_EQ(calls.size(), static_cast<size_t>(minutes * 60));
    // Round 0 ends in frame 30 and round 599 in frame 18000. The match is exact, so one frame of
    // accumulated error fails.
    for (size_t i = 0; i < calls.size(); ++i)
        ASSERT_EQ(calls[i], static_cast<int>(30 * (i + 1))) << "round " << i;
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, RepeatForeverStartsEachRoundFromTheNodesStateThen) {
    Node* node = Node::create();
    scene()->addChild(node);
    auto* forever = RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0)));
    node->runAction(forever);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    // The second round must take the node's position at that moment, 10, as its start. Restarting
    // from the first round's start would end at 10 again.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_EQ(forever->getRounds(), 2u);
}

TEST_F(RepeatTest, RepeatRunsTheGivenNumberOfRoundsThenEnds) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++calls; })), 3));
    step(6);
    EXPECT_EQ(calls, 1);
    // Rounds of 6 frames end in frames 6, 12 and 18, so the third call falls in the last of these
    // steps.
    step(12);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step(30);
    EXPECT_EQ(calls, 3);
}

TEST_F(RepeatTest, RepeatOfAnIntervalEndsOnItsExactEnd) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(Repeat::create(RotateBy::create(0.3f, 45), 4));
    // Four rounds of 9 frames take 36, and the rest must leave the angle alone. 4 x 45 has to come
    // out as exactly 180, with no overshoot from the frame in which a round ends.
    step(60);
    EXPECT_EQ(node->getRotation(), 180);
}

TEST_F(RepeatTest, StoppingARepeatForeverFromItsOwnCallStopsIt) {
    Node* node = Node::create();
    scene()->addChild(node);
    int calls = 0;
    auto* forever =
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                   if (++calls == 2)
                                                       node->stopActionByTag(7);
                                               })));
    // The lambda finds the action by this tag, so it must be set before the second call, in frame
    // 6. Unstopped, 60 frames would give 20 calls.
    forever->setTag(7);
    node->runAction(forever);
    step(60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(RepeatTest, NullOrZeroRoundsGiveNoAction) {
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(Repeat::create(DelayTime::create(1), 0), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

} // namespace
