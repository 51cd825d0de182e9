/*
 * Keeps registered listeners in one list and delivers custom events and touches to them. A
 * dispatch takes an ordered snapshot of the active listeners for an id and calls them one after
 * another until the event is stopped or a touch is swallowed. Touches first pass through a table
 * of open touches, so a move or end reaches listeners only after its beginning, and then only
 * those that claimed it. One recursive mutex guards the list and the table and stays held during
 * callbacks, so a callback may add, remove or dispatch on its own thread while other threads wait.
 */
#include "engine/EventDispatcher.h"

#include "engine/Log.h"
#include "engine/SceneGraphView.h"

#include <algorithm>

namespace engine {

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

// Ties the listener to a node: its place in the order comes from where the node is drawn, and it
// is active only while the node runs.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node)
        return;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (listener->_registered) {
        ENGINE_ASSERT_LINE(); // a listener is added once
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_registered = true;
    // A listener added to a node outside the running scene starts paused and needs
    // resumeEventListenersForTarget before it hears anything. Without a scene graph it starts
    // unpaused.
    listener->_paused = _graph && !_graph->isRunning(node);
    _listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener)
        return;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Priority 0 is refused because it is the value that listeners following a node carry.
    if (listener->_registered || priority == 0) {
        ENGINE_ASSERT_LINE();
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_registered = true;
    listener->_paused = false;
    _listeners.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             EventListenerCustom::Callback cb) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(cb));
    // Priority 1 puts the listener behind those with negative priorities and those that follow
    // nodes. If create() ran out of memory, the null is ignored here and returned to the caller.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener)
        return;
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if (it->get() == listener) {
            // Cleared before the erase, which may drop the last reference. A dispatch in progress
            // sees the flag in its snapshot and skips the listener, and the listener may be added
            // again later.
            listener->_registered = false;
            _listeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        if ((*it)->_type == EventListener::kType::kCustom && (*it)->_listenerId == eventName) {
            (*it)->_registered = false;
            // erase() returns the element after the removed one, so the iterator moves on only in
            // the other branch.
            it = _listeners.erase(it);
        } else {
            ++it;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto it = _listeners.begin(); it != _listeners.end();) {
        if ((*it)->_node == node) {
            (*it)->_registered = false;
            (*it)->_node = nullptr;
            it = _listeners.erase(it);
        } else {
            ++it;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Listeners can outlive the list, held by a snapshot or by other owners, so each must learn
    // that it is no longer registered.
    for (auto& l : _listeners)
        l->_registered = false;
    _listeners.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto& l : _listeners)
        if (l->_node == node)
            l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto& l : _listeners)
        if (l->_node == node)
            l->_paused = false;
}

size_t EventDispatcher::countListeners(const std::string& listenerId) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    size_t n = 0;
    for (const auto& l : _listeners)
        if (l->_listenerId == listenerId)
            ++n;
    return n;
}

// Asked twice per delivery: when the snapshot is built and again just before a callback, since an
// earlier callback may have changed the answer. A listener without a node, or a dispatcher without
// a graph, passes the scene check.
bool EventDispatcher::isActive(const EventListener* l) const {
    if (!l->_registered || !l->_enabled || l->_paused)
        return false;
    return !l->_node || !_graph || _graph->isRunning(l->_node);
}

