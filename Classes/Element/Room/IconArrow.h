#pragma once
// The pointing arrow of the tutorial and the room: bobs, or points a swipe.
#include <engine/Node.h>

namespace engine {
class ParticleSystem;
}

class IconArrow : public engine::Node {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/icon_arrow.csb";
    enum kMode { kNormal = 0, kTurned = 1, kSwipe = 2 };

    static IconArrow* create();
    bool init() override;

    virtual engine::ParticleSystem* getParticle() const { return particle; }
    virtual void setParticle(engine::ParticleSystem* p) { particle = p; }

    /// Mode 1: turned by 60 degrees, bobbing; mode 2: the swipe gesture at half speed;
    /// anything else: bobbing.
    void show(int mode);
    void hide();
    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr;
    engine::ParticleSystem* particle = nullptr;
};
