#pragma once
// The route tree of one script as a Graphviz DOT graph: one box per route with its first
// line (speaker and text, shortened), one arrow per answer labelled with the answer, the
// endings marked, and every fault (a target not found, no way out, an unreachable route,
// a route without lines) in red, with the script's lint findings listed below.
#include "Finding.h"
#include "ScriptModel.h"

#include <string>
#include <vector>

namespace moravi::master {

class RouteGraph final {
public:
    /// The colour of everything drawn for a fault.
    static constexpr const char* kFaultColor = "#d62728";
    /// The font of every text (it carries the Japanese characters).
    static constexpr const char* kFont = "Noto Sans CJK JP";

    /// The DOT text. `title` heads the picture; `findings` are the lint findings about the
    /// script, listed in a note.
    static std::string dot(const ScriptModel& model, const std::string& title,
                           const std::vector<Finding>& findings);
    /// The node id of the route that starts at `routeId` (quoted, safe characters only).
    static std::string routeNode(const std::string& routeId);
    /// The node id of the ending of that route.
    static std::string endNode(const std::string& routeId);
};

} // namespace moravi::master
