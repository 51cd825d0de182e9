#pragma once
// Per-frame updates, timers under a string key, and the main-thread queue.
//
// Timers belong to a target (usually a node) and are keyed by (target, key): scheduling a
// key that is already pending re-times it, unscheduling cancels it. A timer's elapsed
// time accumulates across frames and keeps the remainder when it fires, so a one-second
// timer at 30 frames per second fires every 30 frames without drift. A paused target's
// updates and timers wait (nodes are paused while they are not in the running scene).
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/MainThreadQueue.h"

namespace engine {

class Scheduler final : public MainThreadQueue {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `callback(dt)` every `interval` seconds (0: every frame), `repeat` more times
    /// after the first (kRepeatForever: until unscheduled), the first time after `delay`
    /// (or after `interval` when delay is 0).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0.0f, paused, key);
    }
    /// Runs once after `delay` seconds.
    void scheduleOnce(Callback callback, void* target, float delay, bool paused,
                      const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    /// Per-frame update of a target; lower priority values run first.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(void* target);
    /// Removes the target's timers and its update.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    /// Queues a function for the main thread's next frame. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> function) override;
    /// Runs the queued functions now (the frame loop calls it at the start of update).
    void runQueuedFunctions();

    /// One frame: queued functions, updates by priority, then timers.
    void update(float dt);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Timer;
    struct Update;
    struct TargetState {
        bool paused = false;
        unsigned users = 0; // timers and updates of the target
    };
    TargetState& target(void* t);
    void releaseTarget(void* t);
    bool targetPaused(void* t) const;
    void compact();

    std::vector<std::shared_ptr<Timer>> _timers;
    std::vector<std::shared_ptr<Update>> _updates;
    std::unordered_map<void*, TargetState> _targets;
    bool _updating = false;
    bool _needsCompact = false;
    bool _updatesDirty = false;
    float _timeScale = 1.0f;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

} // namespace engine
