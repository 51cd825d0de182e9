/*
 * Forwards start, stop and update to the inner action, whose duration it takes over; init fails on
 * a null inner action, so the other methods use it unchecked.
 */
#include "engine/ActionEase.h"

#include "engine/Log.h"

namespace engine {

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        ENGINE_ASSERT_LINE();
        return false;
    }
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    // The ends bypass the curve, so the inner action finishes at exactly 1 even where the curve
    // falls short.
    _inner->update(time >= 1.0f ? 1.0f : time <= 0.0f ? 0.0f : ease(time));
}

} // namespace engine
