// The game state core: loading, the care point award, the gauge and chara release, rank
// grades, honours, master freshness and saving.
#include "GameStateFixture.h"

#include "Data/MainSceneItemData.h"

using namespace game_fixture;

// Most selected rows carry id 1, but the ad spot row is id 2 with the interstitial spot "i2", so a
// load that took row 1 of every table would fail here.
TEST_F(GameStateTest, LoadsTheRowsThatTheProgressSelects) {
    GameData* g = load();
    EXPECT_EQ(g->player.id, 1);
    EXPECT_EQ(g->playerSetting.id, 1);
    EXPECT_EQ(g->setting.settingId, 1);
    EXPECT_EQ(g->stage.stageId, 1);
    EXPECT_EQ(g->chara.charaId, 1);
    EXPECT_EQ(g->adSpotIds.id, 2);
    EXPECT_EQ(g->adSpotIds.interstitialSpotId, "i2");
    EXPECT_EQ(g->getUnlockCountsInGrade(), 100);
    EXPECT_EQ(g->getAppVer(), "1.2.0");
    EXPECT_EQ(g->getOldAppVer(), "1.2.0");
}

TEST_F(GameStateTest, APlayerRowWithAnotherIdTakesTheAssertionPath) {
    PlayerDAO::getInstance()->createTable();
    // The first argument is the SET part and the second the WHERE part. The stored row must change
    // from id 1 to id 2 before load(), because load() is what reads it.
    PlayerDAO::getInstance()->updateBySentence("id = 2", "id = 1");
    GameData* g = load();
    EXPECT_NE(g->player.id, 1);
    EXPECT_GE(log.assertionCount(), 2); // the missing row, then the id check
    // Loading has already raised assertions, so the count is taken afresh here; the one extra
    // assertion below can then come only from setPlayerInfo().
    const int before = log.assertionCount();
    PlayerEntity other = g->player;
    other.id = 2;
    // The value 9 is a marker: if it does not turn up in g->player, setPlayerInfo() refused the
    // whole entity and did not copy part of it.
    other.charaId = 9;
    g->setPlayerInfo(other);
    EXPECT_EQ(log.assertionCount(), before + 1);
    EXPECT_NE(g->player.charaId, 9);
}

TEST_F(GameStateTest, CarePointAwardByItemKindAndFever) {
    struct Case {
        const char* name;
        std::string rarity;
        // For a normal item the base is the award itself, doubled in fever: 3 becomes 6. For
        // rarities "E" and "ER" the award also depends on totalCarePoint: base 10 with a total of
        // 5000 pays 500, or 1000 in fever, and with a total of 0 it pays nothing.
        long long base;
        long long total;
        bool fever;
        long long points;
    } cases[] = {
        {"normal", "N", 3, 0, false, 3},
        {"normal in fever", "N", 3, 0, true, 6},
        {"event pays a share of the fans", "E", 10, 5000, false, 500},
        {"event with no fans", "E", 10, 0, false, 0},
        {"event in fever", "ER", 10, 5000, true, 1000},
    };
    GameData* g = load();
    for (const auto& c : cases) {
        PlayerEntity p = g->player;
        p.totalCarePoint = c.total;
        // Starting from zero makes the carePoint after the award equal to the award itself. The
        // edited copy has to go back through setPlayerInfo() before awardCarePoint() can see it.
        p.carePoint = 0;
        g->setPlayerInfo(p);
        g->isFever = c.fever;
        ItemEntity item;
        item.itemId = 1;
        item.rarity = c.rarity;
        item.baseCarePoint = c.base;
        const int careBefore = g->player.careCount;
        const int totalBefore = g->player.totalCareCount;
        GameData::CareAward award = g->awardCarePoint(item);
        EXPECT_EQ(award.points, c.points) << c.name;
        EXPECT_EQ(g->player.carePoint, c.points) << c.name;
        EXPECT_EQ(g->player.totalCarePoint, c.total + c.points) << c.name;
        EXPECT_EQ(g->player.totalCareCount, totalBefore + 1) << c.name;
        // A removal in fever still raises totalCareCount but leaves careCount where it was, so the
        // two counters drift apart during fever.
        if (c.fever) {
            EXPECT_EQ(g->player.careCount, careBefore) << c.name;
        }
    }
}

TEST_F(GameStateTest, CareWordOnTheRemovalThatReachesTheIntervalThenCountingRestarts) {
    tuning.careWordInterval = 3;
    GameData* g = load();
    ItemEntity item;
    item.itemId = 2;
    item.baseCarePoint = 1;
    std::vector<bool> shown;
    // With an interval of 3, seven removals show the word on the 3rd and the 6th. The count
    // restarts each time, which leaves careCount at 1 after the 7th.
    for (int i = 0; i < 7; ++i)
        shown.push_back(g->awardCarePoint(item).showCareWord);
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
    EXPECT_EQ(g->player.careCount, 1);
}

