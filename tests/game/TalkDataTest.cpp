// Choosing talks and TV talks, loading their scripts, the honor titles and the album's
// talk list.
#include "FreshTables.h"
#include "GameStateFixture.h"
#include "TalkFixture.h"

#include "Data/TalkData.h"
#include "Data/TalkTvData.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkTvDAO.h"

#include <gtest/gtest.h>

using namespace game_fixture;
using talk_fixture::line;
using talk_fixture::talk;
using talk_fixture::text;
using testing_support::useThisTestsDatabase;

namespace {

// Base for the talk and talk TV tests. Random draws are replaced by a value the test sets, so a
// route can be predicted from the imported rows, and every range asked for is logged.
class TalkDataTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        useThisTestsDatabase();
        game = load();
        // Event talks are left out of the draw while this is true, so tests start with it off.
        game->isServerTimeFailed = false;
        // drawValue is read at the moment of the draw, so a test can change it between calls
        // without installing the source again.
        game->setDrawSource([this](int lo, int hi) {
            drawnRanges.push_back({lo, hi});
            return drawValue;
        });
    }
    // With no lines given, talk_detail is left out of the document altogether; importKind accepts
    // that.
    void importTalks(const std::vector<std::vector<std::string>>& talks,
                     const std::vector<std::vector<std::string>>& lines = {}) {
        std::vector<std::string> tables = {
            master_fixture::table("talk", talk_fixture::talkColumns(), talks)};
        if (!lines.empty())
            tables.push_back(
                master_fixture::table("talk_detail", talk_fixture::kDetailColumns, lines));
        importKind(kMasterType::talk, tables);
    }
    void importKind(kMasterType kind, const std::vector<std::string>& tables) {
        for (const auto& r : master_fixture::importDocument(
                 kind, master_fixture::document(tables), PlayerDAO::getInstance()->getDBPath())) {
            // A kind covers more tables than a test may supply, and those left out come back with
            // this reason. Any other table has to import with rc 0.
            if (r.reason != "not in the document") {
                ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
            }
        }
        // The masters are held in a cache, so without a reload after the import the look-ups could
        // answer from the earlier rows.
        testing_support::reloadCachedMasters();
    }
    /// Talk records as the draw receives them, from rows of the fixture.
    std::vector<TalkEntity> entities(const std::vector<std::vector<std::string>>& rows) {
        importTalks(rows);
        return TalkDAO::getInstance()->getAllEntityDataList();
    }

    GameData* game = nullptr;
    int drawValue = 0;
    // Shows both how often a draw was made and over which range, which the chosen route alone
    // would not tell.
    std::vector<std::pair<int, int>> drawnRanges;
};

// --- the talk draw ------------------------------------------------------------------------

struct DrawCase {
    const char* name;
    std::vector<std::vector<std::string>> talks;
    // The share of the range, in percent, that goes to event talks. With 30, normal talks listed
    // first end at 70 and the event takes 71 to 100.
    float eventRatio;
    bool serverTimeFailed;
    int draw;
    const char* expected;
};

// Asks for so many care points that the loaded player does not reach them, which keeps the talk
// out of the draw.
std::vector<std::string> lockedTalk() {
    return talk(9, "9", {{"unlock_totalCarePoint", "999999"}});
}

