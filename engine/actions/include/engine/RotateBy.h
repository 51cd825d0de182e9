#pragma once
// Turns a node by an angle (degrees, clockwise) over a duration.
#include "engine/Action.h"

namespace engine {

class RotateBy final : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy() = default;

private:
    float _delta = 0, _start = 0;
};

} // namespace engine
