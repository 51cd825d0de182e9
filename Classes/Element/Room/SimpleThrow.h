#pragma once
// The room's throw: one hop of 300 points from where the item lay to where it lands.
#include "Element/Room/AbstractThrowAction.h"

class SimpleThrow final : public AbstractThrowAction {
public:
    static constexpr float kJumpHeight = 300;

    /// A sequence holding one jump by (to - from); the swipe is not used.
    engine::ActionInterval* throwAction(engine::Node* node, const engine::Vec2& from,
                                        const engine::Vec2& to, float duration,
                                        const engine::Vec2& delta) override;
};
