/*
 * Hides the target on each update, whatever progress is passed in.
 */
#include "engine/Hide.h"

#include "engine/Node.h"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

void Hide::update(float) {
    if (_target)
        _target->setVisible(false);
}

} // namespace engine
