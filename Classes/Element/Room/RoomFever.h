#pragma once
// The fever effect: a cut-in with the chara, then a loop over the room while items rain.
#include <functional>

#include <engine/Node.h>

namespace engine {
class ParticleSystem;
}

class RoomFever final : public engine::Node {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/room_fever.csb";
    /// The stars burst when the cut-in's title lands.
    static constexpr float kStarDelay = 0.5666667f;
    /// How long they burst.
    static constexpr float kStarSeconds = 0.8f;
    /// Tag of the stars' delayed start on this node.
    static constexpr int kStarActionTag = 400;

    static RoomFever* create();
    bool init() override;
    ~RoomFever() override;

    virtual engine::ParticleSystem* getParticle() const { return particle; }
    /// Retains the new emitter and releases the old one.
    virtual void setParticle(engine::ParticleSystem* p);

    /// Shows the cut-in, then loops; `callback` runs when the cut-in has ended.
    void playAnimation(std::function<void()> callback);
    void stopAnimation();
    /// The cut-in shows the current chara.
    void updateChara();

    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr;                // child
    engine::ParticleSystem* particle = nullptr; // retained
};
