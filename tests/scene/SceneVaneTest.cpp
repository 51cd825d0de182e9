// The scene base: the one-second tick (save every fifth, item list every sixtieth), scene
// moves, what entering does per scene type, ad events and interstitial rolls, the loading
// overlay, ranking answers and the rewarded video answered from another thread.
#include "Scene/SceneVane.h"
#include "AssetPaths.h"
#include "Data/MainSceneItemData.h"
#include "Element/Common/BaseNode.h"
#include "GameStateFixture.h"
#include "Manager/RankingManager.h"
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/LobiNativeBridge.h"

#include "DesktopActivity.h"
#include "GameSceneFixture.h"

#include <engine/AudioEngine.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/RecordingAudioBackend.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using Call = engine::RecordingAudioBackend::kCall;

// Stands in for a concrete scene: instead of acting on a move or a ranking answer it stores the
// arguments, so a test can compare whole vectors. mainThread is taken when the object is
// constructed, so the scene has to be created on the thread that counts as the main one.
class TestScene : public SceneVane {
public:
    // Two-step creation: a scene whose init fails is deleted and null comes back. On success the
    // autorelease pool owns the scene, so a caller that doesn't run it has to retain it.
    static TestScene* create(kSceneType type) {
        auto* s = new (std::nothrow) TestScene(type);
        if (s && s->init()) {
            s->autorelease();
            return s;
        }
        delete s;
        return nullptr;
    }
    void onMoveScene(long arg) override { moves.push_back(arg); }
    void rankingInfoCB(int rank, const std::string& name) override {
        ranks.emplace_back(rank, name);
        // Tells only about the latest answer, and stays false until one has come, so a test checks
        // ranks before it looks at this flag.
        onMainThread = std::this_thread::get_id() == mainThread;
    }
    int getSaveTick() const { return saveTick; }

    std::vector<long> moves;
    std::vector<std::pair<int, std::string>> ranks;
    bool onMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();

private:
    explicit TestScene(kSceneType type) : SceneVane(type) {}
};

class SceneVaneTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game = game_fixture::loadGame(tuning, 5);
    }
    // The returned pointer isn't retained here. It is good only as long as the director holds the
    // scene, so the tests finish with one scene before they enter the next.
    TestScene* enter(SceneVane::kSceneType type) {
        TestScene* s = TestScene::create(type);
        runScene(s);
        return s;
    }
    // Counts saves by the SQL text in the log since the last logs().clear(). The text has to match
    // the logged statement exactly, down to the two spaces after "player".
    int saves() { return logs().count("SQL : UPDATE player  SET charaId"); }

    game_fixture::Tuning tuning;
    GameData* game = nullptr;
};

} // namespace

TEST_F(SceneVaneTest, TheFirstTickSavesThenEveryFifthTick) {
    enter(SceneVane::kMain);
    // Cleared after entering, so that only saves made by the ticks count. With one tick a second,
    // saves fall on ticks 1, 6, 11 and 16: one after 1 s, still one after 5 s, two after 6 s and
    // four after 16 s.
    logs().clear();
    step(30); // one second
    EXPECT_EQ(saves(), 1);
    advance(4.0);
    EXPECT_EQ(saves(), 1);
    advance(1.0);
    EXPECT_EQ(saves(), 2);
    advance(10.0);
    EXPECT_EQ(saves(), 4);
}

TEST_F(SceneVaneTest, TheItemListIsRefreshedOnTheFirstTickThenEverySixtieth) {
    enter(SceneVane::kMain);
    // The emptied list serves as the probe: it fills again only if a tick refreshes it. Tick 1
    // does, ticks 2 to 60 leave it empty, and tick 61 fills it again.
    game->availableItems.clear();
    step(30);
    EXPECT_FALSE(game->availableItems.empty()); // refreshed at once
    game->availableItems.clear();
    advance(59.0);
    EXPECT_TRUE(game->availableItems.empty());
    advance(1.0);
    EXPECT_FALSE(game->availableItems.empty());
}

