#pragma once
// Runs the actions of every node, frame by frame. A node's actions pause while the node
// is out of the running scene. Actions may start, stop or finish other actions (or their
// own) from inside their step.
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager final {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();
    /// Forgets a node entirely (its actions and paused state); called when a node dies.
    void forgetTarget(const Node* target);

    void update(float dt);

private:
    struct Element {
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };
    void detach(Action* action);
    std::unordered_map<const Node*, Element> _targets;
    std::vector<const Node*> _order; // targets in the order they got their first action
};

} // namespace engine
