#pragma once
// Small talk and story scripts, one per fault the script checks know (and clean ones),
// shared by the linter and graph tests.
#include "ContentTable.h"

#include <ostream>
#include <string>
#include <vector>

namespace tools_test {

struct FixtureLine {
    const char* id;
    const char* word;
    int gender = 2;
    int phase = 0;
    const char* a = "0";
    const char* b = "0";
    const char* c = "0";
    const char* picture = "0";
};

struct ScriptFixture {
    const char* name;
    bool story;                     ///< a story (story, story_talkDetail) or a talk
    const char* route;              ///< the route of the talk or story row (key 1)
    std::vector<FixtureLine> lines; ///< the line table, keys 1, 2, 3 ...
    /// The finding the linter must give: on the line with this routeId, or on the talk
    /// (story) row when null; "" when the script is clean.
    const char* faultLine;
    const char* column;
    const char* message;
    /// The route the graph must draw in red ("" when it draws none).
    const char* redRoute;
};

const std::vector<ScriptFixture>& scriptFixtures();
/// Test names show the fixture's name.
void PrintTo(const ScriptFixture& f, std::ostream* os);

/// The talk (story) table of a fixture: one row, key 1, with the fixture's route.
moravi::master::ContentTable ownerTable(const ScriptFixture& f);
/// Its line table.
moravi::master::ContentTable detailTable(const ScriptFixture& f);
/// The key of the fixture line with this routeId ("" when none).
std::string keyOfLine(const ScriptFixture& f, const std::string& routeId);

} // namespace tools_test
