// Timers: keyed one-shots re-timed and cancelled, selectors at an interval without drift,
// and the main-thread queue fed from other threads.
#include <engine/Director.h>
#include <engine/Node.h>
#include <engine/Scheduler.h>

#include <atomic>
#include <thread>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Checks in which frames timers and queued functions run, by stepping a headless scene at 30
// frames a second. Timers are set on nodes under a string key, and scheduling a key again re-times
// the pending timer instead of adding a second one. Functions queued from any thread wait for the
// next step and then run on the main thread. The tests count calls in local variables captured by
// reference, so those locals must outlast the last step that can call back.
class SchedulerTest : public testing_support::HeadlessFixture {
protected:
    Node* addNode() {
        Node* n = Node::create();
        scene()->addChild(n);
        return n;
    }
    /// Steps one frame at a time, noting the frames `count` went up in.
    std::vector<int> framesWhereItChanged(int frames, const int& count) {
        std::vector<int> at;
        for (int f = 1; f <= frames; ++f) {
            const int before = count;
            step(1);
            // A frame in which count rises by two is listed twice, so a double call shows up in
            // the list's size.
            for (int k = before; k < count; ++k)
                at.push_back(f);
        }
        return at;
    }
};

TEST_F(SchedulerTest, AOneSecondSelectorFiresEveryThirtyFramesForTenMinutes) {
    Node* n = addNode();
    int calls = 0;
    float lastDt = 0;
    n->schedule(
        [&](float dt) {
            ++calls;
            lastDt = dt;
        },
        1.0f, "save");
    const auto at = framesWhereItChanged(10 * 60 * 30, calls);
    ASSERT_EQ(at.size(), 600u);
    // Call 0 belongs in frame 30 and call 599 in frame 18000. Exact matches over that span rule
    // out rounding errors that add up.
    for (size_t i = 0; i < at.size(); ++i)
        ASSERT_EQ(at[i], static_cast<int>(30 * (i + 1))) << "call " << i;
    // The callback is handed the time since its last call, a whole second, not the length of one
    // frame.
    EXPECT_FLOAT_EQ(lastDt, 1.0f);
}

struct OneShotCase {
    const char* name;
    float delay;
    int retimeAtFrame; // -1: never
    float newDelay;
    int cancelAtFrame; // -1: never
    // An empty list means that the timer must not fire at all.
    std::vector<int> expectedFrames;
};

class KeyedOneShots : public SchedulerTest, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(KeyedOneShots, FireOnceAtTheirLatestTime) {
    const OneShotCase& c = GetParam();
    Node* n = addNode();
    int calls = 0;
    auto callback = [&](float) { ++calls; };
    n->scheduleOnce(callback, c.delay, "curtainInSe");
    std::vector<int> at;
    // 200 frames run well past the latest expected call, in frame 54, so a second firing would be
    // caught.
    for (int f = 1; f <= 200; ++f) {
        // The change comes before the step, so this frame already counts towards the new delay.
        if (f == c.retimeAtFrame)
            n->scheduleOnce(callback, c.newDelay, "curtainInSe");
        if (f == c.cancelAtFrame)
            n->unschedule("curtainInSe");
        const int before = calls;
        step(1);
        if (calls > before)
            at.push_back(f);
    }
    EXPECT_EQ(at, c.expectedFrames);
    // Whether it fired or was cancelled, the key must be free afterwards.
    EXPECT_FALSE(n->isScheduled("curtainInSe"));
}

// A delay set before frame f is stepped covers f itself: 0.5 s from frame 11 runs over frames 11
// to 25, and from frame 40 over frames 40 to 54.
const OneShotCase kOneShots[] = {
    {"Plain", 1.0f, -1, 0, -1, {30}},
    {"RetimedLater", 1.0f, 16, 1.0f, -1, {45}}, // 15 frames in, 30 more from then
    {"RetimedSooner", 2.0f, 11, 0.5f, -1, {25}},
    {"Cancelled", 1.0f, -1, 0, 20, {}},
    {"CancelledThenScheduledAgain", 1.0f, 40, 0.5f, 20, {54}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyedOneShots, ::testing::ValuesIn(kOneShots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, KeysAreSeparatePerNode) {
    Node* a = addNode();
    Node* b = addNode();
    int ca = 0, cb = 0;
    a->scheduleOnce([&](float) { ++ca; }, 0.5f, "k");
    b->scheduleOnce([&](float) { ++cb; }, 0.5f, "k");
    a->unschedule("k");
    step(30);
    EXPECT_EQ(ca, 0);
    EXPECT_EQ(cb, 1);
}

TEST_F(SchedulerTest, TimersOfANodeOutOfTheSceneWait) {
    // Held here because removal takes away the scene's reference, and the node is added again
    // later.
    RefPtr<Node> n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.5f, "tick");
    step(15);
    EXPECT_EQ(calls, 1);
    // Passing false keeps the node's timers. They stand still while it is out of the scene: the 60
    // frames below would otherwise bring four calls.
    n->removeFromParentAndCleanup(false);
    step(60);
    EXPECT_EQ(calls, 1);
    scene()->addChild(n.get());
    // A full interval is needed again, since the timer had just fired when the node left and no
    // time was counted outside.
    step(15);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, TheMainThreadQueueRunsOtherThreadsFunctionsOnTheNextFrame) {
    const auto mainId = std::this_thread::get_id();
    // Atomic because a function run on the wrong thread would count there, at the same time as the
    // others.
    std::atomic<int> ranOnMain{0}, ranElsewhere{0};
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                director()->getScheduler()->performFunctionInMainThread([&, mainId] {
                    (std::this_thread::get_id() == mainId ? ranOnMain : ranElsewhere)++;
                });
        });
    // Frames run while the threads are still queueing.
    for (int f = 0; f < 200 && ranOnMain < kThreads * kEach; ++f) {
        // The loop ends once all 1000 have run, or after 200 frames, so a lost function gives a
        // failed count instead of a hang.
        step(1);
        std::this_thread::yield();
    }
    for (auto& th : threads)
        th.join();
    // After the joins nothing more can be queued, so one step must drain what is left.
    step(1);
    EXPECT_EQ(ranOnMain.load(), kThreads * kEach);
    EXPECT_EQ(ranElsewhere.load(), 0);
}

TEST_F(SchedulerTest, QueuedFunctionsWaitForTheNextFrame) {
    int ran = 0;
    director()->getScheduler()->performFunctionInMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    step(1);
    EXPECT_EQ(ran, 1);
    // A second step shows that a function leaves the queue once it has run.
    step(1);
    EXPECT_EQ(ran, 1);
}

} // namespace
