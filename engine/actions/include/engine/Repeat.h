#pragma once
// Runs an action a number of times in a row.
#include "engine/Action.h"

namespace engine {

class Repeat final : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    Repeat() = default;

private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
    bool _innerStarted = false;
};

} // namespace engine