TEST_F(GameStateTest, FirstRemovalOfAnItemQueuesItForTheNewListenerPopup) {
    GameData* g = load();
    ItemEntity item;
    item.itemId = 2;
    item.baseCarePoint = 1;
    EXPECT_TRUE(g->awardCarePoint(item).firstTime);
    EXPECT_FALSE(g->awardCarePoint(item).firstTime);
    // The second removal must not queue the item again, though it does count as an appearance. The
    // size is asserted first because front() on an empty queue is undefined.
    ASSERT_EQ(g->listenerQueue.size(), 1u);
    EXPECT_EQ(g->listenerQueue.front().itemId, 2);
    EXPECT_EQ(g->getListenerAppearanceCount(2), 2);
}

TEST_F(GameStateTest, InterstitialAttemptEveryNthRemovalOutsideFever) {
    tuning.interstitialNum = 3;
    GameData* g = load();
    ItemEntity item;
    item.itemId = 1;
    item.baseCarePoint = 1;
    std::vector<bool> due;
    for (int i = 0; i < 6; ++i)
        due.push_back(g->awardCarePoint(item).interstitialDue);
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false, false, true}));
    g->isFever = true;
    // Four removals are more than the interval of 3, so if fever removals could trigger an
    // attempt, one of these would report it.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(g->awardCarePoint(item).interstitialDue);
}

TEST_F(GameStateTest, GaugeSizeIsTheDifferenceOfCumulativeThresholds) {
    GameData* g = load();
    EXPECT_EQ(g->getUnlockCountsInGrade(), 100);
    PlayerEntity p = g->player;
    p.charaId = 2;
    g->setPlayerInfo(p);
    g->chara = g->getTalkCharaEntity(2);
    // The gauge size is stored, not worked out on each read, so it has to be recomputed after the
    // move to chara 2. The result, 150, is what this chara needs by itself and not a running
    // total.
    g->setUnlockCountsInGrade();
    EXPECT_EQ(g->getUnlockCountsInGrade(), 150);
}

TEST_F(GameStateTest, AFullGaugeReleasesTheCharaAtExactlyItsSizeForLargeGauges) {
    GameData* g = load();
    // 16777217 is the first whole number a float cannot hold, and 4000000007 does not fit a signed
    // 32-bit integer. Comparing such counts as floats or ints would release one point early or not
    // at all.
    for (long long size : {1LL, 100LL, 671088LL, 671089LL, 1000003LL, 16777217LL, 4000000007LL}) {
        g->unlockCountsInGrade = size;
        PlayerEntity p = g->player;
        p.carePoint = size - 1;
        g->setPlayerInfo(p);
        EXPECT_FALSE(g->canNextStage()) << size;
        // One point short of 4000000007 is 99.999999975 percent, which rounds to 100 as a float;
        // hence the small margin. The percentage may therefore read as full while canNextStage()
        // still has to answer false, so the release has to be decided on the counts.
        EXPECT_LT(g->getCarePointGuagePercent(), 100.0f + 1e-3) << size;
        p.carePoint = size;
        g->setPlayerInfo(p);
        EXPECT_TRUE(g->canNextStage()) << size;
        EXPECT_FLOAT_EQ(g->getCarePointGuagePercent(), 100.0f) << size;
        // Points beyond the size do not push the percentage over 100.
        p.carePoint = size * 2;
        g->setPlayerInfo(p);
        EXPECT_FLOAT_EQ(g->getCarePointGuagePercent(), 100.0f) << size;
    }
    // With a size of zero there is nothing to divide by: the gauge counts as full and the release
    // is allowed, even though the size is zero.
    g->unlockCountsInGrade = 0;
    EXPECT_FLOAT_EQ(g->getCarePointGuagePercent(), 100.0f);
    EXPECT_TRUE(g->canNextStage());
}

TEST_F(GameStateTest, ANegativeGaugeSizeNeverFills) {
    GameData* g = load();
    for (long long size : {-1LL, -150LL, -4000000007LL}) {
        g->unlockCountsInGrade = size;
        // 0, 1 and 1000 are all greater than a negative size, so a bare "points >= size" test
        // would release the chara. With -4000000008 both numbers are negative and their ratio is
        // positive, far above 1 for size -1, so the percentage still needs its cap.
        for (long long points : {0LL, 1LL, 1000LL, -4000000008LL}) {
            PlayerEntity p = g->player;
            p.carePoint = points;
            g->setPlayerInfo(p);
            EXPECT_FALSE(g->canNextStage()) << size << " " << points;
            EXPECT_LE(g->getCarePointGuagePercent(), 100.0f) << size << " " << points;
        }
    }
}

