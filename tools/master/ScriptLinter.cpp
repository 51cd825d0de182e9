/*
 * Turns a kind's two tables into findings in three passes: the line rows one by one, then each
 * script played through as a ScriptModel, then the lines that belong to no script. The second pass
 * collects the valid route ids that the third compares lines with, so their order is fixed. The
 * passes append to one shared list through add(), which drops findings on columns the table lacks,
 * and run() returns that list with repeats removed.
 */
#include "ScriptLinter.h"

#include "NumberText.h"
#include "ScriptModel.h"
#include "UnlockText.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace moravi::master {
namespace {

using Line = ScriptModel::Line;

// Digits only and no leading zero: "12" passes, while "", "0", "012" and "-3" do not.
bool isWholeNumber(const std::string& s) {
    if (s.empty() || s[0] == '0')
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int64_t integer(const ContentTable& t, size_t row, const std::string& column) {
    int64_t v = 0;
    NumberText::toInteger(t.cell(row, column), v);
    return v;
}

// Indexed by place in Line::choices and by Answer::column, so the order has to match the one
// lineOf() reads the cells in.
const char* const kChoiceColumns[] = {"choice_a", "choice_b", "choice_c"};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

std::vector<Finding> ScriptLinter::run() {
    _findings.clear();
    _routes.clear();
    if (!_detail.hasColumn("routeId"))
        return _findings;
    checkLines();
    checkScripts();
    checkLinesOutsideScripts();
    // Talks that share a route share its findings: keep each once.
    std::set<std::tuple<std::string, int, std::string, std::string, std::string>> seen;
    std::vector<Finding> out;
    for (auto& f : _findings)
        if (seen.emplace(f.file, f.line, f.key, f.column, f.message).second)
            out.push_back(std::move(f));
    return out;
}

// Callers need not ask whether a column exists: a table without gender makes lineOf() give speaker
// 0, which checkLines() finds unknown, and the finding ends here. An empty column name skips the
// test, for a finding on the whole row.
void ScriptLinter::add(const ContentTable& t, size_t row, const std::string& column,
                       const std::string& message) {
    // A missing column is reported once by the schema check, not once per row.
    if (!column.empty() && !t.hasColumn(column))
        return;
    _findings.push_back(Finding{t.file, t.line(row), t.name, t.key(row), column, message});
}

// Judges rows one at a time, without playing the script; the ids of the whole table are gathered
// first because an answer may lead to a line further down.
void ScriptLinter::checkLines() {
    std::set<std::string> ids;
    for (size_t r = 0; r < _detail.rows.size(); ++r)
        ids.insert(_detail.cell(r, "routeId"));
    std::map<std::string, size_t> first;
    for (size_t r = 0; r < _detail.rows.size(); ++r) {
        const Line line = ScriptModel::lineOf(_detail, r);
        // The map keeps the first row of an id, so of three rows with one id the second and third
        // are reported. The shadowed flag is no help here, as lineOf() does not set it.
        if (!first.emplace(line.id, r).second)
            add(_detail, r, "routeId",
                "route id " + quoted(line.id) + " is used by an earlier line too");
        if (_detail.hasColumn("talkDetailId") && line.detailId < 0)
            add(_detail, r, "talkDetailId", "a line with a negative talkDetailId is never shown");
        if (line.speaker < 1 || line.speaker > 3)
            add(_detail, r, "gender",
                "unknown speaker " + std::to_string(line.speaker) +
                    ": the speaker role is 1 (guide), 2 (talk) or 3 (final guide), and any "
                    "other keeps the window of the line before");
        if (_kind.storyScene) {
            if (UnlockText::isUnset(line.picture))
                add(_detail, r, "image_talkBG",
                    "story lines take their background from the room pictures: name one (\"0\" "
                    "would look for the chara's talk background there)");
            if (line.phase < 0 || line.phase > 2)
                add(_detail, r, "phase",
                    "the phase is 0, 1 (transformation starts) or 2 (it ends)");
        }
        // Answers as the answer widget counts them: every cell that is not "0".
        const bool a = ScriptModel::isAnswer(line.choices[0]);
        // An empty cell counts as shown here, so "Yes", "" and "0" make two answers and there is a
        // way out; the loop below reports the button without text.
        const bool b = line.choices[1] != "0";
        const bool c = line.choices[2] != "0";
        if (!a &&
            (ScriptModel::isAnswer(line.choices[1]) || ScriptModel::isAnswer(line.choices[2])))
            add(_detail, r, "choice_a", "answers without choice_a are never offered");
        else if (a && !b && c)
            add(_detail, r, "choice_b", "choice_c without choice_b would lead to the .B line");
        else if (a && !b)
            add(_detail, r, "choice_b",
                "no way out: a choice needs two or three answers; the answer widget cannot "
                "show one, and the script stops here");
        if (a)
            for (int k = 1; k < 3; ++k)
                if (line.choices[k].empty())
                    add(_detail, r, kChoiceColumns[k],
                        "write 0 for no answer: the answer widget shows every answer cell that "
                        "is not 0, so an empty one becomes a button without text");
        // A negative detailId makes hasWords() and hasChoices() false whatever the cells hold, so
        // the last test keeps such rows from being called empty.
        if (!line.hasWords() && !line.hasChoices() && line.detailId >= 0) {
            // For an id without a point rfind() gives npos, and npos + 1 wraps to 0, so step is
            // the whole id. "12" and "12.A" start a route; "12.1" goes on with one and gets the
            // shorter message.
            const std::string step = line.id.substr(line.id.rfind('.') + 1);
            const bool startsRoute =
                line.id.find('.') == std::string::npos || (step.size() == 1 && step[0] >= 'A');
            add(_detail, r, "word",
                startsRoute ? "no lines: the route " + quoted(line.id) +
                                  " has neither words nor answers: the script ends when it gets "
                                  "here"
                            : "the line has neither words nor answers: the script ends when it "
                              "gets here");
        }
        // The window drops the pieces after the fourth, which loses words only when one of
        // them holds some.
        const auto pieces = ScriptModel::windowLines(line.word);
        // Pieces count from 0, so index 4 is the fifth. Four words with a break after each make
        // five pieces, but the last is empty and nothing is reported.
        for (size_t k = 4; k < pieces.size(); ++k) {
            if (!pieces[k].empty()) {
                add(_detail, r, "word",
                    "the talk window shows four lines; the rest would be dropped");
                break;
            }
        }
        for (const auto& answer : ScriptModel::answersOf(line)) {
            if (!ids.count(answer.target))
                add(_detail, r, kChoiceColumns[answer.column],
                    "target not found: the answer " + quoted(answer.text) + " leads to " +
                        quoted(answer.target) + ", which has no line (the script ends there)");
        }
    }
}

void ScriptLinter::checkScripts() {
    // The last chara has no next chara to transform into.
    int64_t lastChara = -1;
    // Without a chara table, or with an empty one, lastChara stays -1 and the check for a last
    // chara below is skipped.
    if (_charas)
        for (size_t r = 0; r < _charas->rows.size(); ++r)
            lastChara = std::max(lastChara, integer(*_charas, r, "charaId"));

    for (size_t r = 0; r < _owner.rows.size(); ++r) {
        const std::string& route = _owner.cell(r, _kind.routeColumn);
        // Such a route never gets into _routes, so lines stored under it are left to
        // checkLinesOutsideScripts() unless another script covers them.
        if (!isWholeNumber(route)) {
            add(_owner, r, _kind.routeColumn,
                "a route id is a whole number (" + quoted(route) + ")");
            continue;
        }
        // Recorded before the first line is looked for: if only "12.1" exists for route 12, it is
        // reported here as never shown and not again as a line outside the scripts.
        _routes.push_back(route);
        const ScriptModel m = ScriptModel::build(_detail, route, _kind.storyScene);
        const ScriptModel::Route& first = m.routes().front();
        if (first.missing) {
            add(_owner, r, _kind.routeColumn,
                m.lines().empty()
                    ? "no lines: the route " + route + " has no first line in " + _kind.detail +
                          ", nor any other line"
                    : "the route " + route + " has no first line in " + _kind.detail +
                          ": the script ends at once and its " +
                          plural(m.lines().size(), "line is", "lines are") + " never shown");
            continue;
        }
        if (first.lines.empty())
            add(_owner, r, _kind.routeColumn,
                "no lines: the first line of the route " + route + " shows nothing");

        for (const auto& rt : m.routes()) {
            if (!rt.reachable) {
                add(_detail, m.lines()[m.find(rt.id)].row, "routeId",
                    "unreachable: the line " + quoted(rt.id) + " is never shown: " + rt.why +
                        (rt.lines.size() > 1
                             ? " (nor the " + plural(rt.lines.size() - 1, "line", "lines") +
                                   " after it)"
                             : ""));
                continue;
            }
            // A stuck route that has answers is a choice with a single answer, which checkLines()
            // reports at choice_b; what remains here is the phase that plays nothing.
            if (rt.exit == ScriptModel::kExit::kStuck && rt.answers.empty())
                add(_detail, m.lines()[rt.stuckLine].row, "phase",
                    "no way out: " + rt.why + ", so the story stops here");
            if (!_kind.storyScene)
                continue;
            // Phases along the route, as the story scene follows them.
            int64_t phase = rt.phaseIn;
            for (int li : rt.lines) {
                const Line& line = m.lines()[li];
                // The stuck line has had its finding just above, and a line without words changes
                // no phase in walk() either.
                if (li == rt.stuckLine || !line.hasWords() || line.phase == phase)
                    continue;
                const int64_t p = line.phase;
                if (p == 1 && phase != 0)
                    add(_detail, line.row, "phase",
                        "the transformation starts (1) only once, after 0");
                else if (p == 2 && phase != 1)
                    add(_detail, line.row, "phase",
                        "the transformation ends (2) only after it started (1)");
                if (p == 1 && lastChara >= 0 && integer(_owner, r, "charaId") >= lastChara)
                    add(_detail, line.row, "phase",
                        "the story's chara is the last one: there is no chara to transform into");
                phase = p;
            }
        }
    }
}

void ScriptLinter::checkLinesOutsideScripts() {
    // Lines no script loads, one finding per route number they would belong to.
    std::map<std::string, std::vector<size_t>> outside;
    // The map sorts its keys as text; order keeps the route numbers as the table first names them.
    std::vector<std::string> order;
    for (size_t r = 0; r < _detail.rows.size(); ++r) {
        const std::string& id = _detail.cell(r, "routeId");
        bool loaded = false;
        for (const auto& route : _routes)
            loaded = loaded || ScriptModel::inScript(id, route);
        if (loaded)
            continue;
        // find() gives npos for an id without a point and substr() then takes all of it; "77.A.1"
        // and "77" both give "77".
        const std::string top = id.substr(0, id.find('.'));
        auto& rows = outside[top];
        if (rows.empty())
            order.push_back(top);
        rows.push_back(r);
    }
    for (const auto& top : order) {
        const auto& rows = outside[top];
        add(_detail, rows.front(), "routeId",
            "unreachable: the line " + quoted(_detail.cell(rows.front(), "routeId")) +
                " is never reached from a route of " + _owner.name + " (no " + _kind.name +
                " has the route " + quoted(top) +
                (rows.size() > 1 ? "; " + plural(rows.size(), "line", "lines") + " in all)" : ")"));
    }
}

} // namespace moravi::master
