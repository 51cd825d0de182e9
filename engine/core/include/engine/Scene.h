#pragma once
// A scene: the root of what the director shows. It spans the visible design area.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    Scene() = default;
};

/// Replaces one scene by another under a fade through a colour. The outgoing scene is
/// drawn for the first half (fading out), the incoming one for the second half.
///
/// Callbacks: at the start the outgoing scene gets onExitTransitionDidStart and the
/// incoming one onEnter; at the end the outgoing scene gets onExit (and is cleaned up)
/// and the incoming one onEnterTransitionDidFinish.
class TransitionFade final : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::BLACK);
    bool init(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }
    /// Progress 0..1.
    float getProgress() const;
    /// The scene to draw now, and the opacity (0..255) of the colour drawn over it.
    Scene* getSceneToDraw() const;
    uint8_t getFadeOpacity() const;
    const Color3B& getFadeColor() const { return _fadeColor; }

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override {}
    void onExitTransitionDidStart() override {}
    void cleanup() override;

private:
    friend class Director;
    TransitionFade() = default;
    void setOutScene(Scene* scene);
    void step(float dt);
    void finish();

    Scene* _inScene = nullptr;  // retained
    Scene* _outScene = nullptr; // retained
    float _duration = 0;
    double _elapsed = 0;
    bool _finished = false;
    Color3B _fadeColor;
};

} // namespace engine