TEST_F(SceneVaneTest, ThePrologueOnlySavesAndKeepsItsItemsPaused) {
    game->player.nextAddItemTime = 123;
    audio->clear();
    // A name other than the room music, which would make a room scene change the track. That no
    // music is played afterwards is therefore due to the scene type.
    game->currentBgm = "other.mp3";
    enter(SceneVane::kPrologue);
    EXPECT_EQ(game->player.nextAddItemTime, 0);
    logs().clear();
    game->availableItems.clear();
    step(30);
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(game->availableItems.empty());
    EXPECT_TRUE(audio->calls(Call::kPlayMusic).empty()); // the music stays as it was
}

TEST_F(SceneVaneTest, EnteringByType) {
    struct Case {
        SceneVane::kSceneType type;
        bool spawning;
        bool timer;
    } cases[] = {
        {SceneVane::kLogo, false, false},    {SceneVane::kTutorialRoom, false, true},
        {SceneVane::kMain, true, true},      {SceneVane::kTalk, true, true},
        {SceneVane::kAlbum, true, true},     {SceneVane::kSetting, true, true},
        {SceneVane::kNoTimer, false, false},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a time left by the scene before can't pass for one set by this
        // scene. A value above zero means that entering started the item spawning; the tutorial
        // room runs the timer without it.
        game->player.nextAddItemTime = 0;
        TestScene* s = enter(c.type);
        EXPECT_EQ(game->player.nextAddItemTime > 0, c.spawning) << c.type;
        EXPECT_EQ(s->isScheduled(SceneVane::kUpdateTimerKey), c.timer) << c.type;
    }
}

TEST_F(SceneVaneTest, TheRoomMusicFadesInOnlyWhenAnotherIsPlaying) {
    game->currentBgm = SceneVane::kRoomMusic;
    enter(SceneVane::kMain);
    advance(2.0);
    EXPECT_TRUE(audio->calls(Call::kPlayMusic).empty());

    // Nothing was played in the first half, so the single play found below belongs to this one. It
    // also shows that the ticks during the four seconds don't start the music again.
    game->currentBgm = "se_theater.mp3";
    enter(SceneVane::kAlbum);
    advance(4.0);
    auto plays = audio->calls(Call::kPlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, SceneVane::kRoomMusic);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(game->currentBgm, SceneVane::kRoomMusic);
}

TEST_F(SceneVaneTest, MoveSceneGuards) {
    TestScene* s = enter(SceneVane::kMain);
    // Argument 0 passes each time and blocks nothing. The first other argument, 3, goes through
    // and closes the gate, so 4 and even 0 are dropped until cancelMoveScene opens it again.
    s->moveScene(0);
    s->moveScene(0);
    EXPECT_EQ(s->moves, (std::vector<long>{0, 0}));
    s->moveScene(3);
    s->moveScene(4);
    s->moveScene(0);
    EXPECT_EQ(s->moves, (std::vector<long>{0, 0, 3}));
    s->cancelMoveScene();
    s->moveScene(4);
    EXPECT_EQ(s->moves, (std::vector<long>{0, 0, 3, 4}));
}

TEST_F(SceneVaneTest, AdEventsReachOnlyTheNewestScene) {
    TestScene* first = enter(SceneVane::kMain);
    (void)first;
    TestScene* second = TestScene::create(SceneVane::kAlbum);
    // Keeps the scene alive through the unfinished transition, whatever the pool and the director
    // do. It is paired with the release at the end of the test.
    second->retain();
    director()->replaceScene(engine::TransitionFade::create(1.0f, second));
    step(2); // both scenes are on screen during the fade
    logs().clear();
    // Set to true first, so that the false below can only come from the event. The log count is
    // the real check: if the older scene still listened during the fade, the line would appear
    // twice.
    game->isAdstirVideoIdle = true;
    director()->getEventDispatcher()->dispatchCustomEvent("adstirVideoOnStart");
    EXPECT_EQ(logs().count("SceneVane::eventHandler > adstirVideoOnStart"), 1);
    EXPECT_FALSE(game->isAdstirVideoIdle);
    second->release();
}

