#pragma once
// Runs an action again and again until stopped; each round starts where the previous
// one ended (time left over in the frame carries into the next round).
#include "engine/Action.h"

namespace engine {

class RepeatForever final : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _inner.get(); }
    /// Rounds finished so far.
    unsigned getRounds() const { return _rounds; }
    RepeatForever() = default;

private:
    RefPtr<ActionInterval> _inner;
    unsigned _rounds = 0;
};

} // namespace engine