TEST_F(GameStateTest, ReleasePastTheLastCharaKeepsItsRowAndAGaugeThatNeverFills) {
    GameData* g = load();
    PlayerEntity p = g->player;
    p.charaId = 3;
    g->setPlayerInfo(p);
    g->chara = g->getTalkCharaEntity(3);
    g->setUnlockCountsInGrade();
    // There is no row for chara 4. The player's charaId moves on to 4 all the same, while g->chara
    // keeps row 3 and the gauge size turns negative, which is the state that blocks any further
    // release.
    g->setNextStage(0, false, 3600, 500, 7);
    EXPECT_EQ(g->player.charaId, 4);
    EXPECT_EQ(g->chara.charaId, 3);
    EXPECT_EQ(g->chara.folder_name, "chara03");
    EXPECT_EQ(g->getUnlockCountsInGrade(), -500);
    p = g->player;
    p.carePoint = 1000000;
    g->setPlayerInfo(p);
    EXPECT_FALSE(g->canNextStage());

    // The next launch reads the same.
    g->updatePlayerInfo();
    // The player was saved just before this, since destroying the instance drops what is only in
    // memory. The old pointer is dead from here on and must be fetched again.
    GameData::destroyInstance();
    g = GameData::getInstance();
    g->setReady(true);
    g->init();
    EXPECT_EQ(g->player.charaId, 4);
    EXPECT_EQ(g->chara.charaId, 3);
    EXPECT_EQ(g->getUnlockCountsInGrade(), -500);
    EXPECT_FALSE(g->canNextStage());
}

TEST_F(GameStateTest, NoReleaseBeforeTheTutorialEnds) {
    GameData* g = load(/*tutorialPhase=*/3);
    PlayerEntity p = g->player;
    // 1000 points are far more than the gauge of 100 needs, so the tutorial phase is the one thing
    // left that can hold the release back.
    p.carePoint = 1000;
    g->setPlayerInfo(p);
    EXPECT_FALSE(g->canNextStage());
}

TEST_F(GameStateTest, ReleaseMovesToTheNextCharaWithAllTalksBack) {
    GameData* g = load();
    PlayerEntity p = g->player;
    p.carePoint = 100;
    p.totalCarePoint = 100;
    // Talks are partly used and their recovery lies in the future, so a full talk count afterwards
    // can only come from the release. carePoint equals the gauge size of 100 exactly.
    p.talkCount = 4;
    p.talkRecoverAt = start + 5000;
    g->setPlayerInfo(p);
    g->setNextStage(0, false, 3600, 100, 7);
    EXPECT_EQ(g->player.charaId, 2);
    EXPECT_EQ(g->player.carePoint, 0);
    EXPECT_EQ(g->player.totalCarePoint, 100);
    EXPECT_EQ(g->getTalkRemainCount(), tuning.talkMax);
    EXPECT_EQ(g->chara.charaId, 2);
    EXPECT_EQ(g->getUnlockCountsInGrade(), 150);
    EXPECT_FLOAT_EQ(g->getCarePointGuagePercent(), 0.0f);
    EXPECT_TRUE(g->canEvolutionFever);
    EXPECT_TRUE(g->isReviewRequested);
    auto charas = PlayerCharaDAO::getInstance()->getAllEntityDataList();
    // The release adds a row for the new chara beside the existing one. It stores the arguments of
    // setNextStage(): 3600 as elapsedTime, 100 as fanCount and 7 as talkCount.
    ASSERT_EQ(charas.size(), 2u);
    EXPECT_EQ(charas[1].charaId, 2);
    EXPECT_EQ(charas[1].elapsedTime, 3600);
    EXPECT_EQ(charas[1].fanCount, 100);
    EXPECT_EQ(charas[1].talkCount, 7);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "chara release|id:2|");
    EXPECT_EQ(g->getNextCharaInfo().charaId, 3);
}

