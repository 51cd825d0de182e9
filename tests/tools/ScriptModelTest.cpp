// The route model walks a script the way the talk script engine plays it.
#include "ScriptFixtures.h"

#include "ScriptModel.h"

#include <gtest/gtest.h>

using namespace moravi::master;
using tools_test::FixtureLine;
using tools_test::ScriptFixture;

namespace {

// "id [line ids] exit" per route, routes in order, separated by " | ".
std::string summary(const ScriptModel& m) {
    std::string s;
    for (const auto& r : m.routes()) {
        if (!s.empty())
            s += " | ";
        s += r.id;
        if (r.missing)
            s += " missing";
        if (!r.reachable)
            s += " unreachable";
        s += " [";
        // A route holds indexes into m.lines(), not ids, so each one is looked up there before
        // printing.
        for (size_t i = 0; i < r.lines.size(); ++i)
            s += (i ? " " : "") + m.lines()[r.lines[i]].id;
        s += "]";
        // An end has two spellings: " blank" when the route stopped at a blank line (blankLine is
        // 0 or more), otherwise " end".
        switch (r.exit) {
        case ScriptModel::kExit::kEnd:
            s += r.blankLine >= 0 ? " blank" : " end";
            break;
        case ScriptModel::kExit::kChoice:
            s += " ->";
            for (const auto& a : r.answers)
                s += " " + a.target + "=" + a.text;
            break;
        case ScriptModel::kExit::kStuck:
            s += " stuck";
            break;
        }
    }
    return s;
}

// One script and the summary() text its routes must give. Lines are written in the field order of
// FixtureLine, so {"1.1", "二", 2, 5} sets gender 2 and phase 5 and leaves the answers at "0".
struct WalkCase {
    const char* name;
    bool story;
    std::vector<FixtureLine> lines;
    const char* expected;
};

// The cases come in contrasting pairs. A row without words still asks when it has answers, but
// ends the script when it has none. With answers a and c the second target is 1.B carrying c's
// text, while b and c without a are ignored and the walk goes on to 1.1. Phase 5 stops a story at
// 1.1 and leaves 1.1.1 unreachable, while a talk plays on.
const WalkCase kWalks[] = {
    {"AnswersAfterTheLineThatAsks",
     false,
     {{"1", "一"}, {"1.1", "二", 2, 0, "はい", "いいえ"}, {"1.1.A", "はい"}, {"1.1.B", "いいえ"}},
     "1 [1 1.1] -> 1.1.A=はい 1.1.B=いいえ | 1.1.A [1.1.A] end | 1.1.B [1.1.B] end"},
    {"ThirdAnswerWithoutSecondLeadsToB",
     false,
     {{"1", "一", 2, 0, "はい", "0", "たぶん"}, {"1.A", "はい"}, {"1.B", "たぶん"}},
     "1 [1] -> 1.A=はい 1.B=たぶん | 1.A [1.A] end | 1.B [1.B] end"},
    {"NoChoiceWithoutChoiceA",
     false,
     {{"1", "一", 2, 0, "0", "はい", "いいえ"}, {"1.1", "二"}},
     "1 [1 1.1] end"},
    {"ChoiceRowWithoutWords",
     false,
     {{"1", "一"}, {"1.1", "", 2, 0, "はい", "いいえ"}, {"1.1.A", "はい"}, {"1.1.B", "いいえ"}},
     "1 [1 1.1] -> 1.1.A=はい 1.1.B=いいえ | 1.1.A [1.1.A] end | 1.1.B [1.1.B] end"},
    {"FirstLineOfAnIdWins",
     false,
     {{"1", "一"}, {"1.1", "二"}, {"1.1", "二の写し"}, {"1.1.1", "三"}},
     "1 [1 1.1 1.1.1] end"},
    {"OtherRoutesAreNotLoaded",
     false,
     {{"10", "十"}, {"1", "一"}, {"11.1", "十一"}, {"1.1", "二"}},
     "1 [1 1.1] end"},
    {"MissingTargetAndUnreachableLines",
     false,
     {{"1", "一", 2, 0, "はい", "いいえ"},
      {"1.A", "はい"},
      {"1.C", "どこからも"},
      {"1.C.1", "こない"},
      {"1.1", "来ない"}},
     "1 [1] -> 1.A=はい 1.B=いいえ | 1.A [1.A] end | 1.B missing [] end | 1.C unreachable "
     "[1.C 1.C.1] end | 1.1 unreachable [1.1] end"},
    {"BlankLineEndsTheScript",
     false,
     {{"1", "一"}, {"1.1", ""}, {"1.1.1", "見えない"}},
     "1 [1] blank | 1.1.1 unreachable [1.1.1] end"},
    {"OneAnswerIsNoWayOut",
     false,
     {{"1", "一", 2, 0, "はい"}, {"1.A", "はい"}},
     "1 [1] stuck | 1.A unreachable [1.A] end"},
    {"StoryStopsAtAPhaseThatPlaysNothing",
     true,
     {{"1", "一"}, {"1.1", "二", 2, 5}, {"1.1.1", "三", 2, 5}},
     "1 [1 1.1] stuck | 1.1.1 unreachable [1.1.1] end"},
    {"TalksIgnorePhases", false, {{"1", "一"}, {"1.1", "二", 2, 5}}, "1 [1 1.1] end"},
};

class ScriptWalk : public testing::TestWithParam<WalkCase> {};

} // namespace

TEST_P(ScriptWalk, RoutesAreWhatTheEnginePlays) {
    const WalkCase& c = GetParam();
    // The fixture merely carries the lines into detailTable(); the model is built from the detail
    // table and the start route "1", so the fault fields stay empty.
    ScriptFixture f{c.name, c.story, "1", c.lines, "", "", "", ""};
    const ScriptModel m = ScriptModel::build(tools_test::detailTable(f), "1", c.story);
    EXPECT_EQ(summary(m), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ScriptModel, ScriptWalk, testing::ValuesIn(kWalks),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                             return info.param.name;
                         });

TEST(ScriptModel, StoryPhaseCarriesIntoTheAnswers) {
    ScriptFixture f{
        "",  true,
        "1", {{"1", "一", 2, 1, "はい", "いいえ"}, {"1.A", "はい", 2, 1}, {"1.B", "いいえ", 2, 2}},
        "",  "",
        "",  ""};
    const ScriptModel m = ScriptModel::build(tools_test::detailTable(f), "1", true);
    ASSERT_EQ(m.routes().size(), 3u);
    EXPECT_EQ(m.routes()[0].phaseIn, 0);
    EXPECT_EQ(m.routes()[1].phaseIn, 1);
    EXPECT_EQ(m.routes()[2].phaseIn, 1);
    EXPECT_EQ(m.routes()[1].from, 0);
    EXPECT_EQ(m.routes()[0].answers[1].route, 2);
}

// Three marks break a line: backslash plus n as two characters, ¥ plus n, and a real newline.
// Empty text gives no lines rather than one empty line, and a final backslash without an n stays
// in the text.
TEST(ScriptModel, WindowLinesBreakAtEveryMark) {
    EXPECT_EQ(ScriptModel::windowLines("一\\n二¥n三\n四"),
              (std::vector<std::string>{"一", "二", "三", "四"}));
    EXPECT_EQ(ScriptModel::windowLines(""), std::vector<std::string>{});
    EXPECT_EQ(ScriptModel::windowLines("a\\"), std::vector<std::string>{"a\\"});
}
