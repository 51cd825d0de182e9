/*
 * Sets up a scene the size of the window and a fade that leads from one scene to another. The fade
 * is itself a scene that retains both others: it draws the outgoing one in the first half and the
 * incoming one in the second, under a colour that is opaque at the midpoint. step advances the
 * time and tells the director once the duration is reached, while onEnter and onExit pass the
 * matching lifecycle calls on to the two scenes.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

#include <algorithm>

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init())
        return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new (std::nothrow) TransitionFade();
    if (t && t->init(duration, scene, color)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init())
        return false;
    _duration = std::max(0.0f, duration);
    _inScene = scene;
    _inScene->retain();
    _fadeColor = color;
    return true;
}

TransitionFade::~TransitionFade() {
    // Null when init failed before it stored the scene, a case create handles by deleting the
    // object.
    if (_inScene)
        _inScene->release();
    if (_outScene)
        _outScene->release();
}

void TransitionFade::setOutScene(Scene* scene) {
    engine::setRetained(_outScene, scene);
}

float TransitionFade::getProgress() const {
    if (_duration <= 0)
        return 1.0f;
    return static_cast<float>(std::min(1.0, _elapsed / _duration));
}

Scene* TransitionFade::getSceneToDraw() const {
    return getProgress() < 0.5f && _outScene ? _outScene : _inScene;
}

uint8_t TransitionFade::getFadeOpacity() const {
    float p = getProgress();
    // Rises to 1 at the midpoint and falls again, so the scene swap is hidden: progress 0.25 gives
    // 0.5 and an opacity of 128, progress 0.5 gives 255.
    float a = p < 0.5f ? p * 2 : (1 - p) * 2;
    return static_cast<uint8_t>(std::max(0.0f, std::min(1.0f, a)) * 255 + 0.5f);
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (_outScene)
        _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionFade::step(float dt) {
    if (_finished)
        return;
    _elapsed += dt;
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (_elapsed >= _duration - 1e-6)
        finish();
}

void TransitionFade::finish() {
    _finished = true;
    // The director swaps the incoming scene in at the next frame.
    Director::getInstance()->finishTransition(this);
}

void TransitionFade::onExit() {
    Scene::onExit();
    // The outgoing scene gets its exit and cleanup only now, since it may be drawn during the
    // fade.
    if (_outScene) {
        _outScene->onExit();
        _outScene->cleanup();
    }
    _inScene->onEnterTransitionDidFinish();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    // The incoming scene lives on as the running scene: not cleaned up here.
}

} // namespace engine
