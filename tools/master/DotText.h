#pragma once
// Texts made safe for a Graphviz DOT file: every text of the content goes into a drawing
// through here, so that no cell can change the graph's structure or break its SVG.
#include <string>
#include <vector>

namespace moravi::master {

class DotText final {
public:
    /// The characters of a text, one string each: valid UTF-8 sequences as they are, any
    /// other byte as U+FFFD, control characters as a space.
    static std::vector<std::string> characters(const std::string& text);
    /// At most `max` characters of a text; a cut text ends in "…".
    static std::string shorten(const std::string& text, size_t max);
    /// A text for an HTML-like label: valid UTF-8, with & < > " ' as entities.
    static std::string html(const std::string& text);
    /// A quoted node id: `prefix` and `name` with every character outside letters, digits,
    /// '.', '_' and '-' written as %XX.
    static std::string id(const std::string& prefix, const std::string& name);
    /// A text cut into lines of at most `width` characters, at spaces where it can be.
    static std::vector<std::string> wrap(const std::string& text, size_t width);
};

} // namespace moravi::master
