#pragma once
// Fades a node's opacity from where it is down to fully transparent.
#include "engine/FadeTo.h"

namespace engine {

class FadeOut final : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut() = default;
};

} // namespace engine
