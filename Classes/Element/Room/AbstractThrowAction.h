#pragma once
// How a thrown item travels: an engine action that carries a node from one point to
// another over a duration. The swipe that threw it is handed on for motions that follow
// the finger.
namespace engine {
class ActionInterval;
class Node;
struct Vec2;
} // namespace engine

class AbstractThrowAction {
public:
    virtual ~AbstractThrowAction();
    /// A new (autoreleased) action moving node from `from` to `to`; null when it cannot
    /// be made.
    virtual engine::ActionInterval* throwAction(engine::Node* node, const engine::Vec2& from,
                                                const engine::Vec2& to, float duration,
                                                const engine::Vec2& delta) = 0;
};
