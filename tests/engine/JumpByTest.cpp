// Jumps land exactly on start + offset whatever the frame rate, and rise between hops.
#include <engine/JumpBy.h>
#include <engine/Node.h>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// delta is the offset from start to the landing point, and interval is the length of one frame in
// seconds.
struct JumpCase {
    Vec2 start, delta;
    float height;
    int jumps;
    float duration;
    float interval;
};

class JumpByLanding : public testing_support::HeadlessFixture,
                      public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpByLanding, LandsExactlyAndRisesOnTheWay) {
    const JumpCase c = GetParam();
    // The frame length must be set before stepping, since each case tests its own frame rate.
    director()->setAnimationInterval(c.interval);
    Node* node = Node::create();
    node->setPosition(c.start);
    scene()->addChild(node);
    node->runAction(JumpBy::create(c.duration, c.delta, c.height, c.jumps));
    // Starts far below any real height, so the first frame always replaces it.
    float highest = -1e9f;
    // The spare frames cover the cast, which rounds down, and float steps that add up to slightly
    // less than the duration: 0.5 s at 1/30 gives about 15, plus 3.
    const int frames = static_cast<int>(c.duration / c.interval) + 3;
    for (int i = 0; i < frames; ++i) {
        step(1);
        // The height on the straight line from start to landing after this frame, held at the end
        // once time is up. Subtracting it leaves only the rise of the hop, even when the jump
        // leads far downwards.
        const float line =
            c.start.y + c.delta.y * std::min(1.0f, (i + 1) * c.interval / c.duration);
        highest = std::max(highest, node->getPositionY() - line);
    }
    EXPECT_EQ(node->getPosition(), c.start + c.delta); // exact, not near
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Frames may miss the top of an arc, so half the height is enough. A flat jump is left out
    // because it never rises above zero.
    if (c.height > 0) {
        EXPECT_GT(highest, c.height * 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JumpByLanding,
    ::testing::Values(JumpCase{{100, 200}, {300, 0}, 80, 1, 0.5f, 1.0f / 30},
                      JumpCase{{0.1f, 0.7f}, {-13.3f, 7.77f}, 40, 3, 0.7f, 1.0f / 30},
                      JumpCase{{480, 852}, {0, 0}, 50, 2, 1.0f, 1.0f / 60},
                      JumpCase{{12.345f, 1703.9f}, {0.333f, -1000.1f}, 120, 4, 1.3f, 1.0f / 24},
                      JumpCase{{5, 5}, {10, 10}, 0, 1, 0.2f, 1.0f / 30},
                      // 50 steps of a float 1/50 fall just short of 1 s: the end still lands
                      JumpCase{{12.3f, 45.6f}, {100.7f, -33.3f}, 60, 2, 1.0f, 1.0f / 50},
                      JumpCase{{0, 0}, {-7.1f, 3.3f}, 10, 3, 1.2f, 1.0f / 25}));

} // namespace
