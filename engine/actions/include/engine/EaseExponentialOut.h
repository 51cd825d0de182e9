#pragma once
// Fast start, slowing exponentially towards the end: 1 - 2^(-10 t).
#include "engine/ActionEase.h"

namespace engine {

class EaseExponentialOut final : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);
    bool init(ActionInterval* inner) { return ActionEase::init(inner); }
    EaseExponentialOut() = default;

protected:
    float ease(float time) const override;
};

} // namespace engine