// Builds the calling order: negative priorities ascending, then listeners that follow nodes with
// the topmost node first, then positive priorities ascending. For example, priorities 2, -1, 1, -5
// and nodes ranked 3 and 7 give -5, -1, rank 7, rank 3, 1, 2. The result holds its own references,
// so callbacks can change _listeners without disturbing a loop over it.
std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(const std::string& id) {
    std::vector<RefPtr<EventListener>> below, graph, above;
    for (auto& l : _listeners) {
        if (l->_listenerId != id || !isActive(l.get()))
            continue;
        if (l->_node)
            graph.push_back(l);
        else if (l->_fixedPriority < 0)
            below.push_back(l);
        else
            above.push_back(l);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    // A stable sort keeps listeners of equal priority in the order they were added.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);
    // Walking the scene graph from another thread would race the main thread's changes.
    if (graph.size() > 1 && _graph && std::this_thread::get_id() == _owner) {
        std::unordered_map<const Node*, int> order;
        _graph->rankByDrawingOrder(order);
        auto rank = [&order](const Node* n) {
            auto it = order.find(n);
            // A node that is not on screen gets -1 and so comes after the ranked ones.
            return it == order.end() ? -1 : it->second;
        };
        std::stable_sort(graph.begin(), graph.end(),
                         [&rank](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                             return rank(a->_node) > rank(b->_node);
                         });
    }
    std::vector<RefPtr<EventListener>> all;
    all.reserve(below.size() + graph.size() + above.size());
    all.insert(all.end(), below.begin(), below.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), above.begin(), above.end());
    return all;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event)
        return;
    if (event->getType() == Event::kType::kCustom) {
        auto* custom = static_cast<EventCustom*>(event);
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        for (auto& l : orderedListeners(custom->getEventName())) {
            // The snapshot is older than the callbacks that have already run, so the state is
            // tested afresh.
            if (!isActive(l.get()))
                continue; // removed or paused by an earlier listener
            event->setCurrentTarget(l->_node);
            static_cast<EventListenerCustom*>(l.get())->invoke(custom);
            if (event->isStopped())
                break;
        }
        return;
    }
    // Whatever is not a custom event is taken to be a touch event.
    auto* touchEvent = static_cast<EventTouch*>(event);
    Touch* touch = touchEvent->getTouch();
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    auto listeners = orderedListeners("__touch_one_by_one");
    const auto code = touchEvent->getEventCode();
    for (auto& l : listeners) {
        auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
        event->setCurrentTarget(t->_node);
        if (code == EventTouch::kEventCode::kBegan) {
            if (!isActive(t) || !t->onTouchBegan)
                continue;
            if (t->onTouchBegan(touch, event)) {
                // The claim is kept by touch id, so one listener can follow several fingers at
                // once.
                t->_claimed.insert(touch->getId());
                // Listeners behind a swallowing one never see the beginning, so they hold no claim
                // and get no later moves or end either.
                if (t->_swallow)
                    break;
            }
        } else {
            if (!t->_claimed.count(touch->getId()))
                continue;
            // An end or cancel gives up the claim before the callback runs, and does so even if no
            // callback is set or the listener was just removed.
            if (code != EventTouch::kEventCode::kMoved)
                t->_claimed.erase(touch->getId());
            if (!t->_registered)
                continue;
            if (code == EventTouch::kEventCode::kMoved && t->onTouchMoved)
                t->onTouchMoved(touch, event);
            else if (code == EventTouch::kEventCode::kEnded && t->onTouchEnded)
                t->onTouchEnded(touch, event);
            else if (code == EventTouch::kEventCode::kCancelled && t->onTouchCancelled)
                t->onTouchCancelled(touch, event);
        }
        // Stopping an end or cancel here leaves claims with the listeners not reached; the loop
        // below clears those too.
        if (event->isStopped())
            break;
    }
    // Listeners that are no longer active (their node left) still lose their claims.
    if (code == EventTouch::kEventCode::kEnded || code == EventTouch::kEventCode::kCancelled)
        for (auto& l : _listeners)
            if (l->_type == EventListener::kType::kTouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l.get())->_claimed.erase(touch->getId());
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    // The event lives on this stack frame, so userData and the event are handed to listeners for
    // the duration of the call only.
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Updates the table under the lock, then dispatches a copy of the touch. A beginning at (10, 20)
// followed by a move to (15, 20) moves the stored touch; a second beginning with the same id
// replaces it.
void EventDispatcher::dispatchTouch(EventTouch::kEventCode code, int id, const Vec2& location) {
    Touch touch;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        if (code == EventTouch::kEventCode::kBegan) {
            _touches[id] = Touch(id, location);
        } else {
            auto it = _touches.find(id);
            if (it == _touches.end())
                return; // a move or end without a beginning
            it->second.moveTo(location);
        }
        // The copy stays valid when the table entry is erased below or changed by a callback.
        touch = _touches[id];
        if (code == EventTouch::kEventCode::kEnded || code == EventTouch::kEventCode::kCancelled)
            _touches.erase(id);
    }
    EventTouch event(code, &touch);
    dispatchEvent(&event);
}

void EventDispatcher::cancelAllTouches() {
    // Ids and places are copied first because dispatchTouch erases from _touches, which would
    // break a loop over the map. If a callback closes one of these touches meanwhile, its cancel
    // finds no entry and does nothing.
    std::vector<std::pair<int, Vec2>> open;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        for (auto& [id, t] : _touches)
            open.emplace_back(id, t.getLocation());
    }
    for (auto& [id, at] : open)
        dispatchTouch(EventTouch::kEventCode::kCancelled, id, at);
}

} // namespace engine
