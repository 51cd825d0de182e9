#pragma once
// One script as the game's talk script engine plays it, cut into routes.
//
// The engine loads every line whose id is the script's route id or starts with it and a
// point, and looks lines up by exact id, first match in table order. From a line X it goes
// on to X.1; a line that offers answers shows them instead, and answer i (the i-th answer
// that is set, counting from 0) leads to X.A, X.B, X.C. Where the id it looks for has no
// line, or a line with neither words nor answers, the script ends.
//
// A route is what plays between two decisions: it starts at the script's first line or at
// the target of an answer, runs along the ".1" steps and ends with a choice, with the end
// of the script, or where the script can go no further (no way out). Lines that nothing
// leads to form unreachable routes of their own.
#include "ContentTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace moravi::master {

class ScriptModel final {
public:
    /// One line of the script, as the engine reads its row.
    struct Line {
        size_t row = 0;         ///< row in the line table
        std::string id;         ///< routeId
        std::string word;       ///< the text in the window
        int64_t detailId = -1;  ///< talkDetailId; a row below 0 reads as missing
        int64_t speaker = 0;    ///< gender: 1 guide, 2 talk, 3 final guide window
        int64_t phase = 0;      ///< story stage
        std::string choices[3]; ///< choice_a, choice_b, choice_c
        std::string picture;    ///< image_talkBG
        bool shadowed = false;  ///< an earlier line has the same id: this one is never found

        bool hasWords() const;
        bool hasChoices() const;
    };

    enum class kExit {
        kEnd,    ///< the next id has no line (or a blank one): the script ends
        kChoice, ///< the last line offers its answers
        kStuck,  ///< the script can go no further and never ends: no way out
    };

    struct Answer {
        int column = 0;     ///< 0 choice_a, 1 choice_b, 2 choice_c
        std::string text;   ///< the answer as shown
        std::string target; ///< id of the route it leads to
        int route = -1;     ///< index of that route in routes()
    };

    struct Route {
        std::string id;         ///< id of its first line
        std::vector<int> lines; ///< the lines played, in order (indexes into lines())
        kExit exit = kExit::kEnd;
        std::vector<Answer> answers; ///< with kChoice (and a one-answer kStuck)
        int from = -1;               ///< the route whose answer leads here
        bool reachable = true;       ///< false: nothing leads here
        bool missing = false;        ///< no line has the route's id (a target not found)
        int blankLine = -1;          ///< the line without words or answers that ended it
        int stuckLine = -1;          ///< with kStuck: the line where the script stops
        std::string why;             ///< with kStuck or unreachable: the reason, for people
        int64_t phaseIn = 0;         ///< stories: the phase of the line before the route
    };

    /// The script of `routeId` from the line table `detail`. `story` plays it as the story
    /// scene does (phase changes run the transformation effect).
    static ScriptModel build(const ContentTable& detail, const std::string& routeId, bool story);

    /// A row of a line table read as the engine reads it.
    static Line lineOf(const ContentTable& detail, size_t row);
    /// The answers a line offers, with the ids they lead to (none when it offers no choice).
    static std::vector<Answer> answersOf(const Line& line);
    /// The pieces the talk window shows a text in: it breaks at line breaks and at the
    /// two-character marks "\n" and "¥n" (the window shows the first four).
    static std::vector<std::string> windowLines(const std::string& word);
    /// True when a choice cell offers an answer (neither empty nor "0").
    static bool isAnswer(const std::string& cell);
    /// True when a change of phase to `phase` runs an effect (1 starts the transformation,
    /// 2 ends it). Any other change runs none, and then nothing shows the line.
    static bool phasePlays(int64_t phase) { return phase == 1 || phase == 2; }
    /// True when `id` belongs to the script of `routeId` (is it, or starts with it and '.').
    static bool inScript(const std::string& id, const std::string& routeId);

    const std::string& routeId() const { return _routeId; }
    /// True when the script is played as a story.
    bool story() const { return _story; }
    /// Every line of the script, in table order.
    const std::vector<Line>& lines() const { return _lines; }
    /// The routes: the script's first route at 0, the reachable ones in play order (each
    /// choice's answers in order), then the unreachable ones.
    const std::vector<Route>& routes() const { return _routes; }
    /// The line the engine finds for an id, -1 when none.
    int find(const std::string& id) const;
    /// The route that starts at `id`, -1 when none.
    int routeOf(const std::string& id) const;

private:
    struct Pending {
        std::string id;
        int from;
        int64_t phase;
    };
    void walk(Pending start, bool reachable);
    void collectUnreachable();
    std::string whyUnreachable(const std::string& id) const;

    std::string _routeId;
    bool _story = false;
    std::vector<Line> _lines;
    std::vector<Route> _routes;
    std::map<std::string, int> _index; // id -> first line with it
    std::vector<bool> _played;         // per line: some route reaches it
};

} // namespace moravi::master
