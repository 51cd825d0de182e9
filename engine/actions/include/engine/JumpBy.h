#pragma once
// Moves a node by an offset in a number of hops of a given height. The node lands
// exactly on start + offset.
#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class JumpBy final : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    JumpBy() = default;

private:
    Vec2 _delta, _start;
    float _height = 0;
    int _jumps = 1;
};

} // namespace engine