// Built when the tests are registered: the rows need the table classes' column lists.
std::vector<DrawCase> drawCases() {
    const auto kLocked = lockedTalk();
    // The shares are added up in list order, and the first talk whose end is not below the drawn
    // value wins. Two equal talks end at 50 and 100, so 50 takes the first and 51 the second.
    // Without event talks the normal ones fill the whole range, but event talks alone keep to
    // their own share: at 30, a draw of 31 finds no talk and gives "0".
    return {
        {"single normal talk at 0", {talk(1, "1", {{"rarity", "5"}})}, 30, false, 0, "1"},
        {"single normal talk at 100", {talk(1, "1", {{"rarity", "5"}})}, 30, false, 100, "1"},
        {"0 picks the first even with weight 0",
         {talk(1, "1", {{"rarity", "0"}}), talk(2, "2", {{"rarity", "3"}})},
         30,
         false,
         0,
         "1"},
        {"halves: 50 is the first", {talk(1, "1"), talk(2, "2")}, 0, false, 50, "1"},
        {"halves: 51 is the second", {talk(1, "1"), talk(2, "2")}, 0, false, 51, "2"},
        {"halves: 100 is the second", {talk(1, "1"), talk(2, "2")}, 0, false, 100, "2"},
        {"normal share 70: 70 is normal",
         {talk(1, "1"), talk(2, "2", {{"type", text("E")}})},
         30,
         false,
         70,
         "1"},
        {"event share 30: 71 is the event",
         {talk(1, "1"), talk(2, "2", {{"type", text("E")}})},
         30,
         false,
         71,
         "2"},
        {"ER is an event talk",
         {talk(1, "1"), talk(2, "2", {{"type", text("ER")}})},
         30,
         false,
         71,
         "2"},
        {"R alone is a normal talk",
         {talk(1, "1"), talk(2, "2", {{"type", text("R")}})},
         30,
         false,
         71,
         "2"},
        {"no server time: events dropped at 100",
         {talk(1, "1", {{"type", text("E")}, {"rarity", "100"}}), talk(2, "2")},
         100,
         true,
         100,
         "2"},
        {"no server time: events dropped at 0",
         {talk(1, "1", {{"type", text("E")}, {"rarity", "100"}}), talk(2, "2")},
         100,
         true,
         0,
         "2"},
        {"weights 3:1:3 still end at 100 despite rounding",
         {talk(1, "1", {{"rarity", "3"}}), talk(2, "2"), talk(3, "3", {{"rarity", "3"}})},
         0,
         false,
         100,
         "3"},
        {"locked talk skipped", {kLocked, talk(2, "2")}, 0, false, 0, "2"},
        {"every talk locked", {kLocked}, 0, false, 0, "0"},
        {"only events: past their share falls through",
         {talk(1, "1", {{"type", text("E")}})},
         30,
         false,
         31,
         "0"},
    };
}

class TalkDrawTest : public TalkDataTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(TalkDrawTest, PicksTheTalkOfTheDrawnValue) {
    const DrawCase& c = GetParam();
    std::vector<TalkEntity> list = entities(c.talks);
    game->chara.eventRatio = c.eventRatio;
    game->isServerTimeFailed = c.serverTimeFailed;
    drawValue = c.draw;
    EXPECT_EQ(TalkData::getInstance()->getRouteIdFromTalkEntityList(list), c.expected);
    // One draw over 0 to 100 inclusive is expected in every case, even when all talks are locked.
    ASSERT_EQ(drawnRanges.size(), 1u);
    EXPECT_EQ(drawnRanges[0], std::make_pair(0, 100));
}

