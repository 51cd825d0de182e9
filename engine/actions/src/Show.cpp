/*
 * Makes the target visible on each update, whatever progress is passed in.
 */
#include "engine/Show.h"

#include "engine/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased<Show>();
}

void Show::update(float) {
    if (_target)
        _target->setVisible(true);
}

} // namespace engine
