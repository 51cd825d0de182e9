// The six player tables: first rows, upgrades in place, counters, story records and the
// full state save.
#include "Data/DatabaseSetup.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "Utils/TimeUtil.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <engine/Clock.h>
#include <engine/FileUtils.h>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so the directory and the log capture start
// empty every time. The DAOs are singletons that outlive a test, which is why each test calls
// createTable or initSqlite again before it uses them.
class PlayerTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before a test touches a DAO: the tables are expected in "moravi.db" under this
        // path.
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        // The fixed clock is what lets the first-launch test compare the stored times with an
        // exact number.
        engine::Clock::getInstance()->setEpochSeconds(1700000000);
    }
    testing_support::TempDir dir;
    testing_support::LogCapture log;
};

// A "player" table as an older version of the game created it: without eventFeverVer.
void createOldPlayerTable(const std::string& dbPath) {
    // A plain sqliteDAO builds the old table, so that PlayerDAO's own column list plays no part in
    // it.
    sqliteDAO old("player");
    old.setDBPath(dbPath);
    // Two parallel rows: structure[0] holds the column names and structure[1] the SQL type at the
    // same index.
    sqliteDAO::StringRows structure(2);
    // These are 26 columns, indexes 0 to 25, so the column added by the upgrade gets index 26, the
    // number expected in the log line.
    const char* columns[] = {"id",
                             "charaId",
                             "nextCharaId",
                             "stageId",
                             "nextAddItemTime",
                             "carePoint",
                             "totalCarePoint",
                             "lastRank",
                             "talkCount",
                             "tvCount",
                             "careCount",
                             "totalCareCount",
                             "app_ver",
                             "old_app_ver",
                             "firstPlayedAt",
                             "lastPlayedAt",
                             "tutorialPhase",
                             "foxFlg",
                             "talkRecoverAt",
                             "tvRecoverAt",
                             "lastAdDisplayedAt",
                             "isDailyShared",
                             "dailyShareRecoverAt",
                             "isReview",
                             "notReview",
                             "mainSceneItems"};
    for (const char* c : columns) {
        structure[0].push_back(c);
        // The key, the three text columns and the integers each get their own type. Each column
        // but id has a default, so the insert below can name just six of them.
        structure[1].push_back(std::string(c) == "id" ? "INTEGER PRIMARY KEY NOT NULL"
                               : std::string(c) == "app_ver" || std::string(c) == "old_app_ver" ||
                                       std::string(c) == "mainSceneItems"
                                   ? "TEXT NOT NULL DEFAULT ''"
                                   : "INTEGER NOT NULL DEFAULT 0");
    }
    old.initParam("player", structure);
    ASSERT_EQ(old.createTable(), 0);
    // Character 3 and stage 2 differ from the first-launch values of 1 and 1, so a row that was
    // recreated instead of kept would show.
    ASSERT_EQ(old.insertDataBySentence("id, charaId, stageId, carePoint, totalCarePoint, app_ver",
                                       "1, 3, 2, 120, 4500, '1.0.0'"),
              0);
}

} // namespace

