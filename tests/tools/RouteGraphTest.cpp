// The route graph draws every fault of a script in red and nothing red for a clean one;
// every content text reaches the DOT text escaped.
#include "ScriptFixtures.h"

#include "DotText.h"
#include "RouteGraph.h"
#include "ScriptKind.h"
#include "ScriptLinter.h"
#include "ScriptModel.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace moravi::master;
using tools_test::ScriptFixture;

namespace {

std::string graphOf(const ScriptFixture& f) {
    const ContentTable owner = tools_test::ownerTable(f);
    const ContentTable detail = tools_test::detailTable(f);
    const ScriptModel m = ScriptModel::build(detail, f.route, f.story);
    const auto findings =
        ScriptLinter(f.story ? ScriptKind::story() : ScriptKind::talk(), owner, detail).run();
    return RouteGraph::dot(m, "fixture", findings);
}

// The statement that declares a node (its line of the DOT text), "" when there is none.
std::string statementOf(const std::string& dot, const std::string& node) {
    std::istringstream in(dot);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("  " + node + " [", 0) == 0)
            return line;
    return "";
}

std::string edgeOf(const std::string& dot, const std::string& from, const std::string& to) {
    std::istringstream in(dot);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("  " + from + " -> " + to + " [", 0) == 0)
            return line;
    return "";
}

class GraphOfFixture : public testing::TestWithParam<ScriptFixture> {};

} // namespace

TEST_P(GraphOfFixture, FaultsAreDrawnInRed) {
    const ScriptFixture& f = GetParam();
    const std::string dot = graphOf(f);
    const bool clean = f.faultLine && std::string(f.faultLine).empty();
    if (clean) {
        EXPECT_EQ(dot.find(RouteGraph::kFaultColor), std::string::npos) << dot;
        return;
    }
    // Every fault is at least listed in the red note.
    EXPECT_NE(statementOf(dot, "\"notes\"").find(RouteGraph::kFaultColor), std::string::npos)
        << dot;
    if (*f.redRoute == '\0')
        return;
    const std::string node = statementOf(dot, RouteGraph::routeNode(f.redRoute));
    ASSERT_FALSE(node.empty()) << "no node for " << f.redRoute << " in\n" << dot;
    EXPECT_NE(node.find(RouteGraph::kFaultColor), std::string::npos) << node;
}

INSTANTIATE_TEST_SUITE_P(RouteGraph, GraphOfFixture,
                         testing::ValuesIn(tools_test::scriptFixtures()),
                         [](const testing::TestParamInfo<ScriptFixture>& info) {
                             return info.param.name;
                         });

TEST(RouteGraph, AnswerToAMissingTargetIsARedArrowWithItsText) {
    const auto& fixtures = tools_test::scriptFixtures();
    const ScriptFixture& f = fixtures[2];
    ASSERT_STREQ(f.name, "TargetNotFound");
    const std::string dot = graphOf(f);
    const std::string edge =
        edgeOf(dot, RouteGraph::routeNode("1"), RouteGraph::routeNode("1.1.C"));
    EXPECT_NE(edge.find("label=<もう一回>"), std::string::npos) << edge;
    EXPECT_NE(edge.find(RouteGraph::kFaultColor), std::string::npos) << edge;
    EXPECT_NE(statementOf(dot, RouteGraph::routeNode("1.1.C")).find("target not found"),
              std::string::npos);
    // The answers that lead somewhere are plain, and their routes end.
    const std::string good =
        edgeOf(dot, RouteGraph::routeNode("1"), RouteGraph::routeNode("1.1.A"));
    EXPECT_NE(good.find("label=<カレー>"), std::string::npos);
    EXPECT_EQ(good.find(RouteGraph::kFaultColor), std::string::npos) << good;
    EXPECT_FALSE(edgeOf(dot, RouteGraph::routeNode("1.1.A"), RouteGraph::endNode("1.1.A")).empty());
}

TEST(RouteGraph, ContentTextCannotEscapeItsLabel) {
    ScriptFixture f{
        "Hostile", false, "1", {{"1", "-", 2, 0, "-", "b", "0"}, {"1.A", "-"}, {"1.B", "ok"}},
        "",        "",    "",  ""};
    // Texts a table file cannot even hold (line breaks) come in through archives.
    ContentTable detail = tools_test::detailTable(f);
    detail.rows[0][detail.columnIndex("word")] = "<B>\"];\n}\\ & 'x'";
    detail.rows[0][detail.columnIndex("choice_a")] = ">]; digraph {";
    detail.rows[1][detail.columnIndex("word")] = "x\x01y\xff";
    const std::string dot = RouteGraph::dot(ScriptModel::build(detail, "1", false), "<t>", {});
    EXPECT_EQ(dot.find("<B>\""), std::string::npos);
    EXPECT_EQ(dot.find("<t>"), std::string::npos);
    EXPECT_EQ(dot.find(">]; digraph"), std::string::npos);
    EXPECT_NE(dot.find("&lt;B&gt;&quot;];"), std::string::npos) << dot;
    EXPECT_NE(dot.find("&amp; &#39;x&#39;"), std::string::npos) << dot;
    EXPECT_NE(dot.find("label=<&gt;]; digraph {>"), std::string::npos) << dot;
    // A control character becomes a space, a broken byte the replacement character.
    EXPECT_NE(dot.find("x y\xEF\xBF\xBD"), std::string::npos) << dot;
    // One statement per line: the text's line break did not split one.
    std::istringstream in(dot);
    std::string line;
    while (std::getline(in, line))
        EXPECT_TRUE(line == "digraph script {" || line == "}" || line.rfind("  ", 0) == 0) << line;
}

struct TextCase {
    const char* in;
    size_t max;
    const char* shortened;
};

TEST(DotText, ShortensByCharactersNotBytes) {
    const TextCase cases[] = {
        {"ねえ、きみ。", 6, "ねえ、きみ。"},
        {"ねえ、きみ。今日は", 6, "ねえ、きみ…"},
        {"abc", 2, "a…"},
        {"a\xE3\x81", 5, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DotText::shorten(c.in, c.max), c.shortened) << c.in;
}

TEST(DotText, NodeIdsKeepOnlySafeCharacters) {
    EXPECT_EQ(DotText::id("route", "1.1.A"), "\"route:1.1.A\"");
    EXPECT_EQ(DotText::id("route", "1\"; x"), "\"route:1%22%3B%20x\"");
}
