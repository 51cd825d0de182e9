// Nodes: child search by name, tag and "//" path, stable order among equal z-orders,
// bounding boxes in the parent's space, and the autorelease pool drained after a frame.
#include <engine/Node.h>
#include <engine/Ref.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Builds small trees by hand and checks how nodes are found, ordered, placed and kept alive.
// Searches, ordering and bounding boxes need only the nodes themselves, while world transforms and
// the enter and exit calls attach a tree to the fixture's scene. Nodes from create() are held by
// the autorelease pool, which a step empties, so a test that steps must first retain a node or
// give it a parent if it is to use it afterwards.
class NodeTest : public testing_support::HeadlessFixture {};

// The default tag is the "no tag" value, so a node made with a name alone is not meant to be found
// by tag.
Node* named(const std::string& name, int tag = Node::kInvalidTag) {
    Node* n = Node::create();
    n->setName(name);
    n->setTag(tag);
    return n;
}

TEST_F(NodeTest, ChildSearchByNameTagAndPath) {
    Node* root = named("root");
    Node* panel = named("panel", 1);
    Node* button = named("btn_ok", 2);
    Node* label = named("label", 3);
    Node* twin = named("label", 4);
    root->addChild(panel);
    panel->addChild(button);
    button->addChild(label);
    root->addChild(twin);

    // A plain path goes down one level per segment through direct children, so "btn_ok" fails from
    // the root but "panel/btn_ok" works. A leading "//" searches the whole subtree. The two nodes
    // called "label" show the difference: "label" gives the root's own child, "//label" the deeper
    // one.
    struct Case {
        const char* path;
        Node* expected;
    } cases[] = {
        {"panel", panel},
        {"btn_ok", nullptr},
        {"//btn_ok", button},
        {"panel/btn_ok", button},
        {"panel/btn_ok/label", label},
        {"//label", label}, // depth first in order of addition: the deep one was first
        {"label", twin},
        {"//missing", nullptr},
        {"panel/missing", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root->findNode(c.path), c.expected) << c.path;
    EXPECT_EQ(root->getChildByName("panel"), panel);
    EXPECT_EQ(root->getChildByTag(4), twin);
    EXPECT_EQ(root->getChildByTag(2), nullptr) << "tags are direct children only";
}

TEST_F(NodeTest, EqualZOrdersKeepTheOrderOfAddition) {
    Node* root = Node::create();
    const int zs[] = {0, 1, 0, -1, 1, 0, -1, 2, 0};
    // Names run from a to i in order of addition, so the joined names show the drawing order
    // directly.
    for (int i = 0; i < 9; ++i)
        root->addChild(named(std::string(1, static_cast<char>('a' + i))), zs[i]);
    std::string order;
    for (Node* n : root->getChildren())
        order += n->getName();
    // By z: d g at -1, a c f i at 0, b e at 1, h at 2.
    EXPECT_EQ(order, "dgacfibeh");
    // Changing one z re-sorts; among equal z the order of addition still decides.
    root->getChildByName("a")->setLocalZOrder(2);
    order.clear();
    for (Node* n : root->getChildren())
        order += n->getName();
    // a now shares z 2 with h and goes before it, having been added first, although its z was
    // changed last.
    EXPECT_EQ(order, "dgcfibeah");
}

struct BoxCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class BoundingBoxes : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

// Position, anchor, scale and rotation all enter the box, which must be upright in the parent's
// space. The small tolerance allows for rounding in the rotation.
TEST_P(BoundingBoxes, AreInTheParentsSpace) {
    const BoxCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    const Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.getMinX(), c.expected.getMinX(), 1e-3);
    EXPECT_NEAR(r.getMinY(), c.expected.getMinY(), 1e-3);
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
}

// "Scaled" makes 100 x 50 into 200 x 25 around (100, 100), so its corner is 100 - 100 = 0 and 100
// - 12.5 = 87.5. "ClockwiseAroundCorner" turns a flat line of 100 from pointing right to pointing
// down, giving y from -100 to 0. A mirrored node still has a positive width.
const BoxCase kBoxes[] = {
    {"BottomLeftAnchor", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20, 100, 50}},
    {"MiddleAnchor", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 75, 100, 50}},
    {"Scaled", {100, 100}, {0.5f, 0.5f}, {100, 50}, 2, 0.5f, 0, {0, 87.5f, 200, 25}},
    {"Mirrored", {100, 100}, {0, 0}, {100, 50}, -1, 1, 0, {0, 100, 100, 50}},
    {"QuarterTurn", {100, 100}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90, {75, 50, 50, 100}},
    {"ClockwiseAroundCorner", {0, 0}, {0, 0}, {100, 0}, 1, 1, 90, {0, -100, 0, 100}},
    {"TopRightAnchorScaled", {0, 0}, {1, 1}, {10, 10}, 3, 3, 0, {-30, -30, 30, 30}},
};

INSTANTIATE_TEST_SUITE_P(Boxes, BoundingBoxes, ::testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, WorldTransformsGoThroughEveryParent) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 5);
    parent->addChild(child);
    scene()->addChild(parent);
    // The child's offset comes first, then the parent's scale and position: (1 + 10, 1 + 5) = (11,
    // 6), doubled (22, 12), plus (100, 200) is (122, 212).
    EXPECT_EQ(child->convertToWorldSpace(Vec2(1, 1)), Vec2(122, 212));
    const Vec2 back = child->convertToNodeSpace(Vec2(122, 212));
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 1, 1e-4);
}

TEST_F(NodeTest, TheAutoreleasePoolIsDrainedAfterEveryFrame) {
    Node* kept = Node::create();
    kept->retain();
    Node* dropped = Node::create();
    (void)dropped;
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(kept));
    // One reference is the pool's from create(), the other comes from retain().
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    step(1);
    EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // The pool has let go, so this gives back the last reference; without it the node would leak.
    kept->release();
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> calls;
    Node* parent = named("p");
    Node* child = named("c");
    parent->addChild(child);
    parent->setOnEnterCallback([&] { calls.push_back("p+"); });
    child->setOnEnterCallback([&] { calls.push_back("c+"); });
    parent->setOnExitCallback([&] { calls.push_back("p-"); });
    child->setOnExitCallback([&] { calls.push_back("c-"); });
    scene()->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    parent->removeFromParent();
    // Children come before their parent both on entering and on leaving.
    EXPECT_EQ(calls, (std::vector<std::string>{"c+", "p+", "c-", "p-"}));
}

} // namespace
