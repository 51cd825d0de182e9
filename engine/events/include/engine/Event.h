#pragma once
// Events handed to listeners: custom events by name, and touches.
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;

class Event {
public:
    enum class kType { kTouch, kCustom };
    explicit Event(kType type) : _type(type) {}
    virtual ~Event() = default;
    kType getType() const { return _type; }
    /// Stops the event from reaching further listeners.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    /// The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

private:
    kType _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventCustom final : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(kType::kCustom), _name(name) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

/// One finger (or the mouse). Locations are in design points, y up.
class Touch final {
public:
    Touch() = default;
    Touch(int id, const Vec2& location)
        : _id(id), _start(location), _previous(location), _location(location) {}
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id = 0;
    Vec2 _start, _previous, _location;
};

class EventTouch final : public Event {
public:
    enum class kEventCode { kBegan, kMoved, kEnded, kCancelled };
    EventTouch(kEventCode code, Touch* touch) : Event(kType::kTouch), _code(code), _touch(touch) {}
    kEventCode getEventCode() const { return _code; }
    Touch* getTouch() const { return _touch; }

private:
    kEventCode _code;
    Touch* _touch;
};

} // namespace engine
