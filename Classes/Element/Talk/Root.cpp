/*
 * Starts a script by handing its own id to next as the route.
 */
#include "Element/Talk/Root.h"

Root* Root::create() {
    return engine::createAutoreleased<Root>();
}

void Root::operation(TalkBase& talk) {
    engine::RefPtr<Root> keep(this);
    next(talk, getId(), false);
}
