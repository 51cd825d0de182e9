/*
 * Rebuilds one script from the rows of a line table and plays it by id lookups, cutting it into
 * routes. build() picks the script's rows, indexes them by id, walks from the first line, and then
 * lets collectUnreachable() walk what is left. The walks share _played: what the first one marks
 * is reachable, and what is still unmarked starts routes of its own. Answers get their route
 * indexes last, once the list of routes is complete. Routes refer to lines by index into _lines,
 * which does not change after the walks begin.
 */
#include "ScriptModel.h"

#include "NumberText.h"

namespace moravi::master {
namespace {

int64_t integerCell(const ContentTable& t, size_t row, const char* column, int64_t fallback) {
    if (!t.hasColumn(column))
        return fallback;
    int64_t v = 0;
    // The game reads a cell it cannot convert as 0; the linter names the cell.
    return NumberText::toInteger(t.cell(row, column), v) ? v : 0;
}

std::string quoted(const std::string& id) {
    return "\"" + id + "\"";
}

const char* const kChoiceColumns[] = {"choice_a", "choice_b", "choice_c"};

} // namespace

bool ScriptModel::Line::hasWords() const {
    return detailId >= 0 && !word.empty();
}

// choice_a alone decides. With only choice_b and choice_c set there is no choice, and a line that
// has words goes on to .1.
bool ScriptModel::Line::hasChoices() const {
    return detailId >= 0 && isAnswer(choices[0]);
}

ScriptModel::Line ScriptModel::lineOf(const ContentTable& detail, size_t row) {
    Line line;
    line.row = row;
    line.id = detail.cell(row, "routeId");
    line.word = detail.cell(row, "word");
    // A table without talkDetailId has no line the engine could find.
    line.detailId = integerCell(detail, row, "talkDetailId", -1);
    line.speaker = integerCell(detail, row, "gender", 0);
    line.phase = integerCell(detail, row, "phase", 0);
    for (int c = 0; c < 3; ++c)
        line.choices[c] = detail.cell(row, kChoiceColumns[c]);
    line.picture = detail.cell(row, "image_talkBG");
    return line;
}

std::vector<ScriptModel::Answer> ScriptModel::answersOf(const Line& line) {
    std::vector<Answer> out;
    if (!line.hasChoices())
        return out;
    // The answer widget shows every answer cell that is not "0" (an empty one too, as a
    // button without text), in column order, and reports each by its place: the second
    // one shown leads to .B whichever column it came from.
    for (int c = 0; c < 3; ++c) {
        if (line.choices[c] == "0")
            continue;
        Answer a;
        a.column = c;
        a.text = line.choices[c];
        a.target = line.id + "." + static_cast<char>('A' + out.size());
        out.push_back(std::move(a));
    }
    return out;
}

std::vector<std::string> ScriptModel::windowLines(const std::string& word) {
    std::vector<std::string> out;
    if (word.empty())
        return out;
    std::string piece;
    for (size_t i = 0; i < word.size(); ++i) {
        // mark is the length in bytes of the break at i: 1 for a line break, 2 for a backslash and
        // n, 3 for the yen sign, which takes two bytes in UTF-8, and n. compare() shortens its
        // range at the end of the text, so a mark cut off there stays plain text.
        size_t mark = 0;
        if (word[i] == '\n')
            mark = 1;
        else if (word.compare(i, 2, "\\n") == 0)
            mark = 2;
        else if (word.compare(i, 3, "\xC2\xA5n") == 0)
            mark = 3;
        if (mark == 0) {
            piece += word[i];
            continue;
        }
        out.push_back(std::move(piece));
        piece.clear();
        i += mark - 1;
    }
    out.push_back(std::move(piece));
    return out;
}

bool ScriptModel::isAnswer(const std::string& cell) {
    return !cell.empty() && cell != "0";
}

// The point after the prefix keeps script 12 from taking in "123" or "123.1"; "12.1" and "12.A.1"
// belong to it.
bool ScriptModel::inScript(const std::string& id, const std::string& routeId) {
    return id == routeId ||
           (id.size() > routeId.size() && id.compare(0, routeId.size(), routeId) == 0 &&
            id[routeId.size()] == '.');
}

ScriptModel ScriptModel::build(const ContentTable& detail, const std::string& routeId, bool story) {
    ScriptModel m;
    m._routeId = routeId;
    m._story = story;
    for (size_t r = 0; r < detail.rows.size(); ++r) {
        if (!inScript(detail.cell(r, "routeId"), routeId))
            continue;
        Line line = lineOf(detail, r);
        const int index = static_cast<int>(m._lines.size());
        // emplace() leaves an existing entry alone, so find() gives the first line with an id, and
        // a later one is marked as never found.
        line.shadowed = !m._index.emplace(line.id, index).second;
        m._lines.push_back(std::move(line));
    }
    m._played.assign(m._lines.size(), false);
    m.walk(Pending{routeId, -1, 0}, true);
    m.collectUnreachable();
    // Answers point at the routes they lead to.
    for (auto& route : m._routes)
        for (auto& answer : route.answers)
            answer.route = m.routeOf(answer.target);
    return m;
}

int ScriptModel::find(const std::string& id) const {
    auto it = _index.find(id);
    return it == _index.end() ? -1 : it->second;
}

int ScriptModel::routeOf(const std::string& id) const {
    for (size_t i = 0; i < _routes.size(); ++i)
        if (_routes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Each entry taken from the stack becomes one route, and the answers that end it are put on the
// stack. Each step makes the id longer and goes on only where a line has it, so the walk ends for
// any table.
void ScriptModel::walk(Pending start, bool reachable) {
    std::vector<Pending> todo{std::move(start)};
    while (!todo.empty()) {
        Pending p = std::move(todo.back());
        todo.pop_back();
        Route route;
        route.id = p.id;
        route.from = p.from;
        route.reachable = reachable;
        route.phaseIn = p.phase;
        const int self = static_cast<int>(_routes.size());
        int64_t phase = p.phase;
        std::string id = p.id;
        std::vector<Pending> next;
        for (;;) {
            const int li = find(id);
            if (li < 0) {
                // Only the route's own id counts as missing: 12 without a 12.1 after it is a
                // normal end.
                route.missing = id == p.id;
                break;
            }
            // Marked before the blank test, because the engine does get to a blank line; a line
            // after it then becomes a head in collectUnreachable().
            _played[li] = true;
            const Line& line = _lines[li];
            if (!line.hasWords() && !line.hasChoices()) {
                route.blankLine = li;
                break;
            }
            route.lines.push_back(li);
            // The story scene runs its effect on a change of phase and lets the effect show
            // the line; an effect that does not exist shows nothing and never turns the
            // window's touch back on.
            if (_story && reachable && line.hasWords() && line.phase != phase) {
                // Going back to 0 stops the story too: with phases 0, 1, 0 the third line is the
                // stuck one, and it is already the last in route.lines.
                if (!phasePlays(line.phase)) {
                    route.exit = kExit::kStuck;
                    route.stuckLine = li;
                    route.why = "a change of phase to " + std::to_string(line.phase) +
                                " shows nothing (only 1 and 2 play) and the window takes no "
                                "more taps";
                    break;
                }
                phase = line.phase;
            }
            if (line.hasChoices()) {
                route.answers = answersOf(line);
                if (route.answers.size() < 2) {
                    route.exit = kExit::kStuck;
                    route.stuckLine = li;
                    route.why = "the answer widget shows two or three answers, not one";
                } else {
                    // Each target gets a route, even one without a line, which is then marked
                    // missing. The phase goes along so that the next route compares its first line
                    // with the phase reached here.
                    route.exit = kExit::kChoice;
                    for (const auto& a : route.answers)
                        next.push_back(Pending{a.target, self, phase});
                }
                break;
            }
            id += ".1";
        }
        _routes.push_back(std::move(route));
        // The first answer is walked first.
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            todo.push_back(std::move(*it));
    }
}

// Works in rounds because a walk can stop early: after a blank line, the next one has a played
// parent and becomes a head in the following round. Each round marks its heads as played, so they
// run out.
void ScriptModel::collectUnreachable() {
    for (;;) {
        // A line nothing reaches starts a route of its own unless the line before it is
        // unreached as well (it then belongs to that one's route).
        std::vector<int> heads;
        for (size_t i = 0; i < _lines.size(); ++i) {
            // A shadowed line cannot be a head: walk() would mark the earlier line with its id
            // instead, and this one would stay unplayed and come back in each round.
            if (_played[i] || _lines[i].shadowed)
                continue;
            const std::string& id = _lines[i].id;
            const size_t dot = id.rfind('.');
            const int parent = dot == std::string::npos ? -1 : find(id.substr(0, dot));
            if (parent >= 0 && !_played[parent])
                continue;
            heads.push_back(static_cast<int>(i));
        }
        if (heads.empty())
            return;
        for (int h : heads) {
            if (_played[h])
                continue;
            const size_t first = _routes.size();
            walk(Pending{_lines[h].id, -1, 0}, false);
            _routes[first].why = whyUnreachable(_lines[h].id);
        }
    }
}

// Explains a head by the line one step before it. The tests go from that line's own state (not
// there, blank, stuck) to the step in the head's id, so the later ones can take for granted that
// the line exists and shows something.
std::string ScriptModel::whyUnreachable(const std::string& id) const {
    const size_t dot = id.rfind('.');
    if (dot == std::string::npos)
        return "it is not the script's first line " + quoted(_routeId);
    const std::string parentId = id.substr(0, dot);
    const std::string step = id.substr(dot + 1);
    const int parent = find(parentId);
    if (parent < 0)
        return "no line " + quoted(parentId) + " leads to it";
    const Line& line = _lines[parent];
    const bool letter = step.size() == 1 && step[0] >= 'A' && step[0] <= 'Z';
    if (!line.hasWords() && !line.hasChoices())
        return "the line " + quoted(parentId) + " has neither words nor answers, so the " +
               "script ends there";
    // A story that stops at the line before (a phase that plays nothing) never gets here.
    for (const auto& route : _routes)
        if (route.stuckLine == parent && route.answers.empty())
            return "the script stops at " + quoted(parentId) + " (no way out)";
    if (step == "1") {
        if (line.hasChoices())
            return "the line " + quoted(parentId) + " offers answers, so the script goes on " +
                   "at its answers' lines, not at .1";
        return "the script stops at " + quoted(parentId) + " (no way out)";
    }
    if (letter) {
        if (!line.hasChoices())
            return "the line " + quoted(parentId) + " offers no answers";
        const size_t count = answersOf(line).size();
        if (count < 2)
            return "the choice at " + quoted(parentId) + " has one answer and cannot be shown";
        return "no answer leads to it: the choice at " + quoted(parentId) + " has " +
               std::to_string(count) + " answers";
    }
    // Reached with steps such as 2, AB or a lower-case letter, none of which walk() ever appends.
    return "the line after " + quoted(parentId) + " is " + quoted(parentId + ".1") +
           " and answers lead to .A, .B, .C; nothing leads to ." + step;
}

} // namespace moravi::master
