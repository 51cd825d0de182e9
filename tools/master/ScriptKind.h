#pragma once
// The three kinds of script the game plays: talks, talk TV scenes and stories. Each kind
// has a table of scripts (one row per talk or story, naming the route of its script) and a
// table of lines.
#include <string>
#include <vector>

namespace moravi::master {

struct ScriptKind {
    std::string name;        ///< "talk", "talk TV", "story"
    std::string owner;       ///< table of the scripts ("talk", "talkTv", "story")
    std::string routeColumn; ///< its column naming the script's route ("routeId", "talkRouteId")
    std::string detail;      ///< table of the lines ("talk_detail", ...)
    bool storyScene = false; ///< played by the story scene: phases matter, pictures never curtain

    static const ScriptKind& talk();
    static const ScriptKind& talkTv();
    static const ScriptKind& story();
    /// The three, in that order.
    static const std::vector<ScriptKind>& all();
};

} // namespace moravi::master
