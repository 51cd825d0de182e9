/*
 * Builds the hop as a relative move, so the node must stand at from when it starts.
 */
#include "Element/Room/SimpleThrow.h"

#include <engine/JumpBy.h>
#include <engine/Sequence.h>

engine::ActionInterval* SimpleThrow::throwAction(engine::Node* node, const engine::Vec2& from,
                                                 const engine::Vec2& to, float duration,
                                                 const engine::Vec2& delta) {
    (void)node;
    (void)delta;
    // From (100, 50) to (300, 400) the node moves by (200, 350).
    engine::JumpBy* jump = engine::JumpBy::create(duration, to - from, kJumpHeight, 1);
    if (!jump)
        return nullptr;
    return engine::Sequence::create({jump});
}
