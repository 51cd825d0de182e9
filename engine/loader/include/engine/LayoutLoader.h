#pragma once
// Builds node trees and timelines from layout files (".csb", JSON text; the format is
// described in docs/layout-format.md).
//
// Each node type has a reader registered under its name. A reader builds the node from
// its JSON object (the helpers below read the keys every node has); the loader then adds
// the node's children. The loader registers Node, Sprite, Text, Particle and Embed
// itself; other modules add theirs with registerReader, directly or from an initializer
// that runs once before the first load (addReaderInitializer).
//
// A missing or malformed file gives null and a log line naming the file (and the line
// and column of a syntax error); an unknown node type gives a log line and a plain Node
// in its place.
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"
#include "engine/Timeline.h"
#include "engine/Types.h"

namespace engine {

class Node;

class LayoutLoader final {
public:
    using Reader = std::function<Node*(const JsonValue& object)>;

    /// The node tree of a layout file (autoreleased), or null.
    static Node* createNode(const std::string& file);
    /// The file's timeline, tagged with the root's tag (autoreleased); a file without
    /// animations gives an empty timeline; a missing or malformed file gives null.
    static Timeline* createTimeline(const std::string& file);

    static void registerReader(const std::string& type, Reader reader);
    static bool hasReader(const std::string& type);
    /// Runs once before the next load (and never again).
    static void addReaderInitializer(void (*initializer)());

    /// Builds one node object and its children (for readers that build sub-trees).
    static Node* buildNode(const JsonValue& object);
    /// Applies the keys every node has, where present: name, tag, position, anchor,
    /// size, scale, rotation, opacity, color, visible, z.
    static void applyNodeKeys(Node* node, const JsonValue& object);

    /// Typed member reads for readers; false (and a log line naming the key) when the key
    /// is there with a wrong value, false without a line when it is absent.
    static bool readVec2(const JsonValue& object, const std::string& key, Vec2& out);
    static bool readSize(const JsonValue& object, const std::string& key, Size& out);
    static bool readColor(const JsonValue& object, const std::string& key, Color3B& out);
    static bool readRect(const JsonValue& object, const std::string& key, Rect& out);
    static bool readNumber(const JsonValue& object, const std::string& key, float& out);
    static bool readInt(const JsonValue& object, const std::string& key, int& out);
    static bool readBool(const JsonValue& object, const std::string& key, bool& out);
    static bool readString(const JsonValue& object, const std::string& key, std::string& out);

    /// The file being loaded (for readers' log lines); "" outside a load.
    static const std::string& currentFile();
    /// Forgets the parsed files kept for later loads.
    static void purgeCache();

    /// The line and column (from 1) of a JSON syntax error, worked out from the parser's
    /// message; false when the message carries no position.
    static bool errorPosition(const std::string& text, const std::string& message, int& line,
                              int& column);
};

} // namespace engine
