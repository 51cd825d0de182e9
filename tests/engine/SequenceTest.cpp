// Sequences: a delay then a call lands on the expected frame exactly once; calls run in
// the frame the action before them ends; a sequence can remove its own node.
#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/MoveBy.h>
#include <engine/Node.h>
#include <engine/RemoveSelf.h>
#include <engine/Sequence.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Plays sequences on a node and checks the exact frame in which their parts run. A sequence hands
// the time left over from one action to the next, and actions without length run in the frame in
// which the one before them ends. CallFunc lambdas write the current frame or a letter into
// locals, which the tests compare after stepping. The last tests cover a sequence that is stopped
// or loses its node from within, and lists that cannot make a sequence.
class SequenceTest : public testing_support::HeadlessFixture {};

// expectedFrame is delay divided by interval, so 7.3 s at 30 frames a second is 219. A delay of 0
// still needs a step to run in, hence frame 1.
struct DelayCase {
    float interval;
    float delay;
    int expectedFrame;
};

class DelayThenCall : public SequenceTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayThenCall, CallsExactlyOnceOnTheFrameTheDelayEnds) {
    const DelayCase c = GetParam();
    // Set before stepping, so that one step lasts as long as the case asks for.
    director()->setAnimationInterval(c.interval);
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<int> calledAt;
    int frame = 0;
    node->runAction(Sequence::create(DelayTime::create(c.delay),
                                     CallFunc::create([&] { calledAt.push_back(frame); })));
    // Goes on past twice the expected frame, so a sequence that started over would be caught
    // calling again.
    for (frame = 1; frame <= c.expectedFrame * 2 + 5; ++frame)
        step(1);
    ASSERT_EQ(calledAt.size(), 1u);
    EXPECT_EQ(calledAt[0], c.expectedFrame);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DelayThenCall,
    ::testing::Values(DelayCase{1.0f / 30, 0.5f, 15}, DelayCase{1.0f / 60, 0.5f, 30},
                      DelayCase{1.0f / 30, 1.0f, 30}, DelayCase{1.0f / 30, 0.1f, 3},
                      DelayCase{1.0f / 30, 0.0f, 1}, DelayCase{1.0f / 30, 7.3f, 219}),
    [](const ::testing::TestParamInfo<DelayCase>& info) {
        // Adding 0.5 before the cast rounds to the nearest number, since 1 / (1.0f / 30) may fall
        // just below 30 and would be cut to 29.
        return "At" + std::to_string(static_cast<int>(1 / info.param.interval + 0.5f)) +
               "fpsFrame" + std::to_string(info.param.expectedFrame);
    });

TEST_F(SequenceTest, InstantsRunInTheFrameTheActionBeforeThemEnds) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::vector<std::string> order;
    int frame = 0;
    auto mark = [&](const char* what) {
        // The text pointer is copied, because the parameter is gone when the call runs. The list
        // and the counter are references to the test's locals.
        return CallFunc::create([&order, &frame, what] {
            order.push_back(std::string(what) + "@" + std::to_string(frame));
        });
    };
    node->runAction(Sequence::create({mark("a"), DelayTime::create(0.1f), mark("b"), mark("c"),
                                      DelayTime::create(0.1f), mark("d")}));
    for (frame = 1; frame <= 10; ++frame)
        step(1);
    // "a" takes no time, so the first delay gets all of frame 1 and ends in frame 3. Both calls
    // after it run there, and the next three frames bring "d".
    EXPECT_EQ(order, (std::vector<std::string>{"a@1", "b@3", "c@3", "d@6"}));
}

TEST_F(SequenceTest, TimeLeftInAFrameCarriesIntoTheNextAction) {
    Node* node = Node::create();
    scene()->addChild(node);
    // Two moves of 0.05 s (1.5 frames each): after two frames the second is a third done.
    node->runAction(
        Sequence::create(MoveBy::create(0.05f, Vec2(30, 0)), MoveBy::create(0.05f, Vec2(0, 30))));
    // Two frames are 0.0667 s. The first move uses 0.05, which leaves 0.0167 for the second: a
    // third of its 0.05 s, so 10 of its 30.
    step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_NEAR(node->getPositionY(), 10, 0.01);
    // Three frames are 0.1 s, the length of both moves, and the end point must be met exactly.
    step(1);
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
}

TEST_F(SequenceTest, NestedSequencesRunInOrder) {
    Node* node = Node::create();
    scene()->addChild(node);
    std::string order;
    auto add = [&](char c) { return CallFunc::create([&order, c] { order += c; }); };
    node->runAction(Sequence::create(
        add('1'), Sequence::create(DelayTime::create(0.1f), add('2'), DelayTime::create(0.1f)),
        add('3'), nullptr));
    // "2" comes at the end of the inner sequence's first delay, in frame 3. "3" waits for the
    // whole inner sequence, whose second delay ends in frame 6.
    step(3);
    EXPECT_EQ(order, "12");
    step(3);
    EXPECT_EQ(order, "123");
}

TEST_F(SequenceTest, RemovingItsOwnNodeEndsTheSequence) {
    Node* node = Node::create(); // held only by the scene: dies when removed
    scene()->addChild(node);
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { ++after; })));
    // The removal falls in frame 3 and destroys the node while its sequence is running. From here
    // on the node pointer must not be used, so the checks ask the scene and the counter.
    step(3);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    step(5);
    EXPECT_EQ(after, 0);
}

TEST_F(SequenceTest, ACallThatStopsItsOwnSequenceStopsTheRest) {
    Node* node = Node::create();
    scene()->addChild(node);
    int later = 0;
    // Stops the sequence from inside its own first call. The second call has no delay before it
    // and would run in the same frame if the sequence went on.
    node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }),
                                     CallFunc::create([&] { ++later; })));
    step(2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, EmptyOrNullListsGiveNoSequence) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // A null inside a braced list refuses the whole list, unlike the closing null of the argument
    // form below.
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_GE(logs().assertionCount(), 2);
    // A trailing null ends an argument list.
    Sequence* s = Sequence::create(DelayTime::create(1), DelayTime::create(2), nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getActionCount(), 2u);
    // The duration is the sum of the parts, 1 + 2.
    EXPECT_FLOAT_EQ(s->getDuration(), 3);
}

} // namespace
