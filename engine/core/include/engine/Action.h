#pragma once
// Base classes of actions: something that runs on a node over frames.
// Concrete actions (sequence, delay, fades, moves ...) live in the actions module.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called when the action starts running on `target`.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or is stopped.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const;
    /// Progress 0..1 for time-based actions.
    virtual void update(float time) {}

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = kInvalidTag;

private:
    friend class ActionManager;
    bool _managed = false; // currently held by the action manager
};

/// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

protected:
    float _duration = 0;
};

/// Runs over its duration; `update(t)` receives progress 0..1.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return _elapsed; }

protected:
    double _elapsed = 0;
    bool _firstTick = true;
};

/// Runs at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

} // namespace engine
