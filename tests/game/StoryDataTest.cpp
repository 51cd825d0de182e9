// Looking up stories, loading their scripts with the answers chosen before, and the
// watched and selected records.
#include "FreshTables.h"
#include "GameStateFixture.h"
#include "TalkFixture.h"

#include "Data/StoryData.h"

#include <gtest/gtest.h>

using namespace game_fixture;
using talk_fixture::line;
using talk_fixture::story;

namespace {

// Stories 3, 4 and 7 share the same two last numbers and differ in type alone, so a look-up that
// ignored the type could return the wrong one. The script holds the lines of route s3 plus s30,
// which has the same beginning but is not part of that route.
class StoryDataTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        // The database is chosen before load and the import, so that both work on this test's own
        // file.
        testing_support::useThisTestsDatabase();
        load();
        const auto results = master_fixture::importDocument(
            kMasterType::story,
            master_fixture::document(
                {master_fixture::table("story", talk_fixture::storyColumns(),
                                       {story(1, "N", 1, 1), story(3, "N", 1, 3),
                                        story(4, "E", 1, 3), story(5, "Z", 2, 3),
                                        story(6, "A", 3, 3), story(7, "C", 1, 3)}),
                 master_fixture::table("story_talkDetail", storyDetailColumns(),
                                       {storyLine(1, "s3"), storyLine(2, "s3.1"),
                                        storyLine(3, "s3.1.A"), storyLine(4, "s3.1.B"),
                                        storyLine(5, "s30")})}),
            PlayerDAO::getInstance()->getDBPath());
        // A fatal failure in SetUp keeps the test body from running on half-imported tables.
        for (const auto& r : results)
            ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
    }
    // story_talkDetail has the talk columns with its own key in front. The old first column
    // becomes a plain integer before the insert; afterwards index 0 would be the new key. The
    // columns are a copy, so the shared list stays as it is.
    static std::vector<master_fixture::Column> storyDetailColumns() {
        auto cols = talk_fixture::kDetailColumns;
        cols[0].type = master_fixture::kInt;
        cols.insert(cols.begin(), {"storyTalkDetailId", master_fixture::kKey});
        return cols;
    }
    // Puts the id in front a second time, so that the row has a cell for the added key column and
    // still lines up with storyDetailColumns.
    static std::vector<std::string> storyLine(int id, const std::string& route) {
        auto row = line(id, route);
        row.insert(row.begin(), std::to_string(id));
        return row;
    }
    /// The flags of each loaded line as "abc" letters, "-" for a flag not set.
    static std::vector<std::string> marks(const std::vector<TalkDetailDTO>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines)
            out.push_back(l.routeId + ":" + (l.isSelect_a ? "a" : "-") +
                          (l.isSelect_b ? "b" : "-") + (l.isSelect_c ? "c" : "-"));
        return out;
    }
};

TEST_F(StoryDataTest, StoryLookUpsFillOrKeepTheRecord) {
    StoryData* data = StoryData::getInstance();
    StoryEntity found;
    data->getStoryData(1, 3, found, true);
    EXPECT_EQ(found.storyId, 3);
    EXPECT_EQ(found.talkRouteId, "s3");
    StoryEntity missing;
    // Story 5 has 2 as its first number but 3 as its second, so nothing matches. The record then
    // keeps its default id of -1, which callers can test for.
    data->getStoryData(2, 1, missing, false);
    EXPECT_EQ(missing.storyId, -1);
    EXPECT_TRUE(missing.title.empty());

    StoryEntity reset, cleared;
    data->getResetStoryData(reset);
    data->getAllClearedStoryData(cleared);
    EXPECT_EQ(reset.storyId, 5);
    EXPECT_EQ(cleared.storyId, 6);
    ASSERT_EQ(data->getEventStoryData(1).size(), 1u);
    EXPECT_EQ(data->getEventStoryData(1)[0].storyId, 4);
    // Story 7, of type C, is the one match for 1; no story of that type has 2.
    EXPECT_EQ(data->getAfterClearedStoryData(1).size(), 1u);
    EXPECT_TRUE(data->getAfterClearedStoryData(2).empty());
}

// Choices 0, 1 and 2 set a, b and c. Another index, such as 3 or -1, still saves a row for the
// route, with no flag set.
TEST_F(StoryDataTest, SelectedAnswerByChoiceIndex) {
    StoryData* data = StoryData::getInstance();
    const struct {
        int choice;
        bool a, b, c;
    } cases[] = {{0, true, false, false},
                 {1, false, true, false},
                 {2, false, false, true},
                 {3, false, false, false},
                 {-1, false, false, false}};
    // A new story id for each case keeps the lists apart, so one row is expected every time. The
    // cases use 10 to 14, which leaves 99 without a record.
    int storyId = 10;
    for (const auto& c : cases) {
        data->saveSelectedStory(storyId, "s.1", c.choice);
        const auto list = data->getSelectedInfoList(storyId);
        ASSERT_EQ(list.size(), 1u) << c.choice;
        EXPECT_EQ(list[0].routeId, "s.1");
        EXPECT_EQ(list[0].isSelect_a, c.a) << c.choice;
        EXPECT_EQ(list[0].isSelect_b, c.b) << c.choice;
        EXPECT_EQ(list[0].isSelect_c, c.c) << c.choice;
        ++storyId;
    }
    EXPECT_TRUE(data->getSelectedInfoList(99).empty());
}

