#pragma once
// Moves a node in a straight line to a position in its parent's space.
#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class MoveTo final : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveTo() = default;

private:
    Vec2 _end, _start;
};

} // namespace engine
