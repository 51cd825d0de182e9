#pragma once
// Turns a node to an angle (degrees, clockwise) the short way round.
#include "engine/Action.h"

namespace engine {

class RotateTo final : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateTo() = default;

private:
    float _end = 0, _start = 0, _delta = 0;
};

} // namespace engine
