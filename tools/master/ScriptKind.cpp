/*
 * Keeps the script kinds in one static list that lives until the program ends; the accessors pick
 * by position, so a new row order would change what they return.
 */
#include "ScriptKind.h"

namespace moravi::master {

const std::vector<ScriptKind>& ScriptKind::all() {
    static const std::vector<ScriptKind> kinds = {
        {"talk", "talk", "routeId", "talk_detail", false},
        {"talk TV", "talkTv", "routeId", "talkTv_detail", false},
        {"story", "story", "talkRouteId", "story_talkDetail", true},
    };
    return kinds;
}

const ScriptKind& ScriptKind::talk() {
    return all()[0];
}

const ScriptKind& ScriptKind::talkTv() {
    return all()[1];
}

const ScriptKind& ScriptKind::story() {
    return all()[2];
}

} // namespace moravi::master
