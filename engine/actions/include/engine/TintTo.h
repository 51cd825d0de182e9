#pragma once
// Changes a node's colour to a value over a duration.
#include <cstdint>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class TintTo final : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    TintTo() = default;

private:
    Color3B _end, _start;
};

} // namespace engine
