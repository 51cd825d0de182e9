// Easing wrappers: same duration and exact end as the inner action, a curve in between.
#include <engine/EaseExponentialOut.h>
#include <engine/EaseIn.h>
#include <engine/EaseOut.h>
#include <engine/MoveTo.h>
#include <engine/Node.h>
#include <engine/Sequence.h>

#include <functional>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

struct EaseCase {
    const char* name;
    // Builds the easing action around the inner one it is given, so a single test body serves all
    // the curves.
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float expectedAtQuarter; // progress after a quarter of the time
};

class Eases : public testing_support::HeadlessFixture,
              public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Eases, FollowTheirCurveAndEndExactly) {
    const EaseCase& c = GetParam();
    Node* node = Node::create();
    scene()->addChild(node);
    ActionInterval* eased = c.wrap(MoveTo::create(1.2f, Vec2(1000, 0)));
    ASSERT_NE(eased, nullptr);
    EXPECT_FLOAT_EQ(eased->getDuration(), 1.2f);
    node->runAction(eased);
    // The whole move takes 1.2 s, or 36 frames, so nine frames are exactly a quarter.
    step(9); // 0.3 s
    EXPECT_NEAR(node->getPositionX() / 1000, c.expectedAtQuarter, 0.002);
    // These frames complete the 36. The position is then compared exactly, since an eased action
    // must land on its target and not merely close to it.
    step(27);
    EXPECT_EQ(node->getPosition(), Vec2(1000, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The expected values are the curves at t = 0.25: 1 - 2^(-10 * 0.25) = 0.823 for the exponential,
// 0.25^2 = 0.0625 for rate 2 in, and 0.25^(1/2) = 0.5 for rate 2 out. Wrapping a sequence of one
// action must not change the curve.
const EaseCase kEaseCases[] = {
    {"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
     1.0f - std::pow(2.0f, -2.5f)},
    {"InRate2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f},
    {"OutRate2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f},
    {"ExponentialOutOfASequence",
     [](ActionInterval* a) { return EaseExponentialOut::create(Sequence::create(a, nullptr)); },
     1.0f - std::pow(2.0f, -2.5f)},
};

INSTANTIATE_TEST_SUITE_P(Curves, Eases, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseWithoutInner, GivesNoAction) {
    // Without an inner action there is no duration or target to ease, so create() returns null and
    // callers must be ready for that.
    EXPECT_EQ(EaseExponentialOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
}

} // namespace
