/*
 * Supplies the inverse power curve; ActionEase runs the inner action with the result.
 */
#pragma once
// Slow end: t^(1/rate).
#include "engine/ActionEase.h"

namespace engine {

class EaseOut final : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    bool init(ActionInterval* inner, float rate);
    float getRate() const { return _rate; }
    EaseOut() = default;

protected:
    float ease(float time) const override;

private:
    // Must stay above zero, since ease divides by it.
    float _rate = 2;
};

} // namespace engine
