// Counters, timers and pacing: talk and TV counts, item timing with catch-up, the weighted
// draw, event fever, interstitial pacing, review, daily share and the tutorial phase.
#include "GameStateFixture.h"

#include "Data/MainSceneItemData.h"

using namespace game_fixture;

// Runs the game's counters and timers on a clock the tests move by hand, so waits of hours or days
// cost nothing. A test sets tuning before load(), since the loaded GameData takes its settings
// from it; later changes go to the fields of that object. Talk, TV and share counts are worked out
// from a stored recovery time when they are asked for, so the usual pattern is to use one, advance
// the clock and ask again. Where a value must survive a restart, it is read back through
// PlayerDAO.
TEST_F(GameStateTest, TalkCountRecoversOneTalkPerInterval) {
    GameData* g = load(); // talk_max 5, talk_interval 600
    EXPECT_EQ(g->getTalkRemainCount(), 5);
    g->decreaseTalkCount();
    g->decreaseTalkCount();
    // The first talk sets the recovery time to 600 s from now and the second adds another 600 s to
    // that.
    EXPECT_EQ(g->getTalkRecoverDate(), start + 1200);
    advance(1);
    EXPECT_EQ(g->getTalkRemainCount(), 3); // 5 - (1199 / 600 + 1)
    advance(599);
    EXPECT_EQ(g->getTalkRemainCount(), 3); // exactly 600 s left: 5 - 2
    advance(1);
    // With 599 s left, 599 / 600 + 1 = 1 talk still counts as used, so four remain.
    EXPECT_EQ(g->getTalkRemainCount(), 4);
    advance(599);
    EXPECT_EQ(g->getTalkRemainCount(), 5);
    EXPECT_EQ(g->player.talkCount, 0);
    EXPECT_TRUE(log.contains("完全回復まであと1199秒"));
}

TEST_F(GameStateTest, ATalkStartedWhenAllAreBackCountsFromNow) {
    GameData* g = load();
    g->decreaseTalkCount();
    advance(600); // fully back
    EXPECT_EQ(g->getTalkRemainCount(), 5);
    advance(300);
    g->decreaseTalkCount();
    // The old recovery time, start + 600, has passed. Adding an interval to it would give start +
    // 1200 and hand the talk back 300 s early.
    EXPECT_EQ(g->getTalkRecoverDate(), start + 900 + 600);
    // The count never goes past the maximum.
    for (int i = 0; i < 10; ++i)
        g->decreaseTalkCount();
    EXPECT_EQ(g->player.talkCount, 5);
    EXPECT_EQ(g->getTalkRemainCount(), 0);
    // Stored at once: a restart finds the same count.
    PlayerEntity stored;
    // Reads the row from the database, not the object in memory, so it fails if decreaseTalkCount
    // leaves saving for later.
    PlayerDAO::getInstance()->getEntityData(stored);
    EXPECT_EQ(stored.talkCount, 5);
    EXPECT_EQ(stored.talkRecoverAt, g->getTalkRecoverDate());
}

TEST_F(GameStateTest, TheDeviceClockSetBackADayKeepsTheTalkCountWithinItsBounds) {
    GameData* g = load(); // talk_max 5, talk_interval 600
    g->decreaseTalkCount();
    advance(-86400);
    // The recovery time is now 600 + 86400 = 87000 s away, which works out as 87000 / 600 + 1 =
    // 146 used talks. Without the cap at 5 the remaining count would be negative.
    EXPECT_EQ(g->getTalkRemainCount(), 0);
    EXPECT_EQ(g->player.talkCount, 5); // used talks never pass the maximum
    // Set right again, the count is the one right after the talk (exactly 600 s left:
    // 5 - 2) and recovers as before: nothing is given back twice.
    advance(86400);
    EXPECT_EQ(g->getTalkRemainCount(), 3);
    advance(1);
    EXPECT_EQ(g->getTalkRemainCount(), 4);
    advance(599);
    EXPECT_EQ(g->getTalkRemainCount(), 5);
    EXPECT_EQ(g->player.talkCount, 0);
    advance(600);
    EXPECT_EQ(g->getTalkRemainCount(), 5);
}

