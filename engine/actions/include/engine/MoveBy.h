#pragma once
// Moves a node in a straight line by an offset.
#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class MoveBy final : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    MoveBy() = default;

private:
    Vec2 _delta, _start;
};

} // namespace engine
