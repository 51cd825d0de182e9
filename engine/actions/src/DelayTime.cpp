/*
 * Makes autoreleased pauses; init in the header raises a negative duration to zero.
 */
#include "engine/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

} // namespace engine