INSTANTIATE_TEST_SUITE_P(Cases, TalkDrawTest, ::testing::ValuesIn(drawCases()),
                         [](const auto& info) {
                             // Test names allow letters, digits and underscores, so "halves: 50 is
                             // the first" becomes "halves__50_is_the_first". Case names must still
                             // differ after this.
                             std::string name = info.param.name;
                             // isalnum is undefined for negative values, hence the cast to
                             // unsigned char below.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// An empty list returns before asking for a number, unlike a list in which every talk is locked.
TEST_F(TalkDataTest, EmptyListGivesNoRouteWithoutADraw) {
    EXPECT_EQ(TalkData::getInstance()->getRouteIdFromTalkEntityList({}), "0");
    EXPECT_TRUE(drawnRanges.empty());
}

TEST_F(TalkDataTest, EventTalksTakeThirtyOfTheHundredAndOneValues) {
    // Normal weights 3 : 1 : 3 around one event talk, so the event's range starts inside
    // the draw's values; every one of the 101 values is tried.
    std::vector<TalkEntity> list =
        entities({talk(1, "1", {{"rarity", "3"}}), talk(2, "2", {{"type", text("E")}}),
                  talk(3, "3", {{"rarity", "1"}}), talk(4, "4", {{"rarity", "3"}})});
    // The normal talks share 70 over seven units of weight, ten per unit. Talk 1 ends at 30, the
    // event at 60, talk 3 at 70 and talk 4 at 100. The event thus owns 31 to 60, which is 30
    // values. The extra value 0 goes to talk 1, so the normal talks have 71.
    game->chara.eventRatio = 30;
    std::map<std::string, int> chosen;
    for (drawValue = 0; drawValue <= 100; ++drawValue)
        ++chosen[TalkData::getInstance()->getRouteIdFromTalkEntityList(list)];
    EXPECT_EQ(chosen["2"], 30);
    EXPECT_EQ(chosen["1"] + chosen["3"] + chosen["4"], 71);
    // count is used because looking up chosen["0"] would itself add the key.
    EXPECT_EQ(chosen.count("0"), 0u);

    game->isServerTimeFailed = true;
    // Cleared so that the event's count from the first round does not show up in the second.
    chosen.clear();
    for (drawValue = 0; drawValue <= 100; ++drawValue)
        ++chosen[TalkData::getInstance()->getRouteIdFromTalkEntityList(list)];
    // With the event gone, the normal talks take over its share and cover all 101 values.
    EXPECT_EQ(chosen.count("2"), 0u);
    EXPECT_EQ(chosen["1"] + chosen["3"] + chosen["4"], 101);
}

// Talk 1 is of stage 1 and is never a candidate. Talk 2 needs chara 3 and talk 3 needs chara 2, so
// chara 2 can get just talk 3, while chara 3 can get both.
TEST_F(TalkDataTest, CandidatesAreTheStageThreeTalksUpToTheChara) {
    importTalks({talk(1, "1", {{"stageId", "1"}}), talk(2, "2", {{"charaId", "3"}}),
                 talk(3, "3", {{"charaId", "2"}})});
    drawValue = 0;
    // Chara 1 has no stage-3 talk of its own or below.
    EXPECT_EQ(TalkData::getInstance()->getRouteId(1, 3), "0");
    // Stage 1 is asked for, yet the stage-3 talk comes back: the second argument does not change
    // the candidates.
    EXPECT_EQ(TalkData::getInstance()->getRouteId(2, 1), "3");
    // The routes already played do not narrow the choice.
    EXPECT_EQ(TalkData::getInstance()->getRouteId(3, 3, {"3"}), "2");
    // Both candidates count as played, and a draw of 0 still takes the first one.
    EXPECT_EQ(TalkData::getInstance()->getRouteId(3, 3, {"2", "3"}), "2");
    EXPECT_EQ(TalkData::getInstance()->getRouteId(1, 3, {"3"}), "0");
}

TEST_F(TalkDataTest, TalkInfoByRoute) {
    importTalks({talk(1, "1"), talk(2, "12", {{"description", text("twelve")}})});
    TalkEntity found;
    TalkData::getInstance()->getTalkInfo("12", found);
    EXPECT_EQ(found.talkId, 2);
    EXPECT_EQ(found.description, "twelve");
    // The route is compared as a whole, as plain text. "1%" must not find 12, and "1 OR 1=1" must
    // not find talk 1. The record is new in each pass, so an id of -1 means it was left untouched.
    for (const char* route : {"3", "1 OR 1=1", "1%", ""}) {
        TalkEntity missing;
        TalkData::getInstance()->getTalkInfo(route, missing);
        EXPECT_EQ(missing.talkId, -1) << route;
        EXPECT_TRUE(missing.title.empty()) << route;
    }
}

// A script is the route itself plus the lines below it, where below means that a dot follows.
// Route 1 therefore leaves out 10, 11 and 11.1, which merely start with the same digit.
TEST_F(TalkDataTest, ScriptOfARouteWithoutWideningOnOddRouteIds) {
    importTalks({talk(1, "1")},
                {line(1, "1"), line(2, "1.1"), line(3, "10"), line(4, "1.1.A"), line(5, "11"),
                 line(6, "1.1.A.1"), line(7, "1.1.AB"), line(8, "11.1")});
    auto routes = [](const std::string& route) {
        std::vector<TalkDetailDTO> out;
        TalkData::getInstance()->getTalkDetail(route, out);
        std::vector<std::string> ids;
        for (const auto& dto : out) {
            EXPECT_EQ(dto.scene, TalkDetailDTO::kTalkScene::kTalk);
            ids.push_back(dto.routeId);
        }
        return ids;
    };
    EXPECT_EQ(routes("1"), (std::vector<std::string>{"1", "1.1", "1.1.A", "1.1.A.1", "1.1.AB"}));
    // 1.1.AB is no child of 1.1.A, because no dot follows the A.
    EXPECT_EQ(routes("1.1.A"), (std::vector<std::string>{"1.1.A", "1.1.A.1"}));
    EXPECT_TRUE(routes("1 OR 1=1").empty());
    EXPECT_TRUE(routes("1.1.A%").empty());
    EXPECT_TRUE(routes("1%").empty());
}

// The two overloads answer in opposite senses. The one without rows is true once the talk has a
// record; the one with rows is true while the talk is missing from them. After talk 4 is saved
// they give true and false, so one cannot stand in for the other.
TEST_F(TalkDataTest, FirstTimeToPlayInBothSenses) {
    TalkData* data = TalkData::getInstance();
    EXPECT_FALSE(data->isFirstTimeToPlay(4));
    game->saveTalkHistory(4);
    EXPECT_TRUE(data->isFirstTimeToPlay(4)); // it has a record: played before
    // The rows are fetched after the save, so they contain talk 4 but not talk 5.
    const auto rows = PlayerTalkDAO::getInstance()->getAllData();
    EXPECT_FALSE(data->isFirstTimeToPlay(4, rows));
    EXPECT_TRUE(data->isFirstTimeToPlay(5, rows));
    EXPECT_TRUE(data->isFirstTimeToPlay(4, {}));
}

TEST_F(TalkDataTest, HonorOfACount) {
    // The third value is the count from which a grade applies. A grade holds until the next one
    // starts, so 4 is still "first" and 5 is "second". The last grade has no upper end, and a
    // count below the first start, such as -1, also gets the last title.
    const std::vector<ItemGradeEntity> grades = {
        {1, 1, 0, "first"}, {2, 1, 5, "second"}, {3, 1, 10, "third"}};
    const std::pair<int, const char*> cases[] = {{0, "first"},  {4, "first"},  {5, "second"},
                                                 {7, "second"}, {9, "second"}, {10, "third"},
                                                 {99, "third"}, {-1, "third"}};
    for (const auto& [count, title] : cases)
        EXPECT_EQ(TalkData::getInstance()->getHonor(count, GameData::kHonorTalk, grades), title)
            << count;
    EXPECT_EQ(TalkData::getInstance()->getHonor(3, GameData::kHonorTalk, {}), "");
    // The two-argument form reads the grades of the kind: the fixture's talk grade is
    // "おしゃべり" from 1 on.
    EXPECT_EQ(TalkData::getInstance()->getHonor(3, GameData::kHonorTalk), "おしゃべり");
}

TEST_F(TalkDataTest, AlbumTalkListLeavesOutEndedUnplayedTalks) {
    // An end date that has passed. Talk 2 and talk 3 share it and differ in whether they were
    // played, which decides if they stay in the list.
    const std::string ended = text("2020/01/31");
    importTalks(
        {talk(1, "1", {{"albumOrder", "30"}, {"thumbnail", text("t1.png")}}),
         talk(2, "2", {{"albumOrder", "10"}, {"unlock_EDate", ended}}),
         talk(3, "3", {{"albumOrder", "20"}, {"unlock_EDate", ended}}),
         talk(4, "4", {{"albumOrder", "40"}, {"type", text("ER")}, {"earnedCount", "120"}})});
    game->saveTalkHistory(3);
    // Talk 4 is saved twice and must still appear once in the list.
    game->saveTalkHistory(4);
    game->saveTalkHistory(4);
    const auto list = TalkData::getInstance()->getTalkInfoList();
    ASSERT_EQ(list.size(), 3u);
    // Sorted by albumOrder; talk 2 (index 0) is missing, ended and never played.
    EXPECT_EQ(list[0].talkId, 3);
    // The index is the place in the full sorted list, counted before talks are left out. Talk 2
    // uses up 0, so the first visible entry has 1 and the numbers do not close up.
    EXPECT_EQ(list[0].index, 1);
    EXPECT_TRUE(list[0].isOpened);
    // One play is enough for the title, as the fixture's talk grade starts at 1.
    EXPECT_EQ(list[0].honor, "おしゃべり");
    EXPECT_EQ(list[1].talkId, 1);
    EXPECT_EQ(list[1].index, 2);
    // Never played but not ended either, so it stays in the list as a closed entry without a
    // title.
    EXPECT_FALSE(list[1].isOpened);
    EXPECT_EQ(list[1].honor, "");
    EXPECT_EQ(list[1].thumbnail, "t1.png");
    EXPECT_FLOAT_EQ(list[1].albumOrder, 30.0f);
    EXPECT_EQ(list[2].talkId, 4);
    EXPECT_EQ(list[2].index, 3);
    EXPECT_EQ(list[2].type, "ER");
    EXPECT_EQ(list[2].earnedCount, 120);
    EXPECT_EQ(list[2].title, "talk 4");
}

// --- talk TV --------------------------------------------------------------------------------

class TalkTvDataTest : public TalkDataTest {
protected:
    // The talkTv table has the columns of the talk table but is imported with the setting kind, so
    // importTalks cannot be used for it.
    void importTv(const std::vector<std::vector<std::string>>& talks) {
        importKind(kMasterType::setting,
                   {master_fixture::table("talkTv", talk_fixture::talkColumns(), talks)});
    }
    std::vector<TalkEntity> tvEntities(const std::vector<std::vector<std::string>>& rows) {
        importTv(rows);
        return TalkTvDAO::getInstance()->getAllEntityDataList();
    }
};

// The range here is the sum of the rarities instead of a fixed 100: 1.5 + 1.5 gives 0 to 3. The
// first talk ends at 1.5 and so takes 0 and 1; the second takes 2 and 3.
TEST_F(TalkTvDataTest, DrawOverTheTruncatedSumOfRarities) {
    auto list = tvEntities({talk(1, "1", {{"rarity", "1.5"}}), talk(2, "2", {{"rarity", "1.5"}})});
    const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "1"}, {2, "2"}, {3, "2"}};
    for (const auto& [value, route] : cases) {
        // Emptied for each value, so that the check below sees the range of this draw alone.
        drawnRanges.clear();
        drawValue = value;
        EXPECT_EQ(TalkTvData::getInstance()->getRouteIdFromTalkEntityList(list), route) << value;
        ASSERT_EQ(drawnRanges.size(), 1u);
        EXPECT_EQ(drawnRanges[0], std::make_pair(0, 3));
    }
}

