#pragma once
// Makes a node visible.
#include "engine/Action.h"

namespace engine {

class Show final : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float time) override;
    Show() = default;
};

} // namespace engine
