#pragma once
// A particle emitter stand-in: emits particles from its position at a rate, each living a
// while and moving outwards at a speed, in a colour. The particles are computed from a
// fixed seed, so the same emitter stepped the same way gives the same particles; the
// renderer draws them with the emitter's image.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;

    struct Particle {
        Vec2 position; // in the emitter's space
        Vec2 velocity; // points per second
        float age = 0;
        float life = 1;
        Color4B color; // the start colour; drawing fades it over age / life
    };

    static ParticleSystem* create(const std::string& image = std::string());
    bool init() override;
    bool init(const std::string& image);

    void setImage(const std::string& image) { _image = image; }
    const std::string& getImage() const { return _image; }
    /// Particles per second; a negative or NaN rate emits none.
    void setEmissionRate(float rate) { _rate = rate > 0 ? rate : 0; }
    float getEmissionRate() const { return _rate; }
    /// Seconds each particle lives.
    void setLife(float seconds) { _life = seconds < 0 ? 0 : seconds; }
    float getLife() const { return _life; }
    void setSpeed(float pointsPerSecond) { _speed = pointsPerSecond; }
    float getSpeed() const { return _speed; }
    void setStartColor(const Color4B& color) { _startColor = color; }
    const Color4B& getStartColor() const { return _startColor; }
    /// Seconds the emitter emits after a reset (kDurationInfinity: until stopped).
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    /// Most particles alive at once.
    void setTotalParticles(unsigned count) { _maxParticles = count; }
    unsigned getTotalParticles() const { return _maxParticles; }
    /// Removes the emitter from its parent once it has stopped and its particles are gone.
    void setAutoRemoveOnFinish(bool remove) { _autoRemove = remove; }

    /// Starts emitting again from nothing.
    void resetSystem();
    /// Stops emitting; live particles run out their lives.
    void stopSystem();
    /// Emitting (a reset emitter whose duration has not run out).
    bool isActive() const { return _active; }
    const std::vector<Particle>& getParticles() const { return _particles; }
    size_t getParticleCount() const { return _particles.size(); }

    void onEnter() override;
    void update(float dt) override;

    ParticleSystem() = default;

private:
    float nextRandom(); // 0..1 from the emitter's own generator

    std::string _image;
    float _rate = 10;
    float _life = 1;
    float _speed = 100;
    Color4B _startColor{255, 255, 255, 255};
    float _duration = kDurationInfinity;
    unsigned _maxParticles = 64;
    bool _autoRemove = false;
    bool _active = true;
    double _elapsed = 0;
    double _emitDebt = 0;
    uint32_t _seed = 0x9E3779B9u;
    std::vector<Particle> _particles;
};

} // namespace engine
