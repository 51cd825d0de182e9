/*
 * Makes autoreleased fades; the running is inherited from FadeTo.
 */
#include "engine/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration);
}

} // namespace engine
