/*
 * Creates the wrapper and supplies its curve.
 */
#include "engine/EaseExponentialOut.h"

#include <cmath>

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseExponentialOut>(inner);
}

float EaseExponentialOut::ease(float time) const {
    // Half time gives 1 - 2^-5, about 0.969. Time 1 would give about 0.999, but the base passes 1
    // there itself.
    return 1.0f - std::pow(2.0f, -10.0f * time);
}

} // namespace engine
