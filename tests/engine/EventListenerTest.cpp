// Custom events: listeners bound to a node hear only while the node is in the running
// scene; fixed priorities and removal by name.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/EventListener.h>
#include <engine/Node.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

class EventListenerTest : public testing_support::HeadlessFixture {
protected:
    EventDispatcher* events() { return director()->getEventDispatcher(); }
};

TEST_F(EventListenerTest, AListenerBoundToANodeThatLeftTheSceneHearsNothing) {
    // The reference keeps the node alive while it has no parent, so that the same node can be
    // added back below.
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    int heard = 0;
    events()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("talk_end", [&](EventCustom*) { ++heard; }), n.get());
    events()->dispatchCustomEvent("talk_end");
    EXPECT_EQ(heard, 1);
    // Removal without cleanup silences the listener but leaves it registered: it hears again once
    // the node is back, with no second registration.
    n->removeFromParentAndCleanup(false);
    events()->dispatchCustomEvent("talk_end");
    EXPECT_EQ(heard, 1);
    scene()->addChild(n.get());
    events()->dispatchCustomEvent("talk_end");
    EXPECT_EQ(heard, 2);
}

TEST_F(EventListenerTest, ANodeInAReplacedSceneHearsNothing) {
    Node* n = Node::create();
    scene()->addChild(n);
    int heard = 0;
    events()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("resume", [&](EventCustom*) { ++heard; }), n);
    // Holding the old scene keeps its node and listener alive. The silence therefore comes from
    // the scene no longer running, not from the listener having been destroyed.
    RefPtr<Scene> old = scene();
    runScene(Scene::create());
    events()->dispatchCustomEvent("resume");
    EXPECT_EQ(heard, 0);
}

TEST_F(EventListenerTest, AListenerDyingWithItsNodeIsRemoved) {
    int heard = 0;
    {
        Node* n = Node::create();
        scene()->addChild(n);
        events()->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create("x", [&](EventCustom*) { ++heard; }), n);
        n->removeFromParent();
    }
    // The node is freed when the frame drains the autorelease pool, not by removeFromParent()
    // itself. Only after this step can the listener count be expected to be 0.
    step(1);
    events()->dispatchCustomEvent("x");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(events()->countListeners("x"), 0u);
}

TEST_F(EventListenerTest, FixedPrioritiesRunInOrderAndRemovalByNameStopsThem) {
    std::string order;
    // The late listener is made and added first, so order of registration cannot produce the
    // expected "123" by chance.
    auto* late = EventListenerCustom::create("e", [&](EventCustom*) { order += "3"; });
    auto* early = EventListenerCustom::create("e", [&](EventCustom*) { order += "1"; });
    events()->addEventListenerWithFixedPriority(late, 5);
    events()->addEventListenerWithFixedPriority(early, -5);
    Node* n = Node::create();
    scene()->addChild(n);
    events()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("e", [&](EventCustom*) { order += "2"; }), n);
    // Negative fixed priorities run first, then listeners bound to nodes, then positive ones: -5,
    // the node, 5.
    events()->dispatchCustomEvent("e");
    EXPECT_EQ(order, "123");
    // Removal by name takes out both kinds of listener, those with a fixed priority and the one
    // bound to a node.
    events()->removeCustomEventListeners("e");
    events()->dispatchCustomEvent("e");
    EXPECT_EQ(order, "123");
}

TEST_F(EventListenerTest, UserDataReachesTheListener) {
    int value = 7, seen = 0;
    events()->addCustomEventListener(
        "data", [&](EventCustom* e) { seen = *static_cast<int*>(e->getUserData()); });
    // The listener runs inside this call, so a pointer to a local variable is good for as long as
    // it is needed.
    events()->dispatchCustomEvent("data", &value);
    EXPECT_EQ(seen, 7);
}

} // namespace
