/*
 * Makes autoreleased fades; the running is inherited from FadeTo.
 */
#include "engine/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration);
}

} // namespace engine