TEST_F(GameStateTest, ANonPositiveTalkIntervalGivesEveryTalkBackAtOnce) {
    tuning.talkInterval = 0;
    GameData* g = load();
    g->decreaseTalkCount();
    g->player.talkRecoverAt = start + 50; // an older row may still point ahead
    EXPECT_EQ(g->getTalkRemainCount(), 5);
    // Set again because the read before may have changed it. The second read must give the same
    // answer without logging the warning a second time.
    g->player.talkRecoverAt = start + 50;
    EXPECT_EQ(g->getTalkRemainCount(), 5);
    EXPECT_EQ(log.count("talk_interval 0 is not positive"), 1);
}

TEST_F(GameStateTest, TvCountResetsAtTheNextLocalMidnight) {
    for (const char* tz : {"Asia/Tokyo", "America/New_York"}) {
        // The zone comes first, because localTime turns a calendar date into seconds by the zone
        // in force.
        setTimeZone(tz);
        start = localTime(2024, 3, 9, 23, 59, 59); // the night before the New York clock change
        setNow(start);
        GameData* g = load();
        g->resetTvCount();
        g->decreaseTvCount();
        EXPECT_EQ(g->getTvRemainCount(), tuning.tvMax - 1) << tz;
        EXPECT_EQ(g->getTvCountRecoverTimeLeft(start), 1) << tz;
        advance(1);
        EXPECT_EQ(g->getTvRemainCount(), tuning.tvMax) << tz;
        EXPECT_EQ(g->player.tvCount, 0) << tz;
        // Across the change of clock the next midnight is still local midnight.
        g->decreaseTvCount();
        // In New York 10 March 2024 lasts 23 hours, so midnight plus 86400 s would be 01:00 on the
        // 11th. The next midnight has to come from the calendar.
        EXPECT_EQ(g->getTvRecoverDate(), localTime(2024, 3, 11, 0, 0, 0)) << tz;
    }
}

TEST_F(GameStateTest, ItemsDueWhileAwayAreAddedUpToTheRoomsCapacity) {
    struct Case {
        int capacity;
        size_t added;
    } cases[] = {{5, 5}, {20, 11}};
    for (const auto& c : cases) {
        tuning.itemMax = c.capacity;
        GameData* g = load();
        g->stage.item_max = c.capacity;
        MainSceneItemData::getInstance()->clearMainSceneItemList();
        g->setDrawSource([](int, int) { return 50; });
        const long due = engine::Clock::getInstance()->getEpochSeconds() + 10;
        g->player.nextAddItemTime = due;
        // Both ends count: items fall due at due, due + 1 interval and so on up to due + 10
        // intervals, which makes 11. A room for 20 takes them all, a room for 5 stops at 5.
        const long back = due + 10 * g->getItemInterval(true);
        setNow(back);
        g->onResume(back);
        EXPECT_EQ(MainSceneItemData::getInstance()->getMainSceneItemList().size(), c.added)
            << c.capacity;
        for (const auto& e : MainSceneItemData::getInstance()->getMainSceneItemList()) {
            EXPECT_EQ(e.tag, -1);
            EXPECT_GT(e.itemId, 0);
        }
        // The next item is timed from the return, with the interval for getItemInterval(false),
        // not the one used for the catch-up.
        EXPECT_EQ(g->player.nextAddItemTime, back + g->getItemInterval(false));
    }
}

TEST_F(GameStateTest, ADueTimeInTheFutureAddsNothingAndKeepsIt) {
    GameData* g = load();
    MainSceneItemData::getInstance()->clearMainSceneItemList();
    const long now = engine::Clock::getInstance()->getEpochSeconds();
    g->player.nextAddItemTime = now + 100;
    EXPECT_FALSE(g->addNextItem(now, false));
    EXPECT_EQ(g->player.nextAddItemTime, now + 100);
    EXPECT_TRUE(MainSceneItemData::getInstance()->getMainSceneItemList().empty());
}

