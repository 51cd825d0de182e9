/*
 * Runs per-frame updates and keyed timers for targets, plus functions queued from other threads.
 * Each update call runs the queued functions first, then the updates by priority, then the timers.
 * Cancelling only marks an entry as removed; compact erases the marked entries, at once or, while
 * update is walking the lists, at its end. A table keyed by target holds the paused flag and
 * counts the live entries that use it, so every path that adds or removes an entry must keep that
 * count right.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

struct Scheduler::Timer {
    Callback callback;
    void* target = nullptr;
    std::string key;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0; // further runs after the first
    unsigned executed = 0;
    // Time gathered towards the next run. Each run subtracts its delay or interval, so the
    // remainder counts towards the one after.
    double elapsed = 0;
    bool waitingForDelay = false;
    bool removed = false;
};

struct Scheduler::Update {
    Callback callback;
    void* target = nullptr;
    int priority = 0;
    bool removed = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetState& Scheduler::target(void* t) {
    // Creates the entry if the target has none, with no users yet; the caller has to add itself to
    // the count.
    return _targets[t];
}

void Scheduler::releaseTarget(void* t) {
    auto it = _targets.find(t);
    // The paused flag goes with the last user, so a target scheduled again later starts from the
    // paused argument it is given then.
    if (it != _targets.end() && it->second.users > 0 && --it->second.users == 0)
        _targets.erase(it);
}

bool Scheduler::targetPaused(void* t) const {
    auto it = _targets.find(t);
    return it != _targets.end() && it->second.paused;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    for (auto& timer : _timers) {
        // Target and key together identify a timer. A match is changed in place, so the user count
        // stays as it is and the paused argument is ignored.
        if (!timer->removed && timer->target == target && timer->key == key) {
            // Re-timing a pending key: new settings, counting starts again.
            timer->callback = std::move(callback);
            timer->interval = interval;
            timer->delay = delay;
            timer->repeat = repeat;
            timer->executed = 0;
            timer->elapsed = 0;
            timer->waitingForDelay = delay > 0;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->waitingForDelay = delay > 0;
    TargetState& state = this->target(target);
    // Only the first entry of a target sets the flag; later ones share the state that is already
    // there.
    if (state.users == 0)
        state.paused = paused;
    ++state.users;
    _timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& timer : _timers) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            timer->removed = true;
            _needsCompact = true;
            releaseTarget(target);
            break;
        }
    }
    // Erasing during update would shift the entries under its index loops, so it is left to the
    // end of update.
    if (!_updating)
        compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    for (const auto& timer : _timers)
        if (!timer->removed && timer->target == target && timer->key == key)
            return true;
    return false;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback) {
    for (auto& u : _updates) {
        if (!u->removed && u->target == target) {
            u->callback = std::move(callback);
            if (u->priority != priority) {
                u->priority = priority;
                // The list is not sorted here, because update may be walking it; the new order
                // applies from the next call of update.
                _updatesDirty = true;
            }
            return;
        }
    }
    auto u = std::make_shared<Update>();
    u->callback = std::move(callback);
    u->target = target;
    u->priority = priority;
    TargetState& state = this->target(target);
    if (state.users == 0)
        state.paused = paused;
    ++state.users;
    _updates.push_back(std::move(u));
    _updatesDirty = true;
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : _updates) {
        if (!u->removed && u->target == target) {
            u->removed = true;
            _needsCompact = true;
            releaseTarget(target);
        }
    }
    if (!_updating)
        compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : _timers)
        if (!timer->removed && timer->target == target) {
            timer->removed = true;
            _needsCompact = true;
        }
    for (auto& u : _updates)
        if (!u->removed && u->target == target) {
            u->removed = true;
            _needsCompact = true;
        }
    // All entries of the target are marked by now, so its state is dropped whole instead of being
    // counted down.
    _targets.erase(target);
    if (!_updating)
        compact();
}

void Scheduler::unscheduleAll() {
    for (auto& timer : _timers)
        timer->removed = true;
    for (auto& u : _updates)
        u->removed = true;
    _targets.clear();
    _needsCompact = true;
    if (!_updating)
        compact();
}

void Scheduler::pauseTarget(void* t) {
    // Only targets with timers or updates are tracked; nodes schedule paused while they
    // are not running.
    auto it = _targets.find(t);
    if (it != _targets.end())
        it->second.paused = true;
}

void Scheduler::resumeTarget(void* t) {
    auto it = _targets.find(t);
    if (it == _targets.end())
        return;
    it->second.paused = false;
}

bool Scheduler::isTargetPaused(void* t) const {
    return targetPaused(t);
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    // The lock covers the queue only; timers, updates and target states are not guarded by it.
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(function));
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Taking the whole queue lets the functions run without the lock, so one of them can queue
        // another without a deadlock. That one waits for the next update call.
        functions.swap(_queue);
    }
    for (auto& f : functions)
        if (f)
            f();
}

void Scheduler::compact() {
    if (!_needsCompact)
        return;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                 [](const std::shared_ptr<Timer>& t) { return t->removed; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                  [](const std::shared_ptr<Update>& u) { return u->removed; }),
                   _updates.end());
    _needsCompact = false;
}

void Scheduler::update(float dt) {
    runQueuedFunctions();
    // Scaled after the queued functions have run, so they do not depend on the time scale; updates
    // and timers do.
    dt *= _timeScale;
    _updating = true;

    if (_updatesDirty) {
        // Lower priorities run first, and the stable sort keeps equal ones in their present order.
        std::stable_sort(_updates.begin(), _updates.end(),
                         [](const std::shared_ptr<Update>& a, const std::shared_ptr<Update>& b) {
                             return a->priority < b->priority;
                         });
        _updatesDirty = false;
    }
    // Entries added while updating wait for the next frame.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // Holding a copy of the pointer keeps the entry valid when a callback adds updates and the
        // vector reallocates.
        std::shared_ptr<Update> u = _updates[i];
        if (!u->removed && !targetPaused(u->target))
            u->callback(dt);
    }

    // Counted after the updates have run, so timers added by an update callback are included in
    // this frame.
    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        std::shared_ptr<Timer> t = _timers[i];
        if (t->removed || targetPaused(t->target))
            continue;
        t->elapsed += dt;
        // A very long frame runs a timer a bounded number of times, not unboundedly.
        for (int runs = 0; runs < 16 && !t->removed; ++runs) {
            float ran = 0;
            // The delay stands in for the first interval: delay 1 and interval 0.5 give runs at 1,
            // 1.5 and 2.
            if (t->waitingForDelay) {
                if (t->elapsed < t->delay)
                    break;
                t->elapsed -= t->delay;
                t->waitingForDelay = false;
                ran = t->delay;
            } else if (t->interval <= 0) {
                // Without an interval there is nothing to catch up on, so the timer runs once a
                // frame and is told the frame time.
                if (runs > 0)
                    break;
                ran = dt;
                t->elapsed = 0;
            } else {
                if (t->elapsed < t->interval)
                    break;
                t->elapsed -= t->interval;
                ran = t->interval;
            }
            // Tested before counting this run: with repeat 2 the third run finds executed at 2 and
            // is the last.
            const bool last = t->repeat != kRepeatForever && t->executed >= t->repeat;
            // Counted before the call, so that a callback re-timing its own key leaves the count
            // at zero.
            ++t->executed;
            if (last) {
                // Removed before the call so the callback may schedule the same key again.
                t->removed = true;
                _needsCompact = true;
                releaseTarget(t->target);
            }
            Callback cb = t->callback; // the callback may re-time or cancel its own timer
            cb(ran);
            if (last)
                break;
        }
        if (!t->removed && t->interval > 0 && t->elapsed > t->interval)
            t->elapsed = t->interval; // dropped backlog after a bounded burst
    }
    _updating = false;
    compact();
}

} // namespace engine
