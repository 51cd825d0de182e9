#pragma once
// What the event dispatcher asks of the scene graph, which sits above it: whether the
// node a listener follows is in the running scene, and where the nodes on screen come in
// drawing order. The director answers for its scenes.
#include <unordered_map>

namespace engine {

class Node;

class SceneGraphView {
public:
    virtual ~SceneGraphView() = default;
    /// True while the node is part of the running scene.
    virtual bool isRunning(const Node* node) const = 0;
    /// Ranks every node on screen: nodes drawn later get higher ranks.
    virtual void rankByDrawingOrder(std::unordered_map<const Node*, int>& ranks) const = 0;
};

} // namespace engine
