/*
 * Turns a node to an absolute angle by the shorter way round, chosen from its rotation at start.
 */
#include "engine/RotateTo.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) {
    return createAutoreleased<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle) {
    _end = angle;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target)
        return;
    _start = target->getRotation();
    // The remainder lies strictly between -360 and 360, so one correction is enough: from 350 to
    // 10 it is -340, which becomes 20.
    float delta = std::fmod(_end - _start, 360.0f);
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    _delta = delta;
}

void RotateTo::update(float time) {
    if (!_target)
        return;
    // Ends on the angle as given (not one turn off it).
    _target->setRotation(time >= 1.0f ? _end : _start + _delta * time);
}

} // namespace engine
