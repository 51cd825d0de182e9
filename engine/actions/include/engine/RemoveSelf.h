#pragma once
// Removes the node from its parent (stopping its actions and timers). The node dies unless someone
// else holds it.
#include "engine/Action.h"

namespace engine {

class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float time) override;
    RemoveSelf() = default;
};

} // namespace engine
