#pragma once
// Changes a node's opacity to a value over a duration.
#include <cstdint>

#include "engine/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    FadeTo() = default;

protected:
    uint8_t _toOpacity = 255;
    uint8_t _fromOpacity = 255;
};

} // namespace engine
