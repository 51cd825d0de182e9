// The linter passes the game's own content and names each seeded fault precisely.
#include "ContentFixture.h"

#include "AssetCatalog.h"
#include "ContentLinter.h"
#include "ContentSet.h"

#include <engine/FileUtils.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace moravi::master;
using tools_test::ContentFixture;

namespace {

// Gathers the findings of loading first and those of the rules after them. The result of load is
// not looked at, so the rules run even on content that loaded badly.
std::vector<Finding> lint(const std::string& dir, const std::string& assets = "") {
    ContentSet content;
    std::vector<Finding> findings;
    content.load(dir, findings);
    for (auto& f : ContentLinter(content).run(assets))
        findings.push_back(f);
    return findings;
}

// A file of the asset package.
std::string readResource(const std::string& path) {
    std::string text;
    engine::FileUtils::readFile(std::string(MORAVI_SOURCE_DIR) + "/Resources/" + path, text);
    return text;
}

// One finding per line. Used for failure messages, and also as a text to search in.
std::string describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const auto& f : findings)
        s += f.text() + "\n";
    return s;
}

// One edit to a content copy and the finding it must cause. File, table, key and column have to be
// equal; messagePart need only occur somewhere in the message.
struct SeededFault {
    const char* name;
    std::function<bool(const ContentFixture&)> breakIt;
    // What the finding must name.
    const char* file;
    const char* table;
    // nullptr accepts any key, while "" demands a finding without a key, one about the table as a
    // whole.
    const char* key;
    const char* column;
    const char* messagePart;
};

