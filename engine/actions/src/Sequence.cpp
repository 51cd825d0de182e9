/*
 * Runs actions one after another on the same target. Setup records where each begins on a common
 * timeline; an update then walks forward from the current action, completes those whose time has
 * passed and leaves the next one partway. The current index and its started flag carry that place
 * between updates, and a new start resets both.
 */
#include "engine/Sequence.h"

#include "engine/Log.h"

#include <limits>

namespace engine {
namespace {
constexpr double kEpsilon = 1e-6;
} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty()) {
        ENGINE_ASSERT_LINE(); // a sequence of nothing
        return false;
    }
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            ENGINE_ASSERT_LINE();
            return false;
        }
        _actions.emplace_back(a);
        _starts.push_back(total);
        total += a->getDuration();
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size())
        _actions[_current]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float time) {
    // At the end every remaining action runs to completion, whatever rounding left over.
    const double now = time >= 1.0f ? std::numeric_limits<double>::infinity()
                                    : static_cast<double>(time) * _duration;
    while (_current < _actions.size() && _target) {
        FiniteTimeAction* action = _actions[_current].get();
        const double start = _starts[_current];
        const double length = action->getDuration();
        if (now < start - kEpsilon)
            break;
        if (!_currentStarted) {
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        // An action of no duration is complete once its start is reached, which also avoids a
        // division by zero. With starts 0 and 2, lengths 2 and 4 and now at 3, the second action
        // gets (3 - 2) / 4 = 0.25.
        const double local = length > 0 ? (now - start) / length : 1.0;
        if (local < 1.0 - kEpsilon) {
            action->update(static_cast<float>(local < 0 ? 0 : local));
            break;
        }
        // Finished: the action may have stopped this sequence (removing its own node).
        RefPtr<Sequence> keep(this);
        action->update(1.0f);
        // The stop method clears this flag, so finding it cleared means the sequence was stopped
        // during the update. Going on would stop the action again and move the index.
        if (!_currentStarted)
            return; // stopped from inside
        action->stop();
        _currentStarted = false;
        ++_current;
    }
}

} // namespace engine
