/*
 * Plays one inner action a set number of times by turning overall progress into rounds, with a
 * start, updates and a stop of the inner action for each round.
 */
#include "engine/Repeat.h"

#include "engine/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) {
        ENGINE_ASSERT_LINE();
        return false;
    }
    _inner = action;
    _times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted)
        _inner->stop();
    _innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float time) {
    // An inner action may remove the node and with it the last outside reference, so this one
    // keeps the object alive until the loop ends.
    RefPtr<Repeat> keep(this);
    // Progress in rounds; at the end every remaining round completes.
    const double rounds = time >= 1.0f ? _times : static_cast<double>(time) * _times;
    while (_completed < _times && _target) {
        if (!_innerStarted) {
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
        // With 4 times and time 0.6, rounds is 2.4: two rounds are completed, then the third is
        // updated with 0.4.
        const double local = rounds - _completed;
        if (local < 1.0 - 1e-6 && time < 1.0f) {
            _inner->update(static_cast<float>(local < 0 ? 0 : local));
            return;
        }
        _inner->update(1.0f);
        if (!_innerStarted)
            return; // stopped from inside
        _inner->stop();
        _innerStarted = false;
        ++_completed;
    }
}

} // namespace engine
