// Running actions on nodes: by tag, stopping, pausing with the node, and every way out of
// the manager ending with the action's stop().
#include <engine/ActionManager.h>
#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/MoveBy.h>
#include <engine/Node.h>
#include <engine/RepeatForever.h>
#include <engine/Sequence.h>

#include <functional>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

/// Counts its steps and stops.
class Probe final : public ActionInterval {
public:
    // The counter belongs to the test and is only pointed to. It has to outlive the probe, because
    // stop() writes through the pointer even when the call comes from the node's teardown.
    static Probe* create(float duration, int* stops) {
        auto* p = createAutoreleased<Probe>(duration);
        p->_stops = stops;
        return p;
    }
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override { ++updates; }
    void stop() override {
        // Counts the call before handing on to the base class, so a second stop of the same action
        // shows up as a 2.
        ++*_stops;
        ActionInterval::stop();
    }
    int updates = 0;

private:
    int* _stops = nullptr;
};

class ActionManagerTest : public testing_support::HeadlessFixture {};

struct StopCase {
    const char* name;
    std::function<void(Node* node, Action* action)> stopIt;
};

class StopPaths : public ActionManagerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopPaths, EveryWayOutCallsStopOnce) {
    // The reference keeps the node alive in the case that removes it from the scene, since the
    // node is still asked for its action afterwards.
    RefPtr<Node> node = Node::create();
    scene()->addChild(node.get());
    int stops = 0;
    // The duration is far longer than the steps taken, so the stop counted below comes from the
    // case and not from the action finishing.
    Probe* probe = Probe::create(10, &stops);
    probe->setTag(5);
    node->runAction(probe);
    step(2);
    GetParam().stopIt(node.get(), probe);
    // The extra steps give the manager the chance to call stop() a second time, which the count of
    // exactly one would reveal.
    step(2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
}

const StopCase kStopCases[] = {
    {"ByTag", [](Node* n, Action*) { n->stopActionByTag(5); }},
    {"AllByTag", [](Node* n, Action*) { n->stopAllActionsByTag(5); }},
    {"Itself", [](Node* n, Action* a) { n->stopAction(a); }},
    {"All", [](Node* n, Action*) { n->stopAllActions(); }},
    {"RemovedWithCleanup", [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }},
};

// The case name becomes the end of the test name, where GoogleTest accepts only letters, digits
// and underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Paths, StopPaths, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionManagerTest, FinishingCallsStopOnce) {
    Node* node = Node::create();
    scene()->addChild(node);
    int stops = 0;
    node->runAction(Probe::create(0.1f, &stops));
    // The steps go on beyond the end of the short action, so a repeated stop() after finishing
    // would be counted too.
    step(10);
    EXPECT_EQ(stops, 1);
}

TEST_F(ActionManagerTest, ANodeDyingWithRunningActionsStopsThem) {
    // Declared outside the block because the probe writes to it while the node dies.
    int stops = 0;
    {
        Node* node = Node::create();
        scene()->addChild(node);
        node->runAction(Probe::create(5, &stops));
        // An action that does not end by itself runs beside the probe, so the teardown has to deal
        // with both kinds.
        node->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 1))));
        step(1);
        node->removeFromParentAndCleanup(false); // no cleanup: the actions die with it
    }
    step(3);
    EXPECT_EQ(stops, 1);
}

TEST_F(ActionManagerTest, StopByTagStopsTheFirstWithThatTagOnly) {
    Node* node = Node::create();
    scene()->addChild(node);
    int stops = 0;
    Probe* a = Probe::create(10, &stops);
    Probe* b = Probe::create(10, &stops);
    Probe* c = Probe::create(10, &stops);
    a->setTag(1);
    b->setTag(1);
    c->setTag(2);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getActionByTag(1), a);
    // Two actions carry tag 1. The one started first goes, and the second is then the one found
    // under that tag.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), b);
    EXPECT_EQ(node->getActionByTag(2), c);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(99); // none: nothing happens
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActions(); // while `stops` still exists
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheNodeIsOutOfTheScene) {
    // The test holds its own reference because the node spends part of the time with no parent to
    // keep it.
    RefPtr<Node> node = Node::create();
    int stops = 0;
    Probe* probe = Probe::create(10, &stops);
    node->runAction(probe); // not in the scene yet
    step(3);
    EXPECT_EQ(probe->updates, 0);
    scene()->addChild(node.get());
    step(3);
    EXPECT_EQ(probe->updates, 3);
    // Removal without cleanup keeps the action but halts it. The count stays at 3 while the node
    // is out and goes on to 4 after its return, so the action resumes instead of starting over.
    node->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(probe->updates, 3);
    scene()->addChild(node.get());
    step(1);
    EXPECT_EQ(probe->updates, 4);
    node->stopAllActions(); // while `stops` still exists
}

TEST_F(ActionManagerTest, AnActionMayStartAnotherFromItsStep) {
    Node* node = Node::create();
    scene()->addChild(node);
    int stops = 0;
    // The probe is not running yet when it is created, so this reference, and the copy captured by
    // the callback, keep it alive until it is started.
    RefPtr<Probe> later = Probe::create(1, &stops);
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([node, later] {
                                         node->runAction(later.get());
                                     })));
    step(3);
    // The finished sequence is gone from the count, which leaves the probe it started.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    // One update after four steps in all means the probe got none during the first three, in which
    // it was started.
    EXPECT_EQ(later->updates, 1);
    node->stopAllActions(); // while the probe's counter lives
}

} // namespace
