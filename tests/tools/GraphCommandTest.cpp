// moravi-master graph on the shipped content: every talk, talk TV scene and story gives a
// graph whose routes and answers are those of its tables, the same from the packed
// archives, and an SVG through Graphviz.
#include "ContentFixture.h"

#include "ContentSet.h"
#include "DotText.h"
#include "GraphCommand.h"
#include "GraphvizProgram.h"
#include "MasterCommands.h"
#include "RouteGraph.h"
#include "ScriptKind.h"
#include "ScriptModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

using namespace moravi::master;
using tools_test::ContentFixture;

namespace {

// Runs the command inside the test process and returns its exit status. Either stream may be left
// out, but err is worth passing where a failure needs explaining.
int graph(const std::vector<std::string>& args, std::string* out = nullptr,
          std::string* err = nullptr) {
    std::ostringstream o, e;
    const int status = GraphCommand::run(args, o, e);
    if (out)
        *out = o.str();
    if (err)
        *err = e.str();
    return status;
}

// Tells the kinds apart by address, so it needs the very objects that talk() and talkTv() return.
// A copy of either would fall through to "--story".
const char* optionOf(const ScriptKind& kind) {
    return &kind == &ScriptKind::talk()     ? "--talk"
           : &kind == &ScriptKind::talkTv() ? "--tv"
                                            : "--story";
}

// The DOT statements, one per line.
std::vector<std::string> statements(const std::string& dot) {
    std::vector<std::string> out;
    std::istringstream in(dot);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

bool isAnswerCell(const std::string& s) {
    return s != "0";
}

// The route a line belongs to: strip ".1" steps down to the first line or an answer's.
std::string routeStart(std::string id, const std::string& root) {
    // With root "5", "5.A.1.1" shrinks to "5.A.1" and then "5.A", where it stops because the end
    // is no longer ".1". The root is compared first, as it may itself end in ".1": with root
    // "2.1", "2.1.1" must stop at "2.1".
    while (id != root && id.size() > 2 && id.compare(id.size() - 2, 2, ".1") == 0)
        id.resize(id.size() - 2);
    return id;
}

// Asks the shell to run dot and discards its output; a missing program gives a nonzero status.
bool hasGraphviz() {
    return std::system("dot -V > /dev/null 2>&1") == 0;
}

} // namespace

TEST(GraphCommand, EveryShippedScriptMatchesItsTables) {
    ContentSet content;
    std::vector<Finding> findings;
    ASSERT_TRUE(content.load(ContentFixture::sourceContentDir(), findings));
    size_t scripts = 0;
    for (const auto& kind : ScriptKind::all()) {
        // The owner table has one row per script, and its routeColumn cell holds the id of the
        // script's first line. The detail table holds the lines of all scripts together.
        const ContentTable* owner = content.find(kind.owner);
        const ContentTable* detail = content.find(kind.detail);
        ASSERT_TRUE(owner && detail);
        for (size_t r = 0; r < owner->rows.size(); ++r) {
            const std::string id = owner->key(r);
            const std::string root = owner->cell(r, kind.routeColumn);
            SCOPED_TRACE(kind.name + " " + id);
            std::string dot;
            ASSERT_EQ(graph({optionOf(kind), id}, &dot), 0);
            ++scripts;
            // The graph marks faults with this colour, so its absence means that none was found in
            // the shipped script.
            EXPECT_EQ(dot.find(RouteGraph::kFaultColor), std::string::npos) << dot;

            // From the table alone: the routes are the first line and every answer's line;
            // each answer is an arrow from the route of its line, labelled with its text.
            std::set<std::string> routes{root};
            std::map<std::string, std::string> firstWords;
            std::vector<std::tuple<std::string, std::string, std::string>> answers;
            for (size_t k = 0; k < detail->rows.size(); ++k) {
                const std::string& line = detail->cell(k, "routeId");
                // Other scripts' lines share the table and would otherwise add routes and answers
                // to this one.
                if (!ScriptModel::inScript(line, root))
                    continue;
                // emplace keeps the first text when a line id comes up again, so the earliest row
                // decides.
                firstWords.emplace(line, detail->cell(k, "word"));
                const std::string a = detail->cell(k, "choice_a");
                // A line whose first choice is empty or "0" asks nothing, and its other two choice
                // cells are not looked at.
                if (a.empty() || a == "0")
                    continue;
                // The letter moves on only for a filled cell. A line "5" with texts in choice_a
                // and choice_c and "0" in choice_b leads to "5.A" and "5.B", not "5.C".
                char letter = 'A';
                for (const char* column : {"choice_a", "choice_b", "choice_c"}) {
                    const std::string text = detail->cell(k, column);
                    if (!isAnswerCell(text))
                        continue;
                    const std::string target = line + "." + letter++;
                    routes.insert(target);
                    // The arrow starts at the route's box, not at the line: a question on "5.1.1"
                    // under root "5" is drawn from "5".
                    answers.emplace_back(routeStart(line, root), target, text);
                }
            }
            size_t nodes = 0, ends = 0, edges = 0;
            for (const auto& s : statements(dot)) {
                // rfind with position 0 tests for a prefix, and each true result adds one. Arrows
                // begin with a route's name too, so " -> " tells them from boxes; arrows to an end
                // box are not counted as answers.
                nodes += s.rfind("  \"route:", 0) == 0 && s.find(" -> ") == std::string::npos;
                ends += s.rfind("  \"end:", 0) == 0 && s.find(" -> ") == std::string::npos;
                edges +=
                    s.rfind("  \"route:", 0) == 0 && s.find(" -> \"route:") != std::string::npos;
            }
            EXPECT_EQ(nodes, routes.size());
            EXPECT_EQ(edges, answers.size());
            // Every route that does not ask ends the script.
            std::set<std::string> asking;
            // A set, because a route with several answers asks only once. A first line with two
            // answers gives three routes, two arrows, one asking route and so two ends.
            for (const auto& answer : answers)
                asking.insert(std::get<0>(answer));
            EXPECT_EQ(ends, routes.size() - asking.size());
            for (const auto& route : routes) {
                const std::string node = RouteGraph::routeNode(route);
                bool found = false;
                for (const auto& s : statements(dot)) {
                    // The " [" after the name leaves out the arrows that start at the same box,
                    // which go on with " -> ".
                    if (s.rfind("  " + node + " [", 0) != 0)
                        continue;
                    found = true;
                    // The box shows the beginning of its first line.
                    const auto chars = DotText::characters(firstWords[route]);
                    ASSERT_GE(chars.size(), 4u);
                    std::string start;
                    for (size_t i = 0; i < 4; ++i)
                        start += chars[i];
                    EXPECT_NE(s.find(DotText::html(start)), std::string::npos) << s;
                }
                EXPECT_TRUE(found) << route;
            }
            for (const auto& [from, to, text] : answers) {
                // The text is shortened before it is escaped; the other way round, the cut could
                // fall inside an escape. Only the beginning is compared, so further attributes may
                // follow the label.
                const std::string head = "  " + RouteGraph::routeNode(from) + " -> " +
                                         RouteGraph::routeNode(to) + " [label=<" +
                                         DotText::html(DotText::shorten(text, 16)) + ">";
                bool found = false;
                for (const auto& s : statements(dot))
                    found = found || s.rfind(head, 0) == 0;
                EXPECT_TRUE(found) << head;
            }
        }
    }
    // Guards against a pass over content that loaded with few or no scripts.
    EXPECT_GT(scripts, 20u);
}

TEST(GraphCommand, ArchivesGiveTheSameGraphAsTheTables) {
    testing_support::TempDir packed;
    std::ostringstream o, e;
    // Packs the same source tables that the graph command reads when it is given no file, so both
    // ways start from the same data.
    ASSERT_EQ(MasterCommands::pack(
                  {"--content", ContentFixture::sourceContentDir(), "--out", packed.path()}, o, e),
              0)
        << e.str();
    // Two talks share one archive, so the id has to select the right one; the talk TV scene is
    // read from the setting archive.
    const struct {
        const char* option;
        const char* id;
        const char* archive;
    } cases[] = {
        {"--talk", "1", "talk.json.encrypted.zip"},
        {"--talk", "4", "talk.json.encrypted.zip"},
        {"--tv", "1", "setting.json.encrypted.zip"},
        {"--story", "3", "story.json.encrypted.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.id);
        std::string fromTables, fromArchive, err;
        ASSERT_EQ(graph({c.option, c.id}, &fromTables), 0);
        ASSERT_EQ(graph({packed.path() + c.archive, c.option, c.id}, &fromArchive, &err), 0) << err;
        // The DOT text has to match to the byte, so the order of statements must not depend on
        // where the rows came from.
        EXPECT_EQ(fromArchive, fromTables);
    }
}

TEST(GraphCommand, WritesSvgThroughGraphviz) {
    if (!hasGraphviz())
        GTEST_SKIP() << "Graphviz's dot is not installed";
    testing_support::TempDir out;
    const std::string svg = out.path() + "talk3.svg";
    std::string err;
    ASSERT_EQ(graph({"--talk", "3", "--out", svg}, nullptr, &err), 0) << err;
    // Looks for the words themselves, which also shows that the SVG keeps its labels as text in
    // the named font and not as drawn outlines.
    const std::string text = testing_support::readFile(svg);
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_NE(text.find("Noto Sans CJK JP"), std::string::npos);
    EXPECT_NE(text.find("コンビニ、いっしょに行こうよ。"), std::string::npos);
    EXPECT_NE(text.find(">行く<"), std::string::npos);

    // The ending of the output name selects the format: .dot stores the same text that is printed
    // when no file is given.
    const std::string dotFile = out.path() + "talk3.dot";
    ASSERT_EQ(graph({"--talk", "3", "--out", dotFile}), 0);
    std::string stdoutDot;
    ASSERT_EQ(graph({"--talk", "3"}, &stdoutDot), 0);
    EXPECT_EQ(testing_support::readFile(dotFile), stdoutDot);
}

TEST(GraphCommand, MissingGraphvizIsAClearFailure) {
    testing_support::TempDir out;
    std::string error;
    // The last argument replaces the program's name, so the failure can be tested on a machine
    // that has Graphviz. The message must name both the program tried and the package.
    EXPECT_FALSE(GraphvizProgram::render("digraph g {}", "svg", out.path() + "x.svg", error,
                                         "moravi-no-such-program"));
    EXPECT_NE(error.find("cannot run moravi-no-such-program"), std::string::npos) << error;
    EXPECT_NE(error.find("graphviz"), std::string::npos) << error;
}

TEST(GraphCommand, WrongUsageAndUnknownScripts) {
    // Status 2 stands for a command line that is wrong in itself, 1 for a well-formed one that
    // fails on its data: an unknown id, an unreadable file or a file without the table.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 2, "give --talk ID, --tv ID or --story ID"},
        {{"--talk", "1", "--story", "1"}, 2, "give one of"},
        {{"--talk", "1", "--out", "x.png"}, 2, "an .svg or a .dot"},
        {{"--talk"}, 2, "--talk needs a value"},
        {{"--talk", "999"}, 1, "talk has no row 999 (ids: 1 2"},
        {{"/nonexistent/talk.json.encrypted.zip", "--talk", "1"}, 1, "cannot read"},
        {{ContentFixture::sourceContentDir() + "/word/word_item.tsv", "--talk", "1"},
         1,
         "no table talk in the files given"},
    };
    for (const auto& c : cases) {
        // Only the error stream is captured, so a message printed to standard output would not be
        // found.
        std::string err;
        EXPECT_EQ(graph(c.args, nullptr, &err), c.status) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    std::string help;
    // Asking for help counts as success, yet its text is expected on the error stream, as the
    // argument order shows.
    EXPECT_EQ(graph({"--help"}, nullptr, &help), 0);
    EXPECT_EQ(help.rfind("usage: moravi-master graph", 0), 0u) << help;
}
