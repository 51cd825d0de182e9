/*
 * Runs several actions side by side on one target and lasts as long as the longest. An update
 * turns the common progress into elapsed time and rescales it to each action's own length, so
 * shorter ones finish early; a flag per entry then keeps them out of later updates.
 */
#include "engine/Spawn.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        ENGINE_ASSERT_LINE();
        return false;
    }
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            ENGINE_ASSERT_LINE();
            return false;
        }
        _entries.push_back({RefPtr<FiniteTimeAction>(a), false});
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& e : _entries) {
        e.finished = false;
        e.action->startWithTarget(target);
    }
    _running = true;
}

void Spawn::stop() {
    if (_running)
        for (auto& e : _entries)
            if (!e.finished)
                e.action->stop();
    _running = false;
    ActionInterval::stop();
}

void Spawn::update(float time) {
    // An inner action may drop the last outside reference, and _running is still read after its
    // call.
    RefPtr<Spawn> keep(this);
    const double now = static_cast<double>(time) * _duration;
    for (auto& e : _entries) {
        if (!_running)
            return; // stopped from inside one of the actions
        if (e.finished)
            continue;
        const double length = e.action->getDuration();
        // With a longest of 4 and an action of 2, time 0.25 means 1 elapsed, so that action gets
        // 0.5. One of no duration completes on the first update.
        const double local = time >= 1.0f || length <= 0 ? 1.0 : now / length;
        if (local >= 1.0 - 1e-6) {
            e.finished = true;
            e.action->update(1.0f);
            if (_running)
                e.action->stop();
        } else {
            e.action->update(static_cast<float>(local));
        }
    }
}

} // namespace engine