TEST_F(PlayerTablesTest, FirstLaunchCreatesRowOneWithDefaultsAndTheLaunchTime) {
    PlayerDAO* dao = PlayerDAO::getInstance();
    ASSERT_EQ(dao->createTable(), 0);
    ASSERT_EQ(dao->createTable(), 0); // a second launch adds nothing
    EXPECT_EQ(dao->countAlldata(), 1);
    PlayerEntity p;
    ASSERT_TRUE(dao->getEntityData(p));
    EXPECT_EQ(p.id, 1);
    EXPECT_EQ(p.charaId, 1);
    EXPECT_EQ(p.stageId, 1);
    EXPECT_EQ(p.firstPlayedAt, 1700000000);
    // The recovery times start at the launch time, not at 0.
    EXPECT_EQ(p.talkRecoverAt, 1700000000);
    EXPECT_EQ(p.dailyShareRecoverAt, 1700000000);
    EXPECT_TRUE(p.isDailyShared);
    EXPECT_EQ(p.app_ver, "");
    EXPECT_EQ(dao->getMainViewItemsInfo(), "");
    // The text says that the player table already exists, which in a fresh directory can hold only
    // for the second createTable call.
    EXPECT_TRUE(log.contains("playerは既にある"));

    PlayerSettingDAO* settings = PlayerSettingDAO::getInstance();
    ASSERT_EQ(settings->createTable(), 0);
    PlayerSettingEntity s;
    ASSERT_TRUE(settings->getEntityData(s));
    EXPECT_TRUE(s.bgm && s.se && s.voice && s.noticeTalkCout && s.noticeTvCount);

    PlayerCharaDAO* charas = PlayerCharaDAO::getInstance();
    ASSERT_EQ(charas->createTable(), 0);
    // Creating the table also adds character 1, the same one that the new player row refers to.
    EXPECT_TRUE(charas->hasRecord(1));
}

TEST_F(PlayerTablesTest, OlderPlayerTableGainsTheMissingColumnAndKeepsItsValues) {
    // The old table has to be in place before PlayerDAO::createTable runs, otherwise that call
    // would create the current layout and nothing would be upgraded.
    createOldPlayerTable(dir.path() + "moravi.db");
    PlayerDAO* dao = PlayerDAO::getInstance();
    ASSERT_EQ(dao->createTable(), 0);
    EXPECT_TRUE(log.contains("[ALTER TABLE]::26番目のカラム追加成功"));
    PlayerEntity p;
    ASSERT_TRUE(dao->getEntityData(p));
    EXPECT_EQ(p.charaId, 3);
    EXPECT_EQ(p.stageId, 2);
    EXPECT_EQ(p.carePoint, 120);
    EXPECT_EQ(p.totalCarePoint, 4500);
    EXPECT_EQ(p.app_ver, "1.0.0");
    // The row that existed before the upgrade reads 0 in the added column.
    EXPECT_EQ(p.eventFeverVer, 0);
    // Still one row: the upgrade must not insert a default row beside the one it kept.
    EXPECT_EQ(dao->countAlldata(), 1);
    // The new column is really there and writable.
    ASSERT_EQ(dao->updateData("eventFeverVer", "7"), 0);
    // Nothing in the test assigns 7 to the entity, so the value can come only from the table.
    ASSERT_TRUE(dao->getEntityData(p));
    EXPECT_EQ(p.eventFeverVer, 7);
}

TEST_F(PlayerTablesTest, FullSaveWritesTheStateIncludingCareCountsAndRefusesOtherIds) {
    PlayerDAO* dao = PlayerDAO::getInstance();
    ASSERT_EQ(dao->createTable(), 0);
    PlayerEntity p;
    // Starting from the stored row gives p the id 1, the one the full save accepts, and leaves
    // unchanged fields at their stored values.
    ASSERT_TRUE(dao->getEntityData(p));
    p.charaId = 4;
    // Too big for 32 bits on purpose: cut to 32 bits, 9000000000 would read back as 410065408.
    p.carePoint = 9000000000LL;
    p.totalCarePoint = 12345678901LL;
    p.careCount = 7;
    p.totalCareCount = 321;
    p.isReview = true;
    p.eventFeverVer = 2;
    p.tutorialPhase = 9; // written on its own, not by the full save
    ASSERT_EQ(dao->updateData(p), 0);
    PlayerEntity back;
    ASSERT_TRUE(dao->getEntityData(back));
    EXPECT_EQ(back.charaId, 4);
    EXPECT_EQ(back.carePoint, 9000000000LL);
    EXPECT_EQ(back.totalCarePoint, 12345678901LL);
    EXPECT_EQ(back.careCount, 7);
    EXPECT_EQ(back.totalCareCount, 321);
    EXPECT_TRUE(back.isReview);
    EXPECT_EQ(back.eventFeverVer, 2);
    // The 9 set in p never reached the table, so a caller that changes tutorialPhase can't rely on
    // the full save to store it.
    EXPECT_EQ(back.tutorialPhase, 0);

    // Measured as a difference, so that assertion lines written earlier don't count.
    const int assertionsBefore = log.assertionCount();
    PlayerEntity stranger = back;
    stranger.id = 2;
    // If the save ignored the id and wrote row 1 anyway, character 99 would turn up in the last
    // check of this test.
    stranger.charaId = 99;
    EXPECT_NE(dao->updateData(stranger), 0);
    EXPECT_EQ(log.assertionCount(), assertionsBefore + 1);
    ASSERT_TRUE(dao->getEntityData(back));
    EXPECT_EQ(back.charaId, 4);
}

