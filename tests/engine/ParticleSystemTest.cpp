// The particle-system stand-in: emits at its rate while active, particles live out their
// lives after a stop, the same steps give the same particles, and a reset starts over.
#include <engine/ParticleSystem.h>

#include <cmath>
#include <limits>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public testing_support::HeadlessFixture {
protected:
    ParticleSystem* emitter(float rate, float life) {
        ParticleSystem* p = ParticleSystem::create("particle/star.png");
        p->setEmissionRate(rate);
        p->setLife(life);
        p->setSpeed(100);
        scene()->addChild(p);
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhileActive) {
    ParticleSystem* p = emitter(30, 10);
    EXPECT_TRUE(p->isActive());
    step(30); // one second
    EXPECT_EQ(p->getParticleCount(), 30u);
    EXPECT_EQ(p->getImage(), "particle/star.png");
}

// A layout can give any number as the rate: the frame still ends, the system holds its
// total, and what could not be emitted is not owed later.
TEST_F(ParticleSystemTest, AnyRateFillsAtMostTheTotalAndEndsTheFrame) {
    struct Case {
        float rate;
        size_t afterASecond;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{1e30f, 8}, {inf, 8}, {-inf, 0}, {std::nanf(""), 0}, {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ParticleSystem* p = emitter(c.rate, 10);
        p->setTotalParticles(8);
        step(30);
        EXPECT_EQ(p->getParticleCount(), c.afterASecond);
        p->removeFromParent();
    }
    ParticleSystem* p = emitter(1e30f, 0.1f);
    p->setTotalParticles(8);
    step(1);
    p->setEmissionRate(0);
    step(10); // the eight have died; nothing more is due
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StoppedParticlesLiveOutTheirLives) {
    ParticleSystem* p = emitter(30, 0.5f);
    step(15);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    const size_t alive = p->getParticleCount();
    EXPECT_GT(alive, 0u);
    step(1);
    EXPECT_LE(p->getParticleCount(), alive);
    step(30); // the longest life is 1.25 x 0.5 s
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TheSameStepsGiveTheSameParticles) {
    ParticleSystem* a = emitter(20, 2);
    ParticleSystem* b = emitter(20, 2);
    step(20);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (size_t i = 0; i < a->getParticleCount(); ++i) {
        EXPECT_EQ(a->getParticles()[i].position, b->getParticles()[i].position);
        EXPECT_EQ(a->getParticles()[i].life, b->getParticles()[i].life);
    }
    const Vec2 first = a->getParticles()[0].position;
    a->resetSystem();
    EXPECT_EQ(a->getParticleCount(), 0u);
    step(20);
    EXPECT_EQ(a->getParticles()[0].position, first) << "a reset starts the same sequence";
}

TEST_F(ParticleSystemTest, ResetAfterStopEmitsAgain) {
    ParticleSystem* p = emitter(30, 0.2f);
    p->stopSystem();
    step(10);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    step(3);
    EXPECT_EQ(p->getParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, ADurationStopsItAndAutoRemoveTakesItAway) {
    ParticleSystem* p = emitter(30, 0.1f);
    p->setDuration(0.5f);
    p->setAutoRemoveOnFinish(true);
    p->setTotalParticles(2);
    step(5);
    EXPECT_LE(p->getParticleCount(), 2u);
    step(15);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, NothingMovesOutsideTheScene) {
    ParticleSystem* p = ParticleSystem::create();
    p->retain();
    step(10);
    EXPECT_EQ(p->getParticleCount(), 0u);
    p->release();
}

} // namespace
