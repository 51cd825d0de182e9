/*
 * Creates both kinds of listener, returning null when memory runs out and otherwise an
 * autoreleased object that the caller must register or retain to keep.
 */
#include "engine/EventListener.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    auto* l = new (std::nothrow) EventListenerCustom(eventName, std::move(callback));
    if (l)
        l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new (std::nothrow) EventListenerTouchOneByOne();
    if (l)
        l->autorelease();
    return l;
}

} // namespace engine
