#pragma once
// Base of the easing wrappers: runs an inner action over the same duration with its
// progress passed through an easing curve (ease(0) = 0, ease(1) = 1).
#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    ActionEase() = default;
    /// The curve, from progress 0..1 to eased progress.
    virtual float ease(float time) const = 0;

private:
    RefPtr<ActionInterval> _inner;
};

} // namespace engine
