/*
 * Blends from the opacity found at the start to the one given at init, writing the result to the
 * node on each update.
 */
#include "engine/FadeTo.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    _toOpacity = opacity;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here rather than in init, so a fade later in a sequence begins from the opacity left by
    // earlier steps.
    if (target)
        _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time) {
    if (!_target)
        return;
    // From 255 to 0 at time 0.25 this is 191.25, rounded to 191.
    const float value = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * time;
    _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

} // namespace engine