// Each entry is run on a copy of its own, so the edits never add up. The edits rely on rows and
// header texts of the real content; when those change there, the entry has to follow.
const SeededFault kFaults[] = {
    {"MissingColumn",
     [](const ContentFixture& c) {
         // Renaming the header cell takes the expected column away while every row keeps its cell
         // count.
         return c.replaceText("setting/stage.tsv", "careWordInterval_normal:int",
                              "careWordInterval:int");
     },
     "setting/stage.tsv", "stage", "", "careWordInterval_normal", "missing"},
    {"ChoiceLeadingNowhere",
     [](const ContentFixture& c) {
         // A choice leads to the route named by its own route and its letter: choice_c of 5.1.1
         // needs a line at 5.1.1.C.
         return c.setCell("talk/talk_detail.tsv", "routeId", "5.1.1", "choice_c", "もう一回");
     },
     "talk/talk_detail.tsv", "talk_detail", nullptr, "choice_c", "\"5.1.1.C\", which has no line"},
    {"DateOutOfRange",
     [](const ContentFixture& c) {
         // Has the shape of a date, but there is no month 13 and no day 40.
         return c.setCell("setting/item.tsv", "itemId", "21", "unlock_SDate", "2016/13/40");
     },
     "setting/item.tsv", "item", "21", "unlock_SDate", "2016/13/40"},
    {"DuplicateKey",
     [](const ContentFixture& c) {
         // The searched and the changed column are the same: row 2 is renamed to 1, so two rows
         // now have the key 1.
         return c.setCell("word/word_item.tsv", "itemId", "2", "itemId", "1");
     },
     "word/word_item.tsv", "word_item", "1", "itemId", "duplicate key"},
    {"RouteWithoutFirstLine",
     [](const ContentFixture& c) {
         // Points talk 3 at a route that has no line to begin with.
         return c.setCell("talk/talk.tsv", "talkId", "3", "routeId", "99");
     },
     "talk/talk.tsv", "talk", "3", "routeId", "no first line"},
    {"UnlockCountsNotCumulative",
     [](const ContentFixture& c) {
         return c.setCell("setting/chara.tsv", "charaId", "3", "unlockCounts", "1000");
     },
     "setting/chara.tsv", "chara", "3", "unlockCounts", "cumulative"},
    {"RankThresholdsNotDescending",
     [](const ContentFixture& c) {
         // Thresholds have to fall from row to row; the finding is expected at the row that breaks
         // the order.
         return c.setCell("setting/rankGrade.tsv", "id", "4", "rank", "5000");
     },
     "setting/rankGrade.tsv", "rankGrade", "4", "rank", "largest to the smallest"},
    {"ReleaseStoryOfAnotherChara",
     [](const ContentFixture& c) {
         // Story 4 belongs to character 2, as 2 + 2 = 4. With charaId 3 the rule would ask for
         // story 5.
         return c.setCell("story/story.tsv", "storyId", "4", "charaId", "3");
     },
     "story/story.tsv", "story", "4", "charaId", "storyId = charaId + 2"},
    {"NoResetStory",
     [](const ContentFixture& c) {
         // Turns story 2 into another type, which leaves the table without a reset story. No
         // single row is at fault, so the key is empty.
         return c.setCell("story/story.tsv", "storyId", "2", "storyType", "N");
     },
     "story/story.tsv", "story", "", "storyType", "reset story"},
    {"TalkIntervalZero",
     [](const ContentFixture& c) {
         // Zero is the nearest value that is not positive.
         return c.setCell("setting/stage.tsv", "stageId", "3", "talk_interval", "0");
     },
     "setting/stage.tsv", "stage", "3", "talk_interval", "positive"},
    {"BannerNotPng",
     [](const ContentFixture& c) {
         return c.setCell("setting/bannerRandomImage.tsv", "id", "2", "image", "aGVsbG8gd29ybGQ=");
     },
     "setting/bannerRandomImage.tsv", "bannerRandomImage", "2", "image", "not a PNG"},
    {"DayNameMisspelt",
     [](const ContentFixture& c) {
         return c.setCell("talk/talk.tsv", "talkId", "14", "unlock_DOW", "土,日曜");
     },
     "talk/talk.tsv", "talk", "14", "unlock_DOW", "not a day name"},
    {"UnknownInstalledApp",
     [](const ContentFixture& c) {
         // A reference to another table: the id itself is a fine number, but no application row
         // has it.
         return c.setCell("setting/item.tsv", "itemId", "25", "unlock_appId", "7");
     },
     "setting/item.tsv", "item", "25", "unlock_appId", "no application row"},
    // Names the import refuses: the table would keep its old rows in the game.
    {"ColumnNameWithADash",
     [](const ContentFixture& c) {
         // This edit also removes careWordInterval_normal, so the copy has a missing column as
         // well; the test looks for the one finding named here among all of them.
         return c.replaceText("setting/stage.tsv", "careWordInterval_normal:int", "note-x:int");
     },
     "setting/stage.tsv", "stage", "", "note-x", "refuses the column name"},
    {"ColumnNamedByAKeyword",
     [](const ContentFixture& c) {
         return c.replaceText("setting/stage.tsv", "careWordInterval_normal:int", "order:int");
     },
     "setting/stage.tsv", "stage", "", "order", "SQL keyword"},
    {"TooManyLinesForTheWindow",
     [](const ContentFixture& c) {
         // Five pieces in both spellings of the line break, one more than the window has lines.
         // Were only one spelling counted, there would be too few pieces to report.
         return c.setCell("setting/talkTv_detail.tsv", "routeId", "2", "word",
                          "一\\n二¥n三\\n四\\n五");
     },
     "setting/talkTv_detail.tsv", "talkTv_detail", nullptr, "word", "four lines"},
};

class SeededFaultTest : public testing::TestWithParam<SeededFault> {};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SeededFault. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SeededFault& f, std::ostream* os) {
    *os << f.name;
}

} // namespace

