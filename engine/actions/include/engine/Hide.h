#pragma once
// Hides a node.
#include "engine/Action.h"

namespace engine {

class Hide final : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float time) override;
    Hide() = default;
};

} // namespace engine
