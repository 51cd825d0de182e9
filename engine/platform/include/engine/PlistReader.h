#pragma once
// Property lists (XML or binary) read into a Value tree: dictionaries become ValueMap,
// arrays ValueVector, strings, integers, reals and booleans their own kinds; data becomes
// the raw bytes as text and dates seconds since 2001-01-01 as a float.
//
// A list that is not well formed, or nested deeper than kMaxDepth, gives a null Value and
// a log line naming the file.
#include "engine/Value.h"

#include <string>

namespace engine {

class PlistReader final {
public:
    static constexpr int kMaxDepth = 256;

    /// Parses a property list held in memory. `what` names it in the log line on failure.
    static Value parse(const std::string& data, const char* what = "plist");
    /// Reads a file found through FileUtils' search paths (or an absolute path).
    static Value readFile(const std::string& filename);
    /// The root dictionary of a file; empty (and a log line) when it is missing, malformed
    /// or its root is not a dictionary.
    static ValueMap getValueMapFromFile(const std::string& filename);
    /// The same for a property list in memory.
    static ValueMap getValueMapFromData(const std::string& data, const char* what = "plist");
};

} // namespace engine
