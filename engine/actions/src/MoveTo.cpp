#include "engine/MoveTo.h"

#include "engine/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getPosition();
}

void MoveTo::update(float time) {
    if (!_target)
        return;
    // The end is set as given, not as start + (end - start), so it is exact.
    _target->setPosition(time >= 1.0f ? _end : _start + (_end - _start) * time);
}

} // namespace engine