TEST_F(TalkTvDataTest, LockedRecordsAndZeroWeights) {
    TalkTvData* tv = TalkTvData::getInstance();
    EXPECT_EQ(tv->getRouteIdFromTalkEntityList({}), "0");
    // Event talks have no share of their own here: weight by rarity only.
    auto list = tvEntities({lockedTalk(), talk(2, "2", {{"rarity", "0"}}),
                            talk(3, "3", {{"rarity", "2"}, {"type", text("E")}})});
    // The locked talk is skipped. Talk 2 has weight 0 and ends at 0, so it can still win on a draw
    // of 0, while talk 3 ends at 2.
    drawValue = 0;
    EXPECT_EQ(tv->getRouteIdFromTalkEntityList(list), "2");
    drawValue = 2;
    EXPECT_EQ(tv->getRouteIdFromTalkEntityList(list), "3");
    // A sum of 0 draws nothing and takes the first record.
    drawnRanges.clear();
    // This import replaces the rows of the first one; had they stayed, the sum would be 2 and a
    // draw would be made.
    auto zero = tvEntities({talk(4, "4", {{"rarity", "0"}})});
    EXPECT_EQ(tv->getRouteIdFromTalkEntityList(zero), "4");
    EXPECT_TRUE(drawnRanges.empty());
}

// Unlike TalkData, this class does use the played routes. With "1" played, "2" is chosen. Once
// both are played, the choice starts over with all candidates. Talk 3 is of stage 2 and is not
// offered, although it is the one route not listed as played.
TEST_F(TalkTvDataTest, PlayedRoutesAreAvoidedUntilAllArePlayed) {
    importTv({talk(1, "1"), talk(2, "2"), talk(3, "3", {{"stageId", "2"}})});
    TalkTvData* tv = TalkTvData::getInstance();
    drawValue = 0;
    EXPECT_EQ(tv->getRouteId(1, 3), "1");
    EXPECT_EQ(tv->getRouteId(1, 3, {}), "1");
    EXPECT_EQ(tv->getRouteId(1, 3, {"1"}), "2");
    EXPECT_EQ(tv->getRouteId(1, 3, {"2", "1"}), "1");
    std::vector<TalkDetailDTO> out;
    // The test has imported talks but no lines for them, so the route exists while its script
    // comes back empty.
    tv->getTalkDetail("1", out);
    EXPECT_TRUE(out.empty());
}

} // namespace
