#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

bool ActionInterval::initWithDuration(float duration) {
    _duration = duration;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    }
    _elapsed += dt;
    // The last step always lands on exactly 1, so that an action ending within the
    // tolerance of isDone() still reaches its end value.
    float t = isDone() ? 1.0f : static_cast<float>(_elapsed / _duration);
    update(std::max(0.0f, std::min(1.0f, t)));
}

bool ActionInterval::isDone() const {
    // A tolerance keeps float frame steps (n * 1/30) from needing one extra frame.
    return _elapsed >= static_cast<double>(_duration) - 1e-6;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.0f);
}

} // namespace engine