TEST_F(GameStateTest, RankGradeByRankingPosition) {
    // Stored thresholds 1000, 100, 10, 1 (the last row is the top position).
    struct Case {
        int position;
        // A position gets the last row whose threshold is not smaller than it: 10 still earns
        // grade 3, while 11 drops to grade 2. Positions past 1000 match no row and take grade 1,
        // and so does 0, although it is below every threshold.
        int gradeId;
    } cases[] = {{1, 4},   {2, 3},    {10, 3},   {11, 2}, {100, 2},
                 {101, 1}, {1000, 1}, {5000, 1}, {0, 1}};
    GameData* g = load();
    for (const auto& c : cases)
        EXPECT_EQ(g->getRankGradeEntity(c.position).id, c.gradeId) << c.position;
}

TEST_F(GameStateTest, HonourListsByKind) {
    GameData* g = load();
    auto items = g->getHonorNameListByType(GameData::kHonorItem);
    auto talks = g->getHonorNameListByType(GameData::kHonorTalk);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].id, 1);
    EXPECT_EQ(items[1].id, 3);
    ASSERT_EQ(talks.size(), 1u);
    EXPECT_EQ(talks[0].title, "おしゃべり");
}

TEST_F(GameStateTest, OnOffTexts) {
    struct Case {
        const char* text;
        // "on" matches in any letter case, and a text that starts with a non-zero number also
        // counts as on, so "12abc" reads as 12. Leading blanks are not skipped before the word, so
        // " ON" is off.
        bool on;
    } cases[] = {{"ON", true},   {"on", true}, {"On", true}, {"1", true},    {"12abc", true},
                 {"OFF", false}, {"0", false}, {"", false},  {"yes", false}, {" ON", false}};
    for (const auto& c : cases)
        EXPECT_EQ(GameData::parceOnOffFlag(c.text), c.on) << c.text;
}

TEST_F(GameStateTest, CareCountsAndRoomItemsOutliveARestart) {
    GameData* g = load();
    ItemEntity item;
    item.itemId = 1;
    item.baseCarePoint = 2;
    for (int i = 0; i < 4; ++i)
        g->awardCarePoint(item);
    MainSceneItemDTO entry;
    entry.tag = 1000;
    entry.itemId = 2;
    entry.x = 10.5f;
    MainSceneItemData::getInstance()->addMainSceneItem(entry);
    // This one call stores both the player and the room items. Four removals of 2 points give 8,
    // and the total count stays at 4 while careCount has already restarted and stands at 1.
    g->updatePlayerInfo();
    PlayerEntity stored;
    ASSERT_TRUE(PlayerDAO::getInstance()->getEntityData(stored));
    EXPECT_EQ(stored.totalCareCount, 4);
    EXPECT_EQ(stored.careCount, 1);
    EXPECT_EQ(stored.carePoint, 8);
    // Emptying the list in memory first means that the item found after init() must have come from
    // storage.
    MainSceneItemData::getInstance()->clearMainSceneItemList();
    g->init(); // what the next launch reads
    EXPECT_EQ(g->player.totalCareCount, 4);
    auto room = MainSceneItemData::getInstance()->getMainSceneItemList();
    ASSERT_EQ(room.size(), 1u);
    EXPECT_EQ(room[0].itemId, 2);
}

TEST_F(GameStateTest, ANewAppVersionClearsBothReviewAnswersOnce) {
    GameData* g = load();
    g->setReviewStatus(GameData::kDeclined);
    EXPECT_TRUE(g->player.notReview);
    g->init(); // same version: the answer stays
    EXPECT_TRUE(g->player.notReview);
    // Writing an older version straight into the table imitates an update of the app. init() then
    // clears both answers and stores 1.2.0, so the next start finds equal versions and leaves new
    // answers alone.
    PlayerDAO::getInstance()->updateData("old_app_ver", "1.1.0");
    g->init();
    EXPECT_FALSE(g->player.notReview);
    EXPECT_FALSE(g->player.isReview);
    EXPECT_EQ(g->getOldAppVer(), "1.2.0");
    PlayerEntity stored;
    PlayerDAO::getInstance()->getEntityData(stored);
    EXPECT_FALSE(stored.notReview);
    EXPECT_EQ(stored.old_app_ver, "1.2.0");
}

TEST_F(GameStateTest, EventInfoAndBannerRows) {
    GameData* g = load();
    EXPECT_EQ(g->getEventInfo().title, "春のイベント");
    // A fixed seed makes the twenty draws repeatable. The url is checked against the image because
    // both have to come from the same banner row.
    srand48(1);
    for (int i = 0; i < 20; ++i) {
        BannerRandomImageEntity banner;
        g->getEventBannerData(banner);
        EXPECT_TRUE(banner.image == "aaaa" || banner.image == "bbbb");
        EXPECT_EQ(banner.url, banner.image == "aaaa" ? "http://127.0.0.1/a" : "http://127.0.0.1/b");
    }
}
