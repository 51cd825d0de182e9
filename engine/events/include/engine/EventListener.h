#pragma once
// Listeners: a custom-event listener for one event name, and a touch listener that claims
// the touches its onTouchBegan accepts.
#include <atomic>
#include <functional>
#include <set>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class kType { kCustom, kTouchOneByOne };
    kType getType() const { return _type; }
    const std::string& getListenerId() const { return _listenerId; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// The node this listener follows (scene-graph priority), or null (fixed priority).
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    EventListener(kType type, const std::string& id) : _type(type), _listenerId(id) {}

private:
    friend class EventDispatcher;
    kType _type;
    std::string _listenerId;
    // Atomic: read by dispatches from platform threads while the main thread changes them.
    std::atomic<bool> _enabled{true};
    std::atomic<bool> _paused{false};
    std::atomic<bool> _registered{false};
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

class EventListenerCustom final : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static EventListenerCustom* create(const std::string& eventName, Callback callback);
    void invoke(EventCustom* event) const {
        if (_callback)
            _callback(event);
    }

private:
    EventListenerCustom(const std::string& name, Callback cb)
        : EventListener(kType::kCustom, name), _callback(std::move(cb)) {}
    Callback _callback;
};

class EventListenerTouchOneByOne final : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    /// Returning true claims the touch: its moves and its end come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// A swallowing listener that claims a touch keeps it from the listeners behind it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(kType::kTouchOneByOne, "__touch_one_by_one") {}
    bool _swallow = false;
    std::set<int> _claimed;
};

} // namespace engine