TEST_F(SceneVaneTest, RewardInTheTalkSceneSetsOnlyTheTalkFlag) {
    TestScene* talk = enter(SceneVane::kTalk);
    (void)talk;
    // Uses up counts first, so a refill would be visible. A frame after the reward talkCount is 0:
    // in this scene the event raises the flag and hands out no talks by itself.
    game->decreaseTvCount();
    game->decreaseTalkCount();
    director()->getEventDispatcher()->dispatchCustomEvent("adstirVideoOnReward");
    EXPECT_TRUE(game->isTvRewardInTalk);
    EXPECT_FALSE(game->isTvRewardInRoom);
    step();
    EXPECT_EQ(game->player.talkCount, 0);
    EXPECT_EQ(game->player.tvCount, 2);
}

TEST_F(SceneVaneTest, TalkInterstitialRollsAtRatesZeroAndHundred) {
    TestScene* s = enter(SceneVane::kTalk);
    // This flag drops once an ad is asked for, which makes it a probe for the roll. Fifty calls
    // guard against luck: at a 10 percent chance all of them would miss in only about one run in
    // 200 (0.9 to the 50th is about 0.005).
    game->isFirstInterstitial = true;
    game->setting.interstitial_ad_rate_talk = 0;
    for (int i = 0; i < 50; ++i)
        s->showTalkInterstitialAd();
    EXPECT_TRUE(game->isFirstInterstitial); // never even asked
    game->setting.interstitial_ad_rate_talk = 100;
    s->showTalkInterstitialAd();
    EXPECT_FALSE(game->isFirstInterstitial); // asked at once
}

TEST_F(SceneVaneTest, LoadingOverlayForLaterScenesOnly) {
    TestScene* prologue = enter(SceneVane::kPrologue);
    prologue->setLoadingVisible(true);
    EXPECT_EQ(prologue->getLoadingNode(), nullptr);
    TestScene* room = enter(SceneVane::kMain);
    // The first event puts up the overlay, the second takes it down and runs the resume action.
    // INT_MAX as the order keeps the overlay above its siblings in the base node.
    director()->getEventDispatcher()->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_MAIN_PRE");
    ASSERT_NE(room->getLoadingNode(), nullptr);
    EXPECT_EQ(room->getLoadingNode()->getParent(), room->getBaseNode());
    EXPECT_EQ(room->getLoadingNode()->getLocalZOrder(), INT_MAX);
    int resumed = 0;
    room->setResumeAction([&] { ++resumed; });
    director()->getEventDispatcher()->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_MAIN");
    EXPECT_EQ(room->getLoadingNode(), nullptr);
    EXPECT_EQ(resumed, 1);
}

