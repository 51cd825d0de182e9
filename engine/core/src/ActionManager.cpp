/*
 * Steps the actions of nodes once per update and takes them out when they are done. A map gives
 * each target an element with its retained actions and a paused flag, while a separate list keeps
 * the targets in the order they were first added, which is the order of stepping. An action that
 * leaves is first taken out of its list and then passed to detach(), which clears its managed flag
 * and calls stop(). Since stop() and step() may call back into the manager, the lists are already
 * settled, or a copy is walked, when they run.
 */
#include "engine/ActionManager.h"

#include "engine/Action.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    // The paused argument counts only for a target that has no element yet. A known target keeps
    // its present state, so an action added to a paused node waits with the others.
    auto [it, inserted] = _targets.try_emplace(target);
    if (inserted) {
        it->second.paused = paused;
        _order.push_back(target);
    }
    it->second.actions.emplace_back(action);
    action->_managed = true;
    action->startWithTarget(target);
}

void ActionManager::detach(Action* action) {
    // Every way out of the manager (finished, stopped, target gone) ends with stop().
    if (!action->_managed)
        return;
    // Cleared before stop(), so a call back into the manager from there finds the action already
    // out and does not stop it twice.
    action->_managed = false;
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->_managed)
        return;
    auto take = [&](Element& element) {
        auto& list = element.actions;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == action) {
                // The list may hold the last reference, so this one keeps the action alive until
                // detach() has finished with it.
                RefPtr<Action> keep = *it;
                list.erase(it);
                detach(action);
                return true;
            }
        }
        return false;
    };
    // The node it was started on holds it (a finished action no longer knows its target).
    auto own = _targets.find(action->getOriginalTarget());
    if (own != _targets.end() && take(own->second))
        return;
    for (auto& [node, element] : _targets)
        if (take(element))
            return;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    // Swapped out first: an action that stop() adds to the same target goes into the element's own
    // list and does not disturb the loop.
    std::vector<RefPtr<Action>> actions;
    actions.swap(it->second.actions);
    for (auto& a : actions)
        detach(a.get());
    // The element itself stays until the next update, so a paused state is remembered.
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    auto& list = it->second.actions;
    for (auto a = list.begin(); a != list.end(); ++a) {
        if ((*a)->getTag() == tag) {
            RefPtr<Action> keep = *a;
            list.erase(a);
            detach(keep.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    auto& list = it->second.actions;
    // Matches are collected first and stopped afterwards, so stop() never runs while the list is
    // being walked.
    std::vector<RefPtr<Action>> removed;
    for (auto a = list.begin(); a != list.end();) {
        if ((*a)->getTag() == tag) {
            removed.push_back(*a);
            a = list.erase(a);
        } else {
            ++a;
        }
    }
    for (auto& a : removed)
        detach(a.get());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return nullptr;
    for (const auto& a : it->second.actions)
        if (a->getTag() == tag)
            return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _targets.find(target);
    return it == _targets.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
    // Only targets with actions are tracked; a node adds its actions paused while it is
    // not running.
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = _targets.find(target);
    if (it != _targets.end())
        it->second.paused = false;
}

void ActionManager::forgetTarget(const Node* target) {
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    // The node destructor calls this, so the element and the order entry must both go; a later
    // node at the same address would otherwise inherit them.
    std::vector<RefPtr<Action>> actions;
    actions.swap(it->second.actions);
    _targets.erase(it);
    _order.erase(std::remove(_order.begin(), _order.end(), target), _order.end());
    for (auto& a : actions)
        detach(a.get());
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> all;
    for (auto& [node, element] : _targets)
        for (auto& a : element.actions)
            all.push_back(a);
    _targets.clear();
    _order.clear();
    for (auto& a : all)
        detach(a.get());
}

void ActionManager::update(float dt) {
    // Snapshot: steps may add or remove actions anywhere.
    std::vector<RefPtr<Action>> running;
    running.reserve(64);
    for (const Node* node : _order) {
        auto it = _targets.find(node);
        if (it == _targets.end() || it->second.paused)
            continue;
        for (auto& a : it->second.actions)
            running.push_back(a);
    }
    for (auto& a : running) {
        // An earlier step in this pass may have removed this action. The snapshot still holds it,
        // and the flag tells that it must not be stepped.
        if (!a->_managed)
            continue;
        a->step(dt);
        // The step may have removed its own action, hence the second look at the flag.
        if (a->_managed && a->isDone())
            removeAction(a.get()); // calls stop()
    }
    // Drop targets with no actions left that are not paused.
    for (size_t i = 0; i < _order.size();) {
        // Erasing moves the next target into position i, so the index advances only when an entry
        // stays.
        auto it = _targets.find(_order[i]);
        if (it == _targets.end()) {
            _order.erase(_order.begin() + static_cast<long>(i));
        } else if (it->second.actions.empty() && !it->second.paused) {
            _targets.erase(it);
            _order.erase(_order.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

} // namespace engine
