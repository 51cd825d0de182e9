/*
 * Runs the frame loop and owns the change from one scene to the next. Each frame advances the
 * clock, the scheduler (with the actions first) and a running fade, then switches to a waiting
 * scene, draws, and drains the autorelease pool. Scene changes are only queued in _nextScene,
 * apart from the very first scene, and setNextScene() carries them out between the update and the
 * drawing. While a fade runs, it is itself the running scene and stands for both the outgoing and
 * the incoming one. Touches come in by window position and go to the event dispatcher in design
 * coordinates.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneGraphView.h"
#include "engine/Scheduler.h"

#include <atomic>
#include <climits>

namespace engine {
namespace {
std::atomic<Director*> g_director{nullptr};

// The scenes on screen as the event dispatcher sees them.
class ScenesOnScreen final : public SceneGraphView {
public:
    bool isRunning(const Node* node) const override { return node->isRunning(); }
    // One counter runs through all scenes, so a higher rank means drawn later. Under a fade the
    // incoming scene therefore ranks above the outgoing one.
    void rankByDrawingOrder(std::unordered_map<const Node*, int>& ranks) const override {
        int next = 0;
        for (Scene* s : Director::getInstance()->getScenesOnScreen())
            collect(s, ranks, next);
    }

private:
    // Drawing order: children below 0 first, then the node, then the others.
    static void collect(Node* node, std::unordered_map<const Node*, int>& ranks, int& next) {
        // getChildren() sorts by z order first, which is why the loop below can stop at the first
        // child that is not negative. With children at -1, 0 and 2 and no grandchildren, the ranks
        // are 0 for the first child, 1 for the node, then 2 and 3.
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            collect(children[i], ranks, next);
        ranks[node] = next++;
        for (; i < children.size(); ++i)
            collect(children[i], ranks, next);
    }
};

const SceneGraphView* scenesOnScreen() {
    static const ScenesOnScreen view;
    return &view;
}

} // namespace

Director* Director::getInstance() {
    Director* d = g_director.load();
    if (!d) {
        d = new Director();
        g_director.store(d);
    }
    return d;
}

// Lets a node's destructor ask for the Director without creating one.
bool Director::hasInstance() {
    return g_director.load() != nullptr;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher(scenesOnScreen())) {
    MainThreadQueue::setCurrent(_scheduler);
    // Actions step first in every frame, before per-frame updates and timers.
    _scheduler->scheduleUpdate(_actionManager, INT_MIN, false,
                               [this](float dt) { _actionManager->update(dt); });
}

void Director::setOpenGLView(GLView* view) {
    engine::setRetained(_view, view);
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size(960, 1704);
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

void Director::setAnimationInterval(float seconds) {
    if (seconds > 0)
        _animationInterval = seconds;
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    _paused = false;
}

void Director::startAnimation() {
    _animating = true;
}

void Director::mainLoop() {
    mainLoop(_animationInterval);
}

void Director::mainLoop(float dt) {
    if (!_animating) {
        AutoreleasePool::getInstance()->drain();
        return;
    }
    // A pause holds back time, timers, actions and the fade, but a queued scene is still entered
    // and the frame is still drawn.
    if (!_paused) {
        Clock::getInstance()->advance(dt);
        _scheduler->update(dt);
        if (auto* t = dynamic_cast<TransitionFade*>(_runningScene))
            t->step(dt);
    }
    // Done after the update, so a scene is not torn down while one of its own timers or actions is
    // still on the call stack.
    if (_nextScene)
        setNextScene();
    if (_renderer)
        _renderer(this);
    // Drained last, so that objects autoreleased during the frame last through its drawing.
    AutoreleasePool::getInstance()->drain();
    ++_totalFrames;
}

void Director::setScenePreparer(std::function<void(Scene*)> preparer) {
    _scenePreparer = std::move(preparer);
    // A scene chosen before the preparer was set gets prepared now, the waiting one before the
    // running one.
    prepare(_nextScene ? _nextScene : _runningScene);
}

void Director::prepare(Scene* scene) {
    if (!_scenePreparer || !scene)
        return;
    // A fade is only a wrapper; the scene that needs preparing is the incoming one.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene))
        scene = fade->getInScene();
    if (scene)
        _scenePreparer(scene);
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    prepare(scene);
    if (_runningScene) {
        ENGINE_ASSERT_LINE(); // already running: use replaceScene
        replaceScene(scene);
        return;
    }
    // This reference passes to _nextScene and from there to _runningScene, so it is released when
    // the scene leaves. With nothing on screen there is no reason to wait for the end of a frame.
    scene->retain();
    _nextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    prepare(scene);
    // Only one scene can wait. A second call before the switch replaces the first scene, which
    // then never enters.
    engine::setRetained(_nextScene, scene);
}

void Director::finishTransition(TransitionFade* transition) {
    // A fade that has already been replaced must not bring its scene back.
    if (transition != _runningScene || !transition->getInScene())
        return;
    Scene* in = transition->getInScene();
    // Queued like any other scene; setNextScene() knows the end of a fade by finding that the next
    // scene is the fade's own incoming one.
    engine::setRetained(_nextScene, in);
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Emptied before any scene callback runs, so a scene requested from an onEnter() or onExit()
    // below is kept for a later switch. The reference held here moves to _runningScene.
    _nextScene = nullptr;

    auto* runningTransition = dynamic_cast<TransitionFade*>(_runningScene);
    auto* newTransition = dynamic_cast<TransitionFade*>(next);

    // A new scene while a transition is still under way: the transition ends now.
    if (runningTransition && next != runningTransition->getInScene()) {
        Scene* in = runningTransition->getInScene();
        // The fade may hold the last reference to its incoming scene, so the Director takes its
        // own before letting the fade go. From here on that scene counts as the running one and
        // leaves by the normal path below.
        in->retain();
        runningTransition->onExit();
        runningTransition->cleanup();
        runningTransition->release();
        _runningScene = in;
        runningTransition = nullptr;
    }

    // Touches under way belong to the scenes as they were, so none is carried across the change.
    _eventDispatcher->cancelAllTouches();

    if (newTransition) {
        // The transition takes over the running scene, which leaves when it ends.
        newTransition->setOutScene(_runningScene);
        // Given up only after the fade has been handed the scene. It gets no exit calls here,
        // since it stays on screen during the fade.
        if (_runningScene)
            _runningScene->release();
        _runningScene = newTransition;
        newTransition->onEnter();
        // With no duration there is nothing to step through, so the fade ends at once.
        if (newTransition->getDuration() <= 0)
            newTransition->finish();
        return;
    }

    if (runningTransition) {
        // The transition has ended: its incoming scene is already entered.
        runningTransition->onExit();
        // Only the fade itself is taken down. The next scene must not get a second onEnter() here.
        runningTransition->cleanup();
        runningTransition->release();
        _runningScene = next;
        return;
    }

    if (_runningScene) {
        // The order matters: the exit calls pause the scene's nodes, cleanup() then drops their
        // actions and timers, and only then may the release destroy them.
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = next;
    _runningScene->onEnter();
    _runningScene->onEnterTransitionDidFinish();
}

std::vector<Scene*> Director::getScenesOnScreen() const {
    std::vector<Scene*> scenes;
    if (auto* t = dynamic_cast<TransitionFade*>(_runningScene)) {
        if (t->getOutScene())
            scenes.push_back(t->getOutScene());
        scenes.push_back(t->getInScene());
    } else if (_runningScene) {
        scenes.push_back(_runningScene);
    }
    return scenes;
}

void Director::end() {
    if (_nextScene) {
        _nextScene->release();
        _nextScene = nullptr;
    }
    // Under a transition both scenes have entered: the transition ends first, then its
    // incoming scene leaves like any running scene.
    if (auto* t = dynamic_cast<TransitionFade*>(_runningScene)) {
        Scene* in = t->getInScene();
        // Taken before the fade is released, as in setNextScene(), so the incoming scene outlives
        // it.
        in->retain();
        t->onExit();
        t->cleanup();
        t->release();
        _runningScene = in;
    }
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    // Nodes held elsewhere keep no timers, actions or listeners alive past the end.
    _eventDispatcher->cancelAllTouches();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    // unscheduleAll() also dropped the action manager's own update, which the constructor had set
    // up. Without this, no action would move if a scene were run again later.
    _scheduler->scheduleUpdate(_actionManager, INT_MIN, false,
                               [this](float dt) { _actionManager->update(dt); });
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::getInstance()->drain();
}

namespace {
void touch(EventTouch::kEventCode code, int id, float x, float y) {
    Director* d = Director::getInstance();
    // With no view the point is passed on unchanged.
    Vec2 p = d->getOpenGLView() ? d->getOpenGLView()->windowToDesign(x, y) : Vec2(x, y);
    d->getEventDispatcher()->dispatchTouch(code, id, p);
}
} // namespace

void Director::handleTouchBegan(int id, float x, float y) {
    touch(EventTouch::kEventCode::kBegan, id, x, y);
}
void Director::handleTouchMoved(int id, float x, float y) {
    touch(EventTouch::kEventCode::kMoved, id, x, y);
}
void Director::handleTouchEnded(int id, float x, float y) {
    touch(EventTouch::kEventCode::kEnded, id, x, y);
}
void Director::handleTouchCancelled(int id, float x, float y) {
    touch(EventTouch::kEventCode::kCancelled, id, x, y);
}

} // namespace engine
