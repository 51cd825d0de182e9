/*
 * Slides a node by an offset. Each position is worked out afresh from the one captured at start,
 * so moves made by other code during the run are overwritten.
 */
#include "engine/MoveBy.h"

#include "engine/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getPosition();
}

void MoveBy::update(float time) {
    if (_target)
        _target->setPosition(_start + _delta * time);
}

} // namespace engine
