// The script checks name each fault of a small script by table, row and column, and find
// nothing in a clean one.
#include "ContentFixture.h"
#include "ScriptFixtures.h"

#include "ContentLinter.h"
#include "ContentSet.h"
#include "ScriptKind.h"
#include "ScriptLinter.h"

#include <gtest/gtest.h>

using namespace moravi::master;
using tools_test::ScriptFixture;

namespace {

// Puts one finding on each line, so a failed expectation shows what the linter did report.
std::string describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const auto& f : findings)
        s += f.text() + "\n";
    return s;
}

// Builds both tables from the fixture as locals, which live until run() has returned its findings.
// No chara table is passed here, unlike in ContentLinter.
std::vector<Finding> lintFixture(const ScriptFixture& f) {
    const ContentTable owner = tools_test::ownerTable(f);
    const ContentTable detail = tools_test::detailTable(f);
    return ScriptLinter(f.story ? ScriptKind::story() : ScriptKind::talk(), owner, detail).run();
}

class ScriptFault : public testing::TestWithParam<ScriptFixture> {};

} // namespace

TEST_P(ScriptFault, FindingNamesTableRowAndColumn) {
    const ScriptFixture& f = GetParam();
    const auto findings = lintFixture(f);
    // The three meanings of faultLine part here: "" is a clean script, null a fault on the talk or
    // story row, other text the routeId of the faulty line. The "-" stands in for null, since a
    // std::string must not be built from a null pointer, and keeps that case out of the clean
    // branch.
    if (std::string(f.faultLine ? f.faultLine : "-").empty()) {
        EXPECT_TRUE(findings.empty()) << describe(findings);
        return;
    }
    const std::string table =
        f.faultLine ? (f.story ? "story_talkDetail" : "talk_detail") : (f.story ? "story" : "talk");
    const std::string key = f.faultLine ? tools_test::keyOfLine(f, f.faultLine) : "1";
    const std::string file = f.faultLine
                                 ? (f.story ? "story/story_talkDetail.tsv" : "talk/talk_detail.tsv")
                                 : (f.story ? "story/story.tsv" : "talk/talk.tsv");
    bool found = false;
    for (const auto& x : findings)
        found = found || (x.file == file && x.line > 1 && x.table == table && x.key == key &&
                          x.column == f.column && x.message.find(f.message) != std::string::npos);
    EXPECT_TRUE(found) << "expected " << table << " [" << key << "] " << f.column << ": ..."
                       << f.message << "...\ngot:\n"
                       << describe(findings);
}

INSTANTIATE_TEST_SUITE_P(ScriptLinter, ScriptFault, testing::ValuesIn(tools_test::scriptFixtures()),
                         [](const testing::TestParamInfo<ScriptFixture>& info) {
                             // googletest needs unique names made of letters, digits and
                             // underscores, so fixture names must keep to that.
                             return info.param.name;
                         });

TEST(ScriptLinter, EachFaultIsReportedOnce) {
    for (const auto& f : tools_test::scriptFixtures()) {
        SCOPED_TRACE(f.name);
        const auto findings = lintFixture(f);
        // Compares each pair once; with no finding or a single one nothing is compared and the
        // fixture passes.
        for (size_t i = 0; i < findings.size(); ++i)
            for (size_t k = i + 1; k < findings.size(); ++k)
                EXPECT_FALSE(findings[i].text() == findings[k].text()) << findings[i].text();
    }
}

TEST(ScriptLinter, TalksSharingARouteShareItsFindings) {
    const ScriptFixture& f = tools_test::scriptFixtures()[2]; // TargetNotFound
    ASSERT_STREQ(f.name, "TargetNotFound");
    ContentTable owner = tools_test::ownerTable(f);
    owner.rows.push_back({"2", "1", f.route, "同じ話"});
    // rowLines runs parallel to rows, so a pushed row needs its line number too.
    owner.rowLines.push_back(owner.rowLines.back() + 1);
    const auto findings = ScriptLinter(ScriptKind::talk(), owner, tools_test::detailTable(f)).run();
    int targets = 0;
    // Each match adds 1. Two talks now lead to the same route, yet its missing target must be
    // counted once.
    for (const auto& x : findings)
        targets += x.message.find("target not found") != std::string::npos;
    EXPECT_EQ(targets, 1) << describe(findings);
}

// Lint with --assets names a talk line whose background is not in the asset package.
TEST(ScriptLinter, MissingBackgroundPictureIsNamedWithTheAssets) {
    tools_test::ContentFixture content;
    ASSERT_TRUE(content.setCell("talk/talk_detail.tsv", "routeId", "3.1.1.A.1", "image_talkBG",
                                "bg_talk_99.jpg"));
    ContentSet set;
    std::vector<Finding> findings;
    ASSERT_TRUE(set.load(content.dir(), findings));
    findings = ContentLinter(set).run(std::string(MORAVI_SOURCE_DIR) + "/Resources");
    bool found = false;
    // The key is tied to the shipped content: renumbering the talk lines breaks this expectation.
    // The message part is needed because the ASSETS.txt check can name the same cell with other
    // words.
    for (const auto& x : findings)
        found = found || (x.table == "talk_detail" && x.key == "27" && x.column == "image_talkBG" &&
                          x.message.find("csb/material/bg_talk/bg_talk_99.jpg does not exist") !=
                              std::string::npos);
    EXPECT_TRUE(found) << describe(findings);
}
