#pragma once
// Runs actions one after another. An action of no duration (a call, show, hide ...) runs
// in the same frame as the one before it ends; time left over in a frame when one
// action ends goes to the next.
#include <initializer_list>
#include <vector>

#include "engine/Action.h"

namespace engine {

class Sequence final : public ActionInterval {
public:
    /// Null when the list is empty or holds a null action.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// The arguments in order; a null argument ends the list.
    template <typename... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> list;
        collect(list, first, rest...);
        return create(list);
    }

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    size_t getActionCount() const { return _actions.size(); }

    Sequence() = default;

private:
    static void collect(std::vector<FiniteTimeAction*>&) {}
    template <typename... Rest>
    static void collect(std::vector<FiniteTimeAction*>& list, FiniteTimeAction* a, Rest... rest) {
        if (!a)
            return;
        list.push_back(a);
        collect(list, rest...);
    }
    static void collect(std::vector<FiniteTimeAction*>&, std::nullptr_t) {}

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts; // start time of each action within the sequence
    size_t _current = 0;         // first action not yet finished
    bool _currentStarted = false;
};

} // namespace engine
