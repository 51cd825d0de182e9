// moravi-master lint over the game's content with broken talk scripts: each fault is one
// line that names the file and line, the table, the row and the column, as the talk
// scene meets them (an answer leading nowhere, an unknown speaker, a background the
// package lacks, a talk whose route has no lines, a choice with one answer: no way out).
#include "ContentFixture.h"

#include "MasterCommands.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using moravi::master::MasterCommands;

namespace {

std::string lint(const std::string& content, int& status) {
    std::ostringstream out, err;
    status = MasterCommands::lint(
        {"--content", content, "--assets", std::string(MORAVI_SOURCE_DIR) + "/Resources"}, out,
        err);
    return out.str() + err.str();
}

} // namespace

TEST(LintCommand, CleanContentHasNoTalkFindings) {
    tools_test::ContentFixture content;
    int status = -1;
    const std::string text = lint(content.dir(), status);
    EXPECT_EQ(text.find("talk_detail ["), std::string::npos) << text;
    EXPECT_EQ(text.find("talk ["), std::string::npos) << text;
}

TEST(LintCommand, BrokenTalkScriptsAreNamedByFileTableRowAndColumn) {
    tools_test::ContentFixture content;
    const std::string detail = "talk/talk_detail.tsv";
    ASSERT_TRUE(content.setCell(detail, "routeId", "3.1.1", "choice_c", "走る"));
    ASSERT_TRUE(content.setCell(detail, "routeId", "3.1", "gender", "9"));
    ASSERT_TRUE(content.setCell(detail, "routeId", "3.1.1.A.1", "image_talkBG", "bg_talk_99.jpg"));
    ASSERT_TRUE(content.setCell("talk/talk.tsv", "talkId", "2", "routeId", "98"));
    ASSERT_TRUE(content.setCell(detail, "routeId", "3.1.1.A.1.1.1", "choice_b", "0"));
    int status = -1;
    const std::string text = lint(content.dir(), status);
    EXPECT_EQ(status, 1);
    struct Expected {
        const char* name;
        const char* pattern;
    };
    const Expected expected[] = {
        {"answer to a missing route",
         R"(talk/talk_detail\.tsv:[0-9]+: talk_detail \[[0-9]+\] choice_c: target not found: the answer "走る" leads to "3\.1\.1\.C")"},
        {"unknown speaker",
         R"(talk/talk_detail\.tsv:[0-9]+: talk_detail \[[0-9]+\] gender: unknown speaker 9)"},
        {"background not in the package",
         R"(talk/talk_detail\.tsv:[0-9]+: talk_detail \[[0-9]+\] image_talkBG: .*csb/material/bg_talk/bg_talk_99\.jpg does not exist)"},
        {"route with no lines", R"(talk/talk\.tsv:[0-9]+: talk \[2\] routeId: no lines)"},
        {"a single answer",
         R"(talk/talk_detail\.tsv:[0-9]+: talk_detail \[[0-9]+\] choice_b: no way out)"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(std::regex_search(text, std::regex(e.pattern))) << e.name << "\n" << text;
}
