/*
 * Takes the target off its parent with cleanup on, or does nothing without a target.
 */
#include "engine/RemoveSelf.h"

#include "engine/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float) {
    if (_target)
        _target->removeFromParentAndCleanup(true);
}

} // namespace engine
