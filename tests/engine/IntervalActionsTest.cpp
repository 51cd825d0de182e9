// The property actions: halfway values and exact end values, from the node's state at
// the moment the action starts.
#include <engine/FadeIn.h>
#include <engine/FadeOut.h>
#include <engine/FadeTo.h>
#include <engine/Hide.h>
#include <engine/MoveBy.h>
#include <engine/MoveTo.h>
#include <engine/Node.h>
#include <engine/RotateBy.h>
#include <engine/RotateTo.h>
#include <engine/ScaleTo.h>
#include <engine/Show.h>
#include <engine/Spawn.h>
#include <engine/TintTo.h>

#include <functional>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// A snapshot by value, so the halfway state stays as it was while the node moves on to the end.
struct Look {
    Vec2 position;
    float scaleX, scaleY, rotation;
    int opacity;
    Color3B color;
};

Look lookOf(const Node* n) {
    // The values fill Look by position, so their order must follow the order of its fields.
    return {n->getPosition(), n->getScaleX(),  n->getScaleY(),
            n->getRotation(), n->getOpacity(), n->getColor()};
}

// One row of the table. It holds functions rather than nodes or actions because the table is built
// before any test runs, while the action has to be created inside the running fixture.
struct PropertyCase {
    const char* name;
    // May be null when the default state will do; the test checks first, since calling an empty
    // std::function throws.
    std::function<void(Node*)> prepare;
    std::function<Action*()> make; // one second long
    std::function<void(const Look& half, const Look& end)> check;
};

class PropertyActions : public testing_support::HeadlessFixture,
                        public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(PropertyActions, ReachHalfwayAndTheExactEnd) {
    const PropertyCase& c = GetParam();
    Node* node = Node::create();
    // Every case starts from (100, 100), and the expected positions in the table count on it.
    node->setPosition(100, 100);
    scene()->addChild(node);
    // Preparation comes before runAction, because the actions take their starting values from the
    // node.
    if (c.prepare)
        c.prepare(node);
    node->runAction(c.make());
    // Fifteen steps are half of a one-second action, so the expected values assume 30 steps per
    // second from the fixture.
    step(15);
    const Look half = lookOf(node);
    step(15);
    const Look end = lookOf(node);
    c.check(half, end);
    // A finished action must also leave the node, not just stop changing it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so the table's names have no blanks.
std::string caseName(const ::testing::TestParamInfo<PropertyCase>& info) {
    return info.param.name;
}

const PropertyCase kPropertyCases[] = {
    {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); },
     [](const Look& h, const Look& e) {
         // Half of 255 is 127.5 and opacity is an int, so a tolerance of 1 accepts either
         // rounding.
         EXPECT_NEAR(h.opacity, 128, 1);
         EXPECT_EQ(e.opacity, 255);
     }},
    {"FadeOut", nullptr, [] { return FadeOut::create(1); },
     [](const Look& h, const Look& e) {
         EXPECT_NEAR(h.opacity, 128, 1);
         EXPECT_EQ(e.opacity, 0);
     }},
    {"FadeToFromCurrent", [](Node* n) { n->setOpacity(100); },
     [] { return FadeTo::create(1, 200); },
     [](const Look& h, const Look& e) {
         // The fade starts from the node's 100, not from 0 or 255: 100 + (200 - 100) / 2 = 150.
         EXPECT_NEAR(h.opacity, 150, 1);
         EXPECT_EQ(e.opacity, 200);
     }},
    {"MoveTo", nullptr, [] { return MoveTo::create(1, Vec2(300.3f, -0.7f)); },
     [](const Look& h, const Look& e) {
         EXPECT_NEAR(h.position.x, 200.15f, 0.01);
         // The end is compared with the same floats that were given to create, so an action that
         // only added up steps could miss it by a rounding error.
         EXPECT_EQ(e.position, Vec2(300.3f, -0.7f));
     }},
    {"MoveBy", nullptr, [] { return MoveBy::create(1, Vec2(-50, 20)); },
     [](const Look& h, const Look& e) {
         EXPECT_NEAR(h.position.y, 110, 0.01);
         // The offset counts from the start: 100 - 50 = 50 and 100 + 20 = 120.
         EXPECT_EQ(e.position, Vec2(50, 120));
     }},
    {"ScaleToBothAxes", [](Node* n) { n->setScale(2); }, [] { return ScaleTo::create(1, 1.0f); },
     [](const Look& h, const Look& e) {
         EXPECT_NEAR(h.scaleX, 1.5f, 0.001);
         EXPECT_EQ(e.scaleX, 1.0f);
         EXPECT_EQ(e.scaleY, 1.0f);
     }},
    {"ScaleToMirrored", nullptr, [] { return ScaleTo::create(1, -1.0f, 0.5f); },
     [](const Look& h, const Look& e) {
         // Going from the default 1 to -1 passes through 0 at halfway; the mirrored scale is a
         // plain negative number.
         EXPECT_NEAR(h.scaleX, 0, 0.001);
         EXPECT_EQ(e.scaleX, -1.0f);
         EXPECT_EQ(e.scaleY, 0.5f);
     }},
    {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 360); },
     [](const Look& h, const Look& e) {
         EXPECT_NEAR(h.rotation, 190, 0.01);
         // A relative turn is not wrapped: 10 + 360 stays 370, though it looks the same as 10.
         EXPECT_EQ(e.rotation, 370);
     }},
    {"RotateToTheShortWay", [](Node* n) { n->setRotation(350); },
     [] { return RotateTo::create(1, 10); },
     [](const Look& h, const Look& e) {
         // From 350 to 10 the plain difference is -340, but the short way is +20, so halfway is
         // 360. The long way would give 180 here. The end is then the requested 10, not 370.
         EXPECT_NEAR(h.rotation, 360, 0.01);
         EXPECT_EQ(e.rotation, 10);
     }},
    {"TintTo", [](Node* n) { n->setColor(Color3B(0, 100, 255)); },
     [] { return TintTo::create(1, 200, 100, 55); },
     [](const Look& h, const Look& e) {
         // Each channel moves on its own: red 0 to 200 passes 100, green stays at 100, and blue
         // 255 to 55 passes 155.
         EXPECT_NEAR(h.color.r, 100, 1);
         EXPECT_EQ(h.color.g, 100);
         EXPECT_NEAR(h.color.b, 155, 1);
         EXPECT_EQ(e.color, Color3B(200, 100, 55));
     }},
    {"SpawnRunsSideBySide", nullptr,
     [] {
         // The null ends the argument list. The fade lasts half as long as the others, so it must
         // be done at the halfway check while the move and the turn carry on.
         return Spawn::create(MoveBy::create(1, Vec2(100, 0)), FadeOut::create(0.5f),
                              RotateBy::create(1, 90), nullptr);
     },
     [](const Look& h, const Look& e) {
         EXPECT_NEAR(h.position.x, 150, 0.01);
         EXPECT_EQ(h.opacity, 0);
         EXPECT_EQ(e.position, Vec2(200, 100));
         EXPECT_EQ(e.rotation, 90);
     }},
};

INSTANTIATE_TEST_SUITE_P(Actions, PropertyActions, ::testing::ValuesIn(kPropertyCases), caseName);

class InstantActions : public testing_support::HeadlessFixture {};

TEST_F(InstantActions, ShowAndHideTakeEffectOnTheNextFrame) {
    Node* node = Node::create();
    scene()->addChild(node);
    node->runAction(Hide::create());
    // runAction only queues the action; the node changes when the next step runs it.
    EXPECT_TRUE(node->isVisible());
    step(1);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Show::create());
    step(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
