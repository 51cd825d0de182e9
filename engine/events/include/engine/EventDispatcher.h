#pragma once
// Delivers custom events and touches to listeners.
//
// Order: fixed-priority listeners below 0 (lowest first), then listeners bound to nodes,
// front-most node first (the reverse of drawing order), then fixed priorities above 0.
// A listener bound to a node hears nothing while that node is not in the running scene.
// Listeners may be added and removed from any thread and while an event is being
// delivered; custom events may be dispatched from any thread. The drawing order is only
// known on the thread that made the dispatcher (the main thread, which owns the scene
// graph): elsewhere listeners bound to nodes keep the order they were added in.
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Node;
class SceneGraphView;

class EventDispatcher final {
public:
    /// Listeners bound to nodes ask `graph` (which must outlive the dispatcher) whether
    /// their node is running and where it is drawn; without one, every node counts as
    /// running and nodes keep the order their listeners were added in.
    explicit EventDispatcher(const SceneGraphView* graph = nullptr)
        : _graph(graph), _owner(std::this_thread::get_id()) {}
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// A fixed-priority (1) listener for a custom event; returns it for later removal.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    size_t countListeners(const std::string& listenerId) const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /// Touches in design points (the director converts window pixels).
    void dispatchTouch(EventTouch::kEventCode code, int id, const Vec2& location);
    /// Cancels every touch in progress (app sent to the background, scene replaced).
    void cancelAllTouches();

private:
    std::vector<RefPtr<EventListener>> orderedListeners(const std::string& id);
    bool isActive(const EventListener* l) const;

    const SceneGraphView* _graph;
    const std::thread::id _owner;
    mutable std::recursive_mutex _mutex;
    std::vector<RefPtr<EventListener>> _listeners;
    std::unordered_map<int, Touch> _touches;
};

} // namespace engine
