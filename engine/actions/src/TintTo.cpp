/*
 * Fades a node's colour from the one it had at start to a given end colour, channel by channel.
 */
#include "engine/TintTo.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {
namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
    // The difference is taken in float because it can be negative: 200 to 100 at 0.25 gives 175.
    // Keeping t within 0 to 1 keeps the result in the range of a byte before the cast.
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
} // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<TintTo>(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    _end = color;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getColor();
}

void TintTo::update(float time) {
    if (_target)
        _target->setColor(Color3B(mix(_start.r, _end.r, time), mix(_start.g, _end.g, time),
                                  mix(_start.b, _end.b, time)));
}

} // namespace engine
