#pragma once
// Does nothing for a while (a pause inside a sequence).
#include "engine/Action.h"

namespace engine {

class DelayTime final : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration < 0 ? 0 : duration); }
    DelayTime() = default;
};

} // namespace engine
