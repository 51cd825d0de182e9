/*
 * Scales a node from the scale it had at start to given end values, with each axis interpolated on
 * its own.
 */
#include "engine/ScaleTo.h"

#include "engine/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleTo::update(float time) {
    if (!_target)
        return;
    // Start plus difference can miss the end by a rounding error, so the final values are set as
    // given. Progress above 1 also ends here.
    if (time >= 1.0f)
        _target->setScale(_endX, _endY);
    else
        _target->setScale(_startX + (_endX - _startX) * time, _startY + (_endY - _startY) * time);
}

} // namespace engine