TEST_F(GameStateTest, OneSecondTicksAddOneItemPerIntervalAndPauseStopsThem) {
    GameData* g = load(); // normal interval 30 s, capacity 5
    MainSceneItemData* room = MainSceneItemData::getInstance();
    room->clearMainSceneItemList();
    // Pausing and resuming starts a full interval from now, whatever due time load() left behind.
    g->pauseAddNextItem();
    g->resumeAddNextItem();
    const long first = g->player.nextAddItemTime;
    EXPECT_EQ(first, engine::Clock::getInstance()->getEpochSeconds() + 30);
    int added = 0;
    for (int s = 0; s < 95; ++s) {
        advance(1);
        added += g->addNextItem(engine::Clock::getInstance()->getEpochSeconds(), false) ? 1 : 0;
    }
    // Items fall due after 30, 60 and 90 s, and the next would come at 120 s. Three is below the
    // capacity of 5, so the room's limit plays no part.
    EXPECT_EQ(added, 3);
    EXPECT_EQ(room->getMainSceneItemNum(), 3);
    g->pauseAddNextItem();
    for (int s = 0; s < 100; ++s) {
        advance(1);
        EXPECT_FALSE(g->addNextItem(engine::Clock::getInstance()->getEpochSeconds(), false));
    }
    // Returning to the foreground while paused (a fever) sets a new due time anyway.
    g->onResume(engine::Clock::getInstance()->getEpochSeconds());
    EXPECT_GT(g->player.nextAddItemTime, 0);
}

TEST_F(GameStateTest, NoItemsBeforeTheTutorialEnds) {
    GameData* g = load(/*tutorialPhase=*/2);
    // The item is long overdue, so the due time can't be what holds it back; the unfinished
    // tutorial has to.
    g->player.nextAddItemTime = start - 1000;
    EXPECT_FALSE(g->addNextItem(start, false));
}

TEST_F(GameStateTest, WeightedDrawSharesEventItemsByTheCharasRatio) {
    // Two normal rows of rate 50 and one event row of rate 100; ratio 20 %:
    // normal rows weigh 0.8 each per rate point, so r in 0..40 draws item 1, 41..80 item 2,
    // 81..100 the event item.
    GameData* g = load();
    const auto& candidates = g->getAvailableItemEntityList(true);
    ASSERT_EQ(candidates.size(), 3u);
    struct Case {
        int r;
        int itemId;
    } cases[] = {{0, 1}, {40, 1}, {41, 2}, {80, 2}, {81, 3}, {100, 3}};
    for (const auto& c : cases) {
        // The draw includes both ends, so there are 101 values: 41 for item 1, 40 for item 2 and
        // 20 for the event item. The cases take the first and last value of each share, and the
        // source also checks the range it is asked for.
        g->setDrawSource([r = c.r](int lo, int hi) {
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 100);
            return r;
        });
        ItemEntity out;
        g->getNextItemEntity(candidates, out);
        EXPECT_EQ(out.itemId, c.itemId) << c.r;
    }
}

TEST_F(GameStateTest, WithoutEventCandidatesTheRatioIsIgnored) {
    tuning.items = {{1, 0, "N", 1, 10}, {2, 0, "N", 1, 30}};
    GameData* g = load();
    g->setDrawSource([](int, int) { return 30; });
    ItemEntity out;
    g->getNextItemEntity(g->getAvailableItemEntityList(true), out);
    EXPECT_EQ(out.itemId, 2); // 100 / 40 per point: item 1 covers 0..25
    ItemEntity untouched;
    // An id that no candidate has, so any write to the entity would show. An empty list must leave
    // it alone and log one assertion.
    untouched.itemId = 77;
    const int before = log.assertionCount();
    g->getNextItemEntity({}, untouched);
    EXPECT_EQ(untouched.itemId, 77);
    EXPECT_EQ(log.assertionCount(), before + 1);
}

TEST_F(GameStateTest, CandidatesFollowUnlockStateAndDropEventItemsWithoutServerTime) {
    tuning.items = {{1, 0, "N", 1, 10},
                    {2, 0, "N", 1, 10, /*unlockCarePoint=*/500},
                    {3, 0, "E", 1, 10},
                    {4, 1, "N", 1, 10}};
    GameData* g = load();
    // Asks for the candidates anew on each call, since the list depends on care points and server
    // time that the test changes in between.
    auto ids = [&] {
        std::vector<int> v;
        for (const auto& i : g->getAvailableItemEntityList(true))
            v.push_back(i.itemId);
        return v;
    };
    EXPECT_EQ(ids(), (std::vector<int>{1, 3}));
    // Exactly the unlock value is enough. Item 4 differs from item 1 in its second field and stays
    // out of all three lists.
    g->player.totalCarePoint = 500;
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
    g->isServerTimeFailed = true;
    EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
}