TEST_F(SceneVaneTest, RankingAnswersReachTheSceneOnTheMainThreadAndNotAfterAChange) {
    std::string answer =
        R"({"rankings":[{"ranking":{"id":"other"},"order":{"rank":"5","name":"x"}},)"
        R"({"ranking":{"id":"total-fan-count"},"order":{"rank":"12","name":"ハル推し"}}]})";
    // The service answers later, on a thread of its own.
    engine::JniHelper::registerStaticMethod(
        game_fixture::kActivity, "getRankingList", "()V",
        [](const engine::JniHelper::Args&) { return engine::Value(); });
    // Joining makes the thread's call complete before the test goes on, so whatever is still
    // missing afterwards is waiting for a frame and not for the thread. It also keeps the captured
    // reference to the answer valid.
    auto deliver = [&answer] {
        std::thread([&answer] {
            Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList(answer.c_str());
        }).join();
    };
    TestScene* room = enter(SceneVane::kMain);
    room->initRankingInfo();
    deliver();
    EXPECT_TRUE(room->ranks.empty()); // not before the next frame
    step();
    // Of the two entries in the answer only the one with the id "total-fan-count" is reported, and
    // its rank arrives as text: "12" becomes 12.
    ASSERT_EQ(room->ranks.size(), 1u);
    EXPECT_EQ(room->ranks[0], std::make_pair(12, std::string("ハル推し")));
    EXPECT_TRUE(room->onMainThread);

    // An answer arriving after the next scene's set-up reaches nobody.
    room->initRankingInfo();
    // The new scene is created but never run, so the room is still on screen. That it gets no
    // second report is due to the other scene's init alone. The RefPtr keeps the new scene alive
    // across the frame.
    engine::RefPtr<TestScene> next(TestScene::create(SceneVane::kAlbum)); // its init clears them
    deliver();
    step();
    EXPECT_EQ(room->ranks.size(), 1u);
    EXPECT_TRUE(next->ranks.empty());

    // With 0 reports the callback must not run at all, and rank isn't compared. A rank has to be a
    // string: the number 12 is ignored, while "abc" is reported as 0 and " -7x" as -7. The last
    // two texts exceed 32 and 64 bits, and both end at 2147483647.
    struct Case {
        const char* text;
        size_t reports;
        int rank;
    } cases[] = {
        {"not json", 0, 0},
        {R"({"rankings":[{"ranking":{"id":"total-fan-count"},"order":{}}]})", 0, 0},
        {R"({"rankings":[{"ranking":{"id":"total-fan-count"},"order":{"rank":"abc","name":"a"}}]})",
         1, 0},
        {R"({"rankings":[{"ranking":{"id":"total-fan-count"},"order":{"rank":12,"name":"a"}}]})", 0,
         0},
        {R"({"rankings":{}})", 0, 0},
        {R"({"rankings":[{"ranking":{"id":"total-fan-count"},"order":{"rank":" -7x","name":"a"}}]})",
         1, -7},
        // Past the int range: the nearest end of it, not whatever atoi makes of it.
        {R"({"rankings":[{"ranking":{"id":"total-fan-count"},"order":{"rank":"99999999999","name":"a"}}]})",
         1, 2147483647},
        {R"({"rankings":[{"ranking":{"id":"total-fan-count"},"order":{"rank":"99999999999999999999999","name":"a"}}]})",
         1, 2147483647},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        RankingManager::getInstance()->setRankGetCB(
            [&got](int rank, const std::string&) { got.push_back(rank); });
        // Called directly on this thread, so the callback has run, if it runs at all, by the time
        // the call returns and no frame is needed.
        RankingManager::getInstance()->onRankingList(c.text);
        EXPECT_EQ(got.size(), c.reports) << c.text;
        if (!got.empty()) {
            EXPECT_EQ(got[0], c.rank) << c.text;
        }
    }
}

TEST_F(SceneVaneTest, RewardedVideoFromTheDesktopActivityEndsOnTheMainThread) {
    NativeExt::AdNativeBridge::setAdCallBack([](int code) {
        // Turns the bridge's codes into the events the scene listens to. A code outside 100 to 105
        // matches no entry and dispatches nothing.
        static const std::pair<int, const char*> kEvents[] = {
            {100, "adstirVideoOnLoad"},     {101, "adstirVideoOnFailed"},
            {102, "adstirVideoOnStart"},    {103, "adstirVideoOnStartFailed"},
            {104, "adstirVideoOnFinished"}, {105, "adstirVideoOnReward"}};
        for (const auto& [c, name] : kEvents)
            if (c == code)
                engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    });
    DesktopActivity::Options options;
    options.dataDir = tempDir().path();
    options.videoDelay = 0.02;
    DesktopActivity activity(options);
    // The activity is a local object, so its methods are unregistered at the end of the test,
    // before it is destroyed.
    activity.registerMethods();

    TestScene* room = enter(SceneVane::kMain);
    // A default id belongs to no running thread, so the comparison below can't succeed unless the
    // callback has written it.
    std::thread::id ranOn;
    int results = 0;
    room->showVideo([&] {
        ++results;
        ranOn = std::this_thread::get_id();
    });
    activity.waitForIdle();
    EXPECT_EQ(results, 0); // the answer has only reached the queue
    // The reward flags are already up to date here, before any frame has run; only the result
    // callback waits for the next step.
    EXPECT_TRUE(game->isTvRewardInRoom);
    EXPECT_FALSE(game->isTvVideoUnrewarded);
    step();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(game->isAdstirVideoIdle);
    // Further frames must not deliver the same result again.
    step(5);
    EXPECT_EQ(results, 1);
    activity.unregisterMethods();
}
