/*
 * Turns a node by a fixed angle from the rotation it had at start. The angle is not wrapped, so a
 * delta of 720 makes two full turns.
 */
#include "engine/RotateBy.h"

#include "engine/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createAutoreleased<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle) {
    _delta = deltaAngle;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getRotation();
}

void RotateBy::update(float time) {
    if (_target)
        _target->setRotation(_start + _delta * time);
}

} // namespace engine