TEST_F(GameStateTest, EventFeverIsOfferedOncePerNumber) {
    tuning.eventFever = 3;
    GameData* g = load();
    EXPECT_TRUE(g->canStartEventFever());
    // A fever is offered while the setting's number is not zero and differs from the player's: 3
    // against 3 is used up, 4 against 3 is new, and 0 switches it off.
    g->player.eventFeverVer = 3;
    EXPECT_FALSE(g->canStartEventFever());
    g->setting.event_fever = 4;
    EXPECT_TRUE(g->canStartEventFever());
    g->setting.event_fever = 0;
    EXPECT_FALSE(g->canStartEventFever());
}

TEST_F(GameStateTest, InterstitialPacing) {
    // A rate of 0 makes the first roll fail for certain. The later check still returns true, so
    // the rate governs the first check and the time since the last ad governs that one.
    tuning.interstitialRate = 0.0;
    GameData* g = load();
    // The first check after launch records the time even when the roll says no.
    EXPECT_TRUE(g->isFirstInterstitial);
    EXPECT_FALSE(g->canShowInterstitialAd());
    EXPECT_FALSE(g->isFirstInterstitial);
    EXPECT_EQ(g->player.lastAdDisplayedAt, start);
    advance(120);
    EXPECT_FALSE(g->canShowInterstitialAd()); // last + 120 >= now
    advance(1);
    // The wait must be exceeded, not just reached: 120 s after the recorded time is refused, 121 s
    // is allowed.
    EXPECT_TRUE(g->canShowInterstitialAd());
    g->isReviewRequested = true;
    EXPECT_FALSE(g->canShowInterstitialAd());
    g->isReviewRequested = false;
    g->listenerQueue.push_back(ItemEntity());
    EXPECT_FALSE(g->canShowInterstitialAd());
    g->listenerQueue.clear();
    g->feverRequest = 1;
    EXPECT_FALSE(g->canShowInterstitialAd());
}

TEST_F(GameStateTest, FirstInterstitialRollAtRateOne) {
    tuning.interstitialRate = 1.0;
    GameData* g = load();
    EXPECT_TRUE(g->canShowInterstitialAd());
}

TEST_F(GameStateTest, ReviewIsOfferedAfterAReleaseUntilAnswered) {
    GameData* g = load();
    EXPECT_FALSE(g->canReview());
    g->isReviewRequested = true;
    EXPECT_TRUE(g->canReview());
    g->isFever = true;
    EXPECT_FALSE(g->canReview());
    // The fever ends before the answer is stored, so the refusal that follows comes from the
    // review status. The request flag is still set at that point.
    g->isFever = false;
    g->setReviewStatus(GameData::kReviewed);
    EXPECT_FALSE(g->canReview());
    PlayerEntity stored;
    PlayerDAO::getInstance()->getEntityData(stored);
    EXPECT_TRUE(stored.isReview);
}

TEST_F(GameStateTest, DailyShareComesBackAtTheFirstQueryAfterLocalMidnight) {
    setTimeZone("America/New_York");
    start = localTime(2024, 11, 2, 22, 0, 0); // the night before the clock goes back
    setNow(start);
    GameData* g = load();
    EXPECT_TRUE(g->getDailyShareFlg());
    g->setDailyShareFlg(false);
    EXPECT_EQ(g->player.dailyShareRecoverAt, localTime(2024, 11, 3, 0, 0, 0));
    // Midnight is 7200 s after 22:00, so this stops at 23:59:59, and one more second brings the
    // share back. The clock goes back later that night and must not shift this midnight.
    advance(2 * 3600 - 1);
    EXPECT_FALSE(g->getDailyShareFlg());
    advance(1);
    EXPECT_TRUE(g->getDailyShareFlg());
}

TEST_F(GameStateTest, TutorialPhaseIsStoredAndReported) {
    GameData* g = load(/*tutorialPhase=*/0);
    EXPECT_FALSE(g->isTutorialFinish());
    EXPECT_FALSE(g->canPush());
    g->setTutorialPhase(5);
    EXPECT_TRUE(g->isTutorialFinish());
    EXPECT_TRUE(g->canPush());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "tutorial|Phase:5|");
    PlayerEntity stored;
    PlayerDAO::getInstance()->getEntityData(stored);
    EXPECT_EQ(stored.tutorialPhase, 5);
    // A push needs both a finished tutorial and the ready state; here the tutorial stays finished
    // and only readiness is taken away.
    g->setReady(false);
    EXPECT_FALSE(g->canPush());
}
