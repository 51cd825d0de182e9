/*
 * Counts references atomically and parks autoreleased objects in a pool, which releases an object
 * once for each time it was added.
 */
#include "engine/Ref.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    unsigned count = _referenceCount.load(std::memory_order_relaxed);
    // The retry loop checks for 0 before it subtracts, so a surplus release is reported instead of
    // wrapping the count round.
    do {
        if (count == 0) {
            ENGINE_ASSERT_LINE();
            return;
        }
    } while (!_referenceCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                                    std::memory_order_relaxed));
    // This is the value before the decrement, so 1 means the last reference has gone.
    if (count == 1)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    // Never deleted, so static objects destroyed at exit can still use it.
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> objects;
    objects.swap(_objects);
    for (Ref* obj : objects)
        obj->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
