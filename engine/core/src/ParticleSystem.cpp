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
        _emitDebt += static_cast<double>(_rate) * dt;
        while (_emitDebt >= 1.0) {
            _emitDebt -= 1.0;
            if (_particles.size() >= _maxParticles)
                continue;
            Particle p;
            const float angle = nextRandom() * kTwoPi;
            const float speed = _speed * (0.5f + nextRandom());
            p.velocity = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
            p.life = _life * (0.75f + 0.5f * nextRandom());
            p.color = _startColor;
            _particles.push_back(p);
        }
        if (_duration >= 0 && _elapsed >= _duration)
            stopSystem();
    }
    if (!_active && _particles.empty() && _autoRemove && getParent()) {
        _autoRemove = false;
        removeFromParentAndCleanup(true);
    }
}

} // namespace engine
