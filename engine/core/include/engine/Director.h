#pragma once
// The director: the running scene, the frame loop, the view, and the engine's shared
// scheduler, action manager and event dispatcher.
//
// One frame (mainLoop): unless paused, the clock advances by dt and the scheduler runs
// (main-thread queue, actions, per-frame updates, timers) and a scene transition steps;
// then a requested scene change takes effect, the renderer (if any) draws, and the
// autorelease pool is drained. While the animation is stopped a frame does nothing.
#include <functional>
#include <vector>

#include "engine/GLView.h"
#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TransitionFade;

class Director final {
public:
    static Director* getInstance();
    static bool hasInstance();

    // --- view ---
    GLView* getOpenGLView() const { return _view; }
    void setOpenGLView(GLView* view);
    /// Design size after the resolution policy (960 x 1706.67 for 1080 x 1920, fit to width).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }

    // --- frame loop ---
    void setAnimationInterval(float seconds);
    float getAnimationInterval() const { return _animationInterval; }
    /// One frame of the animation interval (headless), or of `dt` seconds.
    void mainLoop();
    void mainLoop(float dt);
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    unsigned long getTotalFrames() const { return _totalFrames; }
    /// Called after every frame's update to draw it (set by the render module).
    void setFrameRenderer(std::function<void(Director*)> renderer) {
        _renderer = std::move(renderer);
    }
    /// Called with every scene handed to runWithScene or replaceScene (a fade's incoming
    /// scene), and at once with the scene running or about to, so that what draws the
    /// frames can ready a scene before its first frame (set by the render module).
    void setScenePreparer(std::function<void(Scene*)> preparer);

    // --- scenes ---
    /// Starts with a scene, entering it at once.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the next frame (a TransitionFade fades between them).
    void replaceScene(Scene* scene);
    /// The running scene (a TransitionFade while one is in progress), or null.
    Scene* getRunningScene() const { return _runningScene; }
    /// The scenes being shown: the running one, or both sides of a transition.
    std::vector<Scene*> getScenesOnScreen() const;
    /// Leaves the running scene and clears every timer, action and listener (tests, exit).
    void end();

    // --- touches in window pixels (origin top-left) ---
    void handleTouchBegan(int id, float x, float y);
    void handleTouchMoved(int id, float x, float y);
    void handleTouchEnded(int id, float x, float y);
    void handleTouchCancelled(int id, float x, float y);

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    /// Called by a transition when it has run its course.
    void finishTransition(TransitionFade* transition);

private:
    Director();
    ~Director() = delete;
    void setNextScene();

    GLView* _view = nullptr; // retained
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    Scene* _runningScene = nullptr; // retained
    Scene* _nextScene = nullptr;    // retained
    float _animationInterval = 1.0f / 60;
    bool _paused = false;
    bool _animating = true;
    bool _displayStats = false;
    unsigned long _totalFrames = 0;
    std::function<void(Director*)> _renderer;
    std::function<void(Scene*)> _scenePreparer;
    void prepare(Scene* scene);
};

} // namespace engine
