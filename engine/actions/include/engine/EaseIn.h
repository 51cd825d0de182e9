/*
 * Supplies a power curve; ActionEase runs the inner action with the result.
 */
#pragma once
// Slow start: t^rate.
#include "engine/ActionEase.h"

namespace engine {

class EaseIn final : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    bool init(ActionInterval* inner, float rate);
    float getRate() const { return _rate; }
    EaseIn() = default;

protected:
    float ease(float time) const override;

private:
    // Above zero after init, which replaces other rates with 1.
    float _rate = 2;
};

} // namespace engine
