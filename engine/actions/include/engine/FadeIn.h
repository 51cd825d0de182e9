#pragma once
// Fades a node's opacity from where it is up to fully opaque.
#include "engine/FadeTo.h"

namespace engine {

class FadeIn final : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn() = default;
};

} // namespace engine
