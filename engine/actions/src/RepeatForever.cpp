#include "engine/RepeatForever.h"

#include "engine/Log.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        ENGINE_ASSERT_LINE();
        return false;
    }
    _inner = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _rounds = 0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    RefPtr<RepeatForever> keep(this);
    _elapsed += dt;
    _inner->step(dt);
    // A frame longer than a round runs a bounded number of rounds; an inner action of no
    // duration runs once per frame.
    for (int guard = 0; guard < 64 && _target && _inner->isDone(); ++guard) {
        const double over =
            static_cast<double>(_inner->getElapsed()) - static_cast<double>(_inner->getDuration());
        _inner->stop();
        ++_rounds;
        if (!_target)
            return;
        _inner->startWithTarget(_target);
        if (_inner->getDuration() <= 0)
            return;
        // May be slightly negative when the round ended within the tolerance: the next
        // round then starts that much later, which keeps the rounds from drifting.
        _inner->step(static_cast<float>(over));
    }
}

} // namespace engine
