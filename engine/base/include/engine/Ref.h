#pragma once
// Intrusive reference counting. An object starts with one reference owned by whoever
// created it; `autorelease` hands that reference to the pool, which gives it back at the
// end of the frame. Node classes are built by a static `create` returning an
// autoreleased object, so a node nobody retains dies after the frame.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; the object is deleted when none are left.
    void release();
    /// Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

protected:
    Ref() = default;

private:
    // Atomic: ad and other platform callbacks run on their own threads and may copy
    // references (listeners, nodes) while the main thread's pool releases them.
    std::atomic<unsigned> _referenceCount{1};
};

/// The pool that `autorelease` feeds; the director drains it after every frame.
class AutoreleasePool final {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    /// Releases every object added since the last drain (objects autoreleased while
    /// draining wait for the next drain).
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

/// Builds T with `init(args...)`, autoreleased; null when init fails.
template <typename T, typename... Args> T* createAutoreleased(Args&&... args) {
    T* obj = new (std::nothrow) T();
    if (obj && obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

/// Stores `value` in a pointer that holds a reference: the new object is retained before
/// the old one is released, so storing the object already held (or null) is safe.
template <typename T, typename U> void setRetained(T*& slot, U* value) {
    if (value)
        value->retain();
    if (slot)
        slot->release();
    slot = value;
}

/// Owning smart pointer for Ref objects (retains on store, releases on reset).
template <typename T> class RefPtr final {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {
        if (_p)
            _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(_p, o._p);
        return *this;
    }
    ~RefPtr() {
        if (_p)
            _p->release();
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

private:
    T* _p = nullptr;
};

} // namespace engine
