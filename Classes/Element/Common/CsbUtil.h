#pragma once
// Layout files and their timelines, as every widget of the game uses them: a node tree
// loaded by name, and the one timeline of that file running on the node (found again
// by the node's tag), playing named animations with a last-frame callback.
#include <functional>
#include <string>

namespace engine {
class Node;
class Timeline;
} // namespace engine

namespace CsbUtil {

/// The node tree of a layout file; null (with a log line) when it cannot be loaded.
engine::Node* load(const std::string& file);
/// The timeline of `file` running on node, started on first use.
engine::Timeline* timeline(engine::Node* node, const std::string& file);
/// Plays an animation of the node's timeline; `onEnd` runs at its last frame (once, or at
/// every turn of a loop). False when the layout has no such animation.
bool play(engine::Node* node, const std::string& file, const std::string& animation, bool loop,
          std::function<void()> onEnd = nullptr);
/// Like play, on a new timeline of `file`: the node's actions under its tag (its timeline)
/// are stopped first, so the animation starts with a clean playhead and callback.
bool replay(engine::Node* node, const std::string& file, const std::string& animation, bool loop,
            std::function<void()> onEnd = nullptr);
/// Whether the node's timeline is playing.
bool isPlaying(engine::Node* node);
/// Whether a timeline runs on the node (playing or not).
bool hasTimeline(engine::Node* node);
/// As play, but when the layout has no such animation `onEnd` runs at once (after the
/// logged line), so that a caller waiting for the end is never left waiting.
void playThen(engine::Node* node, const std::string& file, const std::string& animation,
              std::function<void()> onEnd);
/// Sets the text of a layout's text node; false when node is not one.
bool setText(engine::Node* node, const std::string& text);

} // namespace CsbUtil