// The second argument of hasWatchedRecord narrows the question: false asks for any record of the
// story, true for one marked as watched.
TEST_F(StoryDataTest, WatchedRecords) {
    StoryData* data = StoryData::getInstance();
    EXPECT_FALSE(data->hasWatchedRecord(3, false));
    EXPECT_FALSE(data->hasWatchedRecord(3, true));

    // No record yet: one without a route is added, watched.
    data->saveWatchedStory(3);
    EXPECT_TRUE(data->hasWatchedRecord(3, false));
    EXPECT_TRUE(data->hasWatchedRecord(3, true));
    auto rows = data->getSelectedInfoList(3);
    ASSERT_EQ(rows.size(), 1u);
    // The added row has no real route and carries "0" in its place.
    EXPECT_EQ(rows[0].routeId, "0");
    EXPECT_FALSE(rows[0].isSelect_a || rows[0].isSelect_b || rows[0].isSelect_c);

    // Existing records are marked watched; no row is added.
    PlayerStoryDAO::getInstance()->updateBySentence("isWatched = 0", "");
    PlayerStoryDAO::getInstance()->initStoryIds();
    data->saveSelectedStory(4, "s4.1", 1);
    // The answer for story 4 has just been saved, so the flag is cleared again to get a record
    // that exists but is unwatched. initStoryIds follows each such direct update, so the DAO's ids
    // are built from the changed rows.
    PlayerStoryDAO::getInstance()->updateBySentence("isWatched = 0", "");
    PlayerStoryDAO::getInstance()->initStoryIds();
    EXPECT_TRUE(data->hasWatchedRecord(4, false));
    EXPECT_FALSE(data->hasWatchedRecord(4, true));
    data->saveWatchedStory(4);
    EXPECT_TRUE(data->hasWatchedRecord(4, true));
    rows = data->getSelectedInfoList(4);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].isWatched);
    // Marking the story as watched must leave the saved answer alone.
    EXPECT_TRUE(rows[0].isSelect_b);
}

struct MarkCase {
    const char* name;
    const char* storyType;
    TalkDetailDTO::kTalkScene scene;
    bool force;
    bool answered; // the player chose b on s3.1 before
    std::vector<std::string> expected;
};

// The three expected results, one entry per line of the script. They stand before kMarkCases
// because that array copies them while it is initialised. s30 appears in none of them, since it
// lies outside route s3.
const std::vector<std::string> kUnmarked = {"s3:---", "s3.1:---", "s3.1.A:---", "s3.1.B:---"};
const std::vector<std::string> kAnswered = {"s3:---", "s3.1:-b-", "s3.1.A:---", "s3.1.B:---"};
const std::vector<std::string> kAll = {"s3:abc", "s3.1:abc", "s3.1.A:abc", "s3.1.B:abc"};

class StoryMarkTest : public StoryDataTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(StoryMarkTest, MarksTheAnswersChosenBefore) {
    const MarkCase& c = GetParam();
    // Saved before the script is loaded, as getTalkDetail reads the stored answers. Choice 1 is b,
    // which gives "s3.1:-b-" in kAnswered.
    if (c.answered)
        StoryData::getInstance()->saveSelectedStory(3, "s3.1", 1);
    std::vector<TalkDetailDTO> out;
    StoryData::getInstance()->getTalkDetail(3, c.storyType, "s3", c.scene, out, c.force);
    EXPECT_EQ(marks(out), c.expected);
    for (const auto& l : out)
        EXPECT_EQ(l.scene, c.scene);
}

using Scene = TalkDetailDTO::kTalkScene;
// force marks everything, answered or not. Without it, kStory copies the saved answers, while
// kOther marks everything for an N story that has a saved answer and nothing for one without. For
// types E and C, kOther just copies.
const MarkCase kMarkCases[] = {
    {"story_without_answers", "N", Scene::kStory, false, false, kUnmarked},
    {"story_with_answers", "N", Scene::kStory, false, true, kAnswered},
    {"forced_without_answers", "N", Scene::kStory, true, false, kAll},
    {"forced_event_story", "E", Scene::kStory, true, true, kAll},
    {"scene_2_marks_all", "N", Scene::kOther, false, true, kAll},
    {"scene_2_without_answers_stays", "N", Scene::kOther, false, false, kUnmarked},
    {"scene_2_event_story_copies", "E", Scene::kOther, false, true, kAnswered},
    {"scene_2_cleared_story_copies", "C", Scene::kOther, false, true, kAnswered},
};

// The names become part of the test names, so they must be unique and use letters, digits and
// underscores alone.
INSTANTIATE_TEST_SUITE_P(Cases, StoryMarkTest, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