// The base for the seeded tests: as the untouched content gives no findings, whatever they find
// comes from their edit.
TEST(ContentLinter, GameContentHasNoFindings) {
    auto findings = lint(ContentFixture::sourceContentDir());
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

TEST_P(SeededFaultTest, FindingNamesFileTableKeyAndColumn) {
    const SeededFault& fault = GetParam();
    ContentFixture content;
    // Stops here when the edit matched nothing, so an outdated entry is not mistaken for a linter
    // that missed a fault.
    ASSERT_TRUE(fault.breakIt(content)) << "the fixture edit did not apply";
    auto findings = lint(content.dir());
    bool found = false;
    for (const auto& f : findings) {
        // One full match is enough and other findings are allowed, since one edit can break
        // several rules. The nullptr test has to come before the comparison, because a std::string
        // must not be compared with a null pointer.
        found =
            found || (f.file == fault.file && f.table == fault.table &&
                      (fault.key == nullptr || f.key == fault.key) && f.column == fault.column &&
                      f.message.find(fault.messagePart) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected " << fault.file << " " << fault.table << " ["
                       << (fault.key ? fault.key : "*") << "] " << fault.column << ": ..."
                       << fault.messagePart << "...\ngot:\n"
                       << describe(findings);
}

INSTANTIATE_TEST_SUITE_P(ContentLinter, SeededFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<SeededFault>& info) {
                             // Becomes part of the test's name, so names must be unique and hold
                             // only letters, digits and underscores.
                             return info.param.name;
                         });

TEST(ContentLinter, ATableWiderThanTheImportTakesIsFound) {
    ContentFixture content;
    // One key column and 2100 more make 2101. The row grows along with the header, so its cell
    // count is right and only the width is at fault.
    std::string header = "id:key", row = "1";
    for (int i = 0; i < 2100; ++i) {
        header += "\tc" + std::to_string(i) + ":int";
        row += "\t0";
    }
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the linter reads it.
    std::ofstream(content.dir() + "/setting/wide.tsv") << header << "\n" << row << "\n";
    const std::string found = describe(lint(content.dir()));
    EXPECT_NE(found.find("wide: 2101 columns: the game's import refuses tables of more than 2000"),
              std::string::npos)
        << found;
}

TEST(ContentLinter, FindsAPhaseChangeThatShowsNothing) {
    ContentFixture content;
    // The line after the transformation has started falls back to phase 0.
    ASSERT_TRUE(
        content.setCell("story/story_talkDetail.tsv", "routeId", "3.1.1.1.A.1.1", "phase", "0"));
    auto findings = lint(content.dir());
    bool found = false;
    // The key is not compared, only the table, the column and part of the message.
    for (const auto& f : findings)
        found = found || (f.table == "story_talkDetail" && f.column == "phase" &&
                          f.message.find("shows nothing") != std::string::npos);
    EXPECT_TRUE(found) << describe(findings);
}

TEST(ContentLinter, LinesPastTheFourthCountOnlyWhenTheyHoldWords) {
    // The first word splits into five pieces and the second into six, but those past the fourth
    // are empty, so neither is flagged. In the third the first four are empty and the fifth still
    // counts. In the last the fifth is a single space, which counts as words too.
    const struct {
        const char* word;
        bool flagged;
    } cases[] = {{"一\\n二\\n三\\n四\\n", false},
                 {"一\\n二¥n三\\n四¥n¥n", false},
                 {"\\n\\n\\n\\n五", true},
                 {"一\\n二\\n三\\n四\\n ", true}};
    for (const auto& c : cases) {
        ContentFixture content;
        ASSERT_TRUE(content.setCell("talk/talk_detail.tsv", "routeId", "1", "word", c.word));
        bool found = false;
        for (const auto& f : lint(content.dir()))
            found = found || (f.table == "talk_detail" && f.column == "word" &&
                              f.message.find("four lines") != std::string::npos);
        // Compared both ways: a missed fault and a false alarm both fail.
        EXPECT_EQ(found, c.flagged) << c.word;
    }
}

// Checks the list in both directions: a file the content uses but the list lacks is reported at
// the row using it, and a listed file nobody uses is reported at the list.
TEST(ContentLinter, AssetListMustMatchTheContent) {
    ContentFixture content;
    // The newline goes with the name, so no blank line is left behind.
    ASSERT_TRUE(
        content.replaceText("ASSETS.txt", "csb/material/listener/listener_027_s.png\n", ""));
    // Puts the known line back with a new one after it, which makes the replacement an insertion.
    ASSERT_TRUE(
        content.replaceText("ASSETS.txt", "csb/material/bg_room/bg_room_01.jpg\n",
                            "csb/material/bg_room/bg_room_01.jpg\ncsb/material/old_picture.png\n"));
    auto findings = lint(content.dir());
    // Exactly two, so neither edit may set off a further finding. The checks below go by index and
    // so depend on the order as well.
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].table, "item");
    EXPECT_EQ(findings[0].key, "27");
    EXPECT_EQ(findings[0].column, "thumbnail");
    EXPECT_EQ(findings[1].file, "ASSETS.txt");
    EXPECT_NE(findings[1].message.find("old_picture.png"), std::string::npos);
}

TEST(ContentLinter, AssetsOptionNamesEveryMissingFile) {
    testing_support::TempDir assets;
    ContentSet content;
    std::vector<Finding> loadFindings;
    ASSERT_TRUE(content.load(ContentFixture::sourceContentDir(), loadFindings));
    auto paths = AssetCatalog::paths(AssetCatalog::collect(content));
    // Guards against a catalogue that collects next to nothing, with which the rest would prove
    // little.
    ASSERT_GT(paths.size(), 50u);
    const std::string missing = "csb/material/trophy/trophy_03.png";
    // Writes every file but one. Layouts need their real contents because the linter looks inside
    // them; for the others "x" will do. The length is tested first, as size() - 4 would wrap
    // around for a shorter path.
    for (const auto& p : paths)
        if (p != missing)
            assets.write(p, p.size() > 4 && p.compare(p.size() - 4, 4, ".csb") == 0
                                ? readResource(p)
                                : std::string("x"));
    // Only the rules' findings are counted here; those of loading stay in loadFindings.
    auto findings = ContentLinter(content).run(assets.path());
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_EQ(findings[0].table, "rankGrade");
    EXPECT_EQ(findings[0].key, "3");
    EXPECT_EQ(findings[0].column, "image");
    EXPECT_NE(findings[0].message.find(missing), std::string::npos);
}

// Damages three layouts in different ways, with every catalogued file present: one lacks a node,
// one lacks two animations and one cannot be parsed.
TEST(ContentLinter, LayoutsTheGameBuildsOnMustHaveItsNodesAndAnimations) {
    testing_support::TempDir assets;
    ContentSet content;
    std::vector<Finding> loadFindings;
    ASSERT_TRUE(content.load(ContentFixture::sourceContentDir(), loadFindings));
    const std::string people = "csb/zuno_UI/res/people.csb";
    const std::string chara = "csb/zuno_UI/res/chara/chara02/sd_chara02.csb";
    const std::string broken = "csb/zuno_UI/res/chara/chara03/sd_chara03.csb";
    for (const auto& p : AssetCatalog::paths(AssetCatalog::collect(content))) {
        std::string text = p.size() > 4 && p.compare(p.size() - 4, 4, ".csb") == 0
                               ? readResource(p)
                               : std::string("x");
        if (p == people) {
            // the listener's touch area renamed
            const size_t at = text.find("\"collision\"");
            ASSERT_NE(at, std::string::npos);
            // 11 is the length of "collision" with its two quotes. Searching with the quotes keeps
            // a longer name that contains the word from matching.
            text.replace(at, 11, "\"touch\"");
        } else if (p == chara) {
            // the album cells' animations left out
            for (const char* name : {"\"on\"", "\"off\""}) {
                // Looks for the value together with its "name": prefix, so the same word in
                // another field is not hit.
                const size_t at = text.find(std::string("\"name\": ") + name);
                ASSERT_NE(at, std::string::npos) << name;
                // The prefix "name": with its space is 8 characters long, so at + 8 is the opening
                // quote of the value, and "on" with its quotes becomes "x".
                text.replace(at + 8, std::string(name).size(), "\"x\"");
            }
        } else if (p == broken) {
            // The closing brace is left out, so the file exists but is not valid JSON.
            text = "{\"format\": \"moravi-layout\"";
        }
        assets.write(p, text);
    }
    auto findings = ContentLinter(content).run(assets.path());
    ASSERT_EQ(findings.size(), 3u) << describe(findings);
    // Named once, at the first row that uses the layout.
    EXPECT_EQ(findings[0].table, "chara");
    EXPECT_EQ(findings[0].key, "2");
    EXPECT_EQ(findings[0].column, "image_sd");
    // Both lost animations are named in one finding, not in one each.
    EXPECT_NE(findings[0].message.find("no animation \"on\", \"off\""), std::string::npos)
        << findings[0].message;
    EXPECT_EQ(findings[1].key, "3");
    EXPECT_NE(findings[1].message.find("cannot be read"), std::string::npos);
    // The people layout is reported under item, as its first user is row 1 of that table.
    EXPECT_EQ(findings[2].table, "item");
    EXPECT_EQ(findings[2].key, "1");
    EXPECT_EQ(findings[2].column, "image");
    EXPECT_NE(findings[2].message.find("no node \"collision\""), std::string::npos)
        << findings[2].message;
}
