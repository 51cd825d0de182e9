/*
 * Emits particles at a steady rate, moves them in straight lines and drops them when their life is
 * over. Each update ages and removes old particles first, then emits new ones while the system is
 * active, and last may take the node out of its parent. resetSystem restores the seed, so a run
 * with the same settings and frame times repeats itself.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr uint32_t kSeed = 0x9E3779B9u;
constexpr float kTwoPi = 6.28318530717958647692f;
} // namespace

ParticleSystem* ParticleSystem::create(const std::string& image) {
    return createAutoreleased<ParticleSystem>(image);
}

bool ParticleSystem::init() {
    return init(std::string());
}

bool ParticleSystem::init(const std::string& image) {
    if (!Node::init())
        return false;
    _image = image;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The result runs from 0 up to, but not including, 1, as 24 bits fit a float exactly. The seed
// must not be zero, or it would stay zero.
float ParticleSystem::nextRandom() {
    // xorshift32: small, fast, and the same everywhere.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitDebt = 0;
    _seed = kSeed;
    _particles.clear();
}

void ParticleSystem::stopSystem() {
    _active = false;
    _emitDebt = 0;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0)
        return;
    for (auto& p : _particles) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     _particles.end());

    if (_active) {
        _elapsed += dt;
        // Fractions carry over: at a rate of 30 and frames of 1/60 s the debt grows by 0.5, giving
        // one particle every second frame.
        _emitDebt += static_cast<double>(_rate) * dt;
        // Particles due beyond the free slots are dropped at once, not counted off one
        // by one: a rate read as 1e100 (or infinity) would otherwise never end the frame.
        const double due = std::floor(_emitDebt);
        const size_t room = _maxParticles - std::min<size_t>(_particles.size(), _maxParticles);
        const size_t emit = due < static_cast<double>(room) ? static_cast<size_t>(due) : room;
        // Infinity minus infinity is NaN, which would spoil the debt for good, so a non-finite
        // debt restarts at zero.
        _emitDebt = std::isfinite(_emitDebt) ? _emitDebt - due : 0.0;
        for (size_t i = 0; i < emit; ++i) {
            Particle p;
            const float angle = nextRandom() * kTwoPi;
            const float speed = _speed * (0.5f + nextRandom());
            p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
            p.life = _life * (0.75f + 0.5f * nextRandom());
            p.color = _startColor;
            _particles.push_back(p);
        }
        // A negative duration emits until stopSystem is called. Particles already out live on
        // after the stop.
        if (_duration >= 0 && _elapsed >= _duration)
            stopSystem();
    }
    if (!_active && _particles.empty() && _autoRemove && getParent()) {
        _autoRemove = false;
        removeFromParentAndCleanup(true);
    }
}

} // namespace engine