TEST_F(PlayerTablesTest, RoomItemTextWithQuotesReadsBackUnchanged) {
    PlayerDAO* dao = PlayerDAO::getInstance();
    ASSERT_EQ(dao->createTable(), 0);
    const std::string text =
        R"([{"ZOrder":"0","itemId":"3","rId":"0","tag":"1000","type":"0","x":"1.000000","y":"2.000000"}])";
    ASSERT_EQ(dao->updateMainViewItemsInfo(text), 0);
    EXPECT_EQ(dao->getMainViewItemsInfo(), text);
    // A hostile value stays a value.
    ASSERT_EQ(dao->updateMainViewItemsInfo("x\"; DROP TABLE player; --"), 0);
    // Were the text pasted into a double-quoted literal, its quote would end the literal and the
    // rest would run as SQL. The row count that follows shows that the table is still there.
    EXPECT_EQ(dao->getMainViewItemsInfo(), "x\"; DROP TABLE player; --");
    EXPECT_EQ(dao->countAlldata(), 1);
}

TEST_F(PlayerTablesTest, CountingTablesStartAtOneAndCountUp) {
    PlayerItemDAO* items = PlayerItemDAO::getInstance();
    PlayerTalkDAO* talks = PlayerTalkDAO::getInstance();
    ASSERT_EQ(items->createTable(), 0);
    ASSERT_EQ(talks->createTable(), 0);
    // Asking for an unknown id gives 0 and must not create a row, as the hasRecord check after it
    // confirms.
    EXPECT_EQ(items->getCount(5), 0);
    EXPECT_FALSE(items->hasRecord(5));
    items->add(5);
    // The second add of 5 raises the count of the existing record to 2, while 6 starts its own at
    // 1.
    items->add(5);
    items->add(6);
    EXPECT_EQ(items->getCount(5), 2);
    EXPECT_EQ(items->getCount(6), 1);
    EXPECT_TRUE(items->hasRecord(6));
    EXPECT_EQ(talks->getTotalTalkCount(), 0);
    talks->add(1);
    talks->add(1);
    talks->add(3);
    EXPECT_EQ(talks->getTalkCount(1), 2);
    // The total is summed over the talk ids: 2 for id 1 plus 1 for id 3.
    EXPECT_EQ(talks->getTotalTalkCount(), 3);
}

TEST_F(PlayerTablesTest, CharaRowIsAddedOnceAndKeepsItsFirstValues) {
    PlayerCharaDAO* charas = PlayerCharaDAO::getInstance();
    ASSERT_EQ(charas->createTable(), 0);
    charas->add(2, 3600, 5000, 4);
    // Every value but the id differs from the first call, so a partial overwrite would show as
    // well.
    charas->add(2, 7200, 9999, 8);
    auto list = charas->getAllEntityDataList();
    // The row of character 1 made by createTable plus the added one. The size is asserted because
    // list[1] is read next.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].charaId, 2);
    EXPECT_EQ(list[1].elapsedTime, 3600);
    EXPECT_EQ(list[1].fanCount, 5000);
    EXPECT_EQ(list[1].talkCount, 4);
}

