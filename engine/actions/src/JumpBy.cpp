/*
 * Carries a node along a fixed offset while it hops, measured from the position it had at start.
 */
#include "engine/JumpBy.h"

#include "engine/Node.h"

#include <cmath>

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    _jumps = jumps < 1 ? 1 : jumps;
    return initWithDuration(duration < 0 ? 0 : duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target)
        _start = target->getPosition();
}

void JumpBy::update(float time) {
    if (!_target)
        return;
    // Progress past 1 also lands here, so the node cannot overshoot the landing point.
    if (time >= 1.0f) {
        _target->setPosition(_start + _delta);
        return;
    }
    // Each hop is a parabola: 0 at its ends, `height` in its middle.
    const double hops = static_cast<double>(time) * _jumps;
    const double frac = hops - std::floor(hops);
    // With height 40, two jumps and time 0.25, hops is 0.5, so the lift is 4 * 40 * 0.5 * 0.5 =
    // 40, the peak.
    const float lift = static_cast<float>(4.0 * _height * frac * (1.0 - frac));
    _target->setPosition(Vec2(_start.x + _delta.x * time, _start.y + _delta.y * time + lift));
}

} // namespace engine
