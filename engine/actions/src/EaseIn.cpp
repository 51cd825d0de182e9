/*
 * Checks the rate, then leaves the inner action to ActionEase.
 */
#include "engine/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseIn>(inner, rate);
}

bool EaseIn::init(ActionInterval* inner, float rate) {
    // A rate of 1 leaves progress unchanged.
    _rate = rate > 0 ? rate : 1;
    return ActionEase::init(inner);
}

float EaseIn::ease(float time) const {
    // With rate 2, half time gives 0.25.
    return std::pow(time, _rate);
}

} // namespace engine