TEST_F(PlayerTablesTest, StoryRecordsKeepEachStorysAnswersApart) {
    PlayerStoryDAO* stories = PlayerStoryDAO::getInstance();
    ASSERT_EQ(stories->createTable(), 0);
    // Drops the lines written by createTable, so the UPDATE count covers just the two add calls.
    log.clear();
    // No answer: the route row is inserted once, no update runs.
    stories->add(3, "1", false, false, false);
    stories->add(3, "1", false, false, false);
    EXPECT_EQ(log.count("UPDATE"), 0);
    EXPECT_TRUE(stories->hasRecord(3));
    // Adding a route also marks the story as watched, even without an answer.
    EXPECT_TRUE(stories->hasWatchedRecord(3));
    // Two stories share the route id "1.A": answers on one leave the other alone.
    stories->add(3, "1.A", true, false, false);
    stories->add(4, "1.A", false, true, false);
    auto three = stories->getSelectedInfoList(3);
    auto four = stories->getSelectedInfoList(4);
    // Story 3 now has the routes "1" and "1.A", so its answers are at index 1, while story 4 has a
    // single row at index 0.
    ASSERT_EQ(three.size(), 2u);
    ASSERT_EQ(four.size(), 1u);
    EXPECT_EQ(three[1].routeId, "1.A");
    EXPECT_TRUE(three[1].isSelect_a);
    EXPECT_FALSE(three[1].isSelect_b);
    EXPECT_EQ(four[0].storyId, 4);
    EXPECT_FALSE(four[0].isSelect_a);
    EXPECT_TRUE(four[0].isSelect_b);
    // A route id from master data is a value, never SQL.
    stories->add(5, "x' OR '1'='1", true, true, true);
    // If the quote ended the literal, the OR condition would be true for every row and the lists
    // of other stories could change or grow.
    EXPECT_EQ(stories->getSelectedInfoList(3).size(), 2u);
    EXPECT_EQ(stories->getSelectedInfoList(5).size(), 1u);
}

TEST_F(PlayerTablesTest, WatchedMarksOnlyRealStoryIds) {
    PlayerStoryDAO* stories = PlayerStoryDAO::getInstance();
    ASSERT_EQ(stories->createTable(), 0);
    log.clear();
    stories->updateToWatched(0);
    stories->updateToWatched(-3);
    // Ids of 0 and below are turned away before any UPDATE is logged.
    EXPECT_EQ(log.count("UPDATE"), 0);
    EXPECT_FALSE(stories->hasWatchedRecord(0));
    stories->updateToWatched(7);
    EXPECT_TRUE(stories->hasWatchedRecord(7));
    EXPECT_FALSE(stories->hasRecord(7)); // watched without a route row of its own
    // The sets are rebuilt from the table at the next launch.
    stories->add(8, "1", false, false, false);
    stories->initStoryIds();
    EXPECT_TRUE(stories->hasRecord(8));
}

TEST_F(PlayerTablesTest, LaunchSetupCreatesThePlayerTablesAndPointsEveryTableAtOneFile) {
    // No createTable call here: the row counts below hold only if the setup itself created and
    // filled the tables.
    DatabaseSetup::initSqlite();
    const std::string path = dir.path() + "moravi.db";
    EXPECT_EQ(PlayerDAO::getInstance()->getDBPath(), path);
    EXPECT_EQ(PlayerDAO::getInstance()->countAlldata(), 1);
    EXPECT_EQ(PlayerSettingDAO::getInstance()->countAlldata(), 1);
    EXPECT_TRUE(PlayerCharaDAO::getInstance()->hasRecord(1));
    EXPECT_EQ(PlayerTalkDAO::getInstance()->getTotalTalkCount(), 0);
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kTable::word_message)->getTableName(),
              "word_message");
    // Tables that are filled by imports must use the same file as the player tables, or an import
    // and its readers would miss each other.
    EXPECT_EQ(sqliteDAO::getInstance(sqliteDAO::kTable::application)->getDBPath(), path);
    EXPECT_EQ(CharaDAO::getInstance()->getDBPath(), path);
    EXPECT_EQ(ImobileIdDAO::getInstance()->getDBPath(), path);
}
