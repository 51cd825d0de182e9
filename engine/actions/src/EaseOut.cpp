/*
 * Checks the rate, then leaves the inner action to ActionEase.
 */
#include "engine/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseOut>(inner, rate);
}

bool EaseOut::init(ActionInterval* inner, float rate) {
    // Keeps the divisor in ease above zero.
    _rate = rate > 0 ? rate : 1;
    return ActionEase::init(inner);
}

float EaseOut::ease(float time) const {
    // With rate 2, a quarter of the time gives 0.5.
    return std::pow(time, 1.0f / _rate);
}

} // namespace engine
