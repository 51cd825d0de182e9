#pragma once
// Private to the render module: how each of the engine's node kinds looks.
#include "engine/Canvas.h"

namespace engine {

class Node;
class Renderer;

class NodeDrawers final {
public:
    /// Draws the node's own look (not its children); false for a plain node.
    static bool draw(Renderer& renderer, Canvas& canvas, Node* node, const DrawState& state);
    /// True when the node's children are drawn only inside its bounds.
    static bool clipsChildren(Node* node);
    /// Label and text-widget sizes from the real font.
    static void installMeasurers();
};

} // namespace engine
