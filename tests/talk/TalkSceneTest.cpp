// The talk scene played by taps: the stand-by panel, the drawn talk with its title card,
// the reward paid once when the result card shows, where closing the card leads, the TV
// talk and the video offer after it, and talks the master data left without lines.
#include "TalkBaseFixture.h"
#include "TalkFixture.h"

#include "Data/TalkData.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/Room/PopupTv.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkEffect.h"
#include "Element/Talk/TalkEvent.h"
#include "Element/Talk/TalkStandBy.h"
#include "Manager/SoundManager.h"
#include "Scene/SceneFactory.h"
#include "Scene/TalkScene.h"

#include <engine/EventDispatcher.h>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using talk_fixture::line;
using talk_fixture::talk;
using talk_fixture::text;

class TalkSceneTest : public talk_test::TalkPiecesFixture {
protected:
    void SetUp() override {
        TalkPiecesFixture::SetUp();
        forgetMoves();
        // The moves out of the talk are recorded, with the room's curtain flag as the room
        // would find it; no scene is built, so the talk scene stays.
        SceneFactory::setMaker(SceneVane::kMain, [this]() -> SceneVane* {
            ++roomMoves;
            curtainAtMove = game->needsRoomCurtain;
            return nullptr;
        });
        SceneFactory::setMaker(SceneVane::kStory, [this]() -> SceneVane* {
            ++storyMoves;
            return nullptr;
        });
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "sendEvent",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            [this](const engine::JniHelper::Args& args) {
                std::lock_guard<std::mutex> lock(eventsMutex);
                std::string joined;
                for (const auto& a : args)
                    if (auto* s = std::get_if<std::string>(&a))
                        joined += (joined.empty() ? "" : "|") + *s;
                events.push_back(joined);
                return engine::Value();
            });
    }

    /// The game over the fixture's settings, with these talks and TV talks; the draw
    /// always takes its first candidate.
    void load(const std::vector<std::vector<std::string>>& talks,
              const std::vector<std::vector<std::string>>& lines,
              const std::vector<std::vector<std::string>>& tvTalks = {},
              const std::vector<std::vector<std::string>>& tvLines = {}) {
        game_fixture::loadGame(tuning, 5);
        EventInfoDAO::getInstance()->getAllEntityDataList(true);
        game->isServerTimeFailed = false;
        game->setDrawSource([](int lo, int) { return lo; });
        game->chara.image_sd = "chara01/sd_chara01.csb";
        const std::string db = PlayerDAO::getInstance()->getDBPath();
        std::vector<std::string> talkTables = {
            master_fixture::table("talk", talk_fixture::talkColumns(), talks)};
        if (!lines.empty())
            talkTables.push_back(
                master_fixture::table("talk_detail", talk_fixture::kDetailColumns, lines));
        master_fixture::importDocument(kMasterType::talk, master_fixture::document(talkTables), db);
        if (!tvTalks.empty()) {
            std::vector<std::string> tvTables = {
                master_fixture::table("talkTv", talk_fixture::talkColumns(), tvTalks)};
            if (!tvLines.empty())
                tvTables.push_back(
                    master_fixture::table("talkTv_detail", talk_fixture::kDetailColumns, tvLines));
            master_fixture::importDocument(kMasterType::setting, master_fixture::document(tvTables),
                                           db);
        }
    }

    /// A two-line talk: route "1", "words 1" then "words 1.1".
    void loadOneTalk(talk_fixture::Values values = {}) {
        load({talk(1, "1", values)}, twoLines("1"));
    }
    static std::vector<std::vector<std::string>> twoLines(const std::string& route, int first = 1) {
        const talk_fixture::Values plain = {{"gender", "2"},         {"phase", "0"},
                                            {"choice_a", text("0")}, {"choice_b", text("0")},
                                            {"choice_c", text("0")}, {"image_talkBG", text("0")}};
        auto a = plain;
        a["word"] = text("words " + route);
        auto b = plain;
        b["word"] = text("words " + route + ".1");
        return {line(first, route, a), line(first + 1, route + ".1", b)};
    }

    void TearDown() override {
        SceneFactory::setMaker(SceneVane::kMain, nullptr);
        SceneFactory::setMaker(SceneVane::kStory, nullptr);
        TalkPiecesFixture::TearDown();
    }

    /// The scene factory remembers the last type asked for across tests: start from the boot.
    static void forgetMoves() { SceneFactory::create(SceneVane::kLogo); }

    TalkScene* enter() {
        talkScene = TalkScene::create();
        EXPECT_NE(talkScene, nullptr);
        runScene(talkScene);
        advance(2);
        return talkScene;
    }
    TalkBase* base() const { return talkScene->getTalkBase(); }
    PopupResult* card() const { return base()->getPopupResult(); }
    bool standByShows() const {
        TalkStandBy* s = base()->getTalkStandBy();
        return s->getCsb() && s->getCsb()->isVisible();
    }

    void tapPath(engine::Node* root, const std::string& path) {
        engine::Node* n = root->findNode(path);
        ASSERT_NE(n, nullptr) << path;
        tap(centreOf(n));
        advance(2.5);
    }
    void pressStart() { tapPath(base()->getTalkStandBy(), "//btn_start"); }
    void pressCancel() { tapPath(base()->getTalkStandBy(), "//btn_cancel"); }
    void pressClose() { tapPath(card(), "//btn_01"); }
    /// Taps the window (and the first answer when answers are up) until the script ends.
    void playToTheEnd() {
        const int ends = base()->getSentCount(TalkBase::kSeqEnd);
        for (int i = 0; i < 20 && base()->getSentCount(TalkBase::kSeqEnd) == ends; ++i) {
            tap(engine::Vec2(300, 150));
            advance(2.5);
        }
        ASSERT_EQ(base()->getSentCount(TalkBase::kSeqEnd), ends + 1);
        advance(2.5);
    }
    /// One talk with no talks left after it, its TV talk, and the video offer after that.
    void reachTheVideoOffer() {
        tuning.talkMax = 1;
        load({talk(1, "1")}, twoLines("1"), {talk(7, "7")}, twoLines("7", 10));
        enter();
        pressStart();
        advance(4);
        playToTheEnd();
        pressClose();
        advance(3);
        playToTheEnd();
    }
    int eventCount(const std::string& e) {
        std::lock_guard<std::mutex> lock(eventsMutex);
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }

    game_fixture::Tuning tuning;
    TalkScene* talkScene = nullptr;
    int roomMoves = 0;
    int storyMoves = 0;
    bool curtainAtMove = false;
    std::mutex eventsMutex;
    std::vector<std::string> events;
};

TEST_F(TalkSceneTest, StartDrawsATalkShowsItsTitleCardAndPlaysIt) {
    loadOneTalk({{"title", text("ハルの特技")}});
    enter();
    EXPECT_TRUE(standByShows());
    EXPECT_EQ(eventCount("talk|stageId:" + std::to_string(game->player.stageId) +
                         " / charaId:" + std::to_string(game->player.charaId) + "|"),
              1);
    EXPECT_EQ(game->getTalkRemainCount(), 5);
    tapPath(base()->getTalkStandBy(), "//btn_start");
    EXPECT_EQ(talkScene->getPlayedRouteIds(), std::vector<std::string>{"1"});
    EXPECT_EQ(game->getTalkRemainCount(), 4);
    EXPECT_FALSE(standByShows());
    // The title card plays first: the window is still empty.
    TalkEffect* effect = base()->getTalkEffect();
    ASSERT_NE(effect->getCsb(), nullptr);
    EXPECT_TRUE(effect->getCsb()->isVisible());
    auto* title = dynamic_cast<engine::Label*>(effect->getFrameDisplay()->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "ハルの特技");
    EXPECT_TRUE(game->canNewTalkFever);
    advance(4);
    EXPECT_EQ(base()->getTalkWindow()->getLines()[0]->getString(), "words 1");
    EXPECT_TRUE(logs().contains("TalkScene::startTalk - stageId[") &&
                logs().contains("routeId[1]"));
}

// An event talk pays its earnedCount as a percentage of the total care points.
TEST_F(TalkSceneTest, ResultCardPaysTheTalkOnceWhenItShows) {
    struct Case {
        const char* type;
        int earned;
        int64_t total;
        int64_t paid;
    };
    const Case cases[] = {
        {"ER", 10, 5000, 500}, {"R", 10, 5000, 10}, {"N", 15, 0, 15}, {"E", 3, 999, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        TalkEntity t;
        t.type = c.type;
        t.earnedCount = c.earned;
        EXPECT_EQ(TalkScene::rewardOf(t, c.total), c.paid);
    }

    loadOneTalk({{"type", text("ER")}, {"earnedCount", "10"}});
    game->player.totalCarePoint = 5000;
    game->player.carePoint = 0;
    enter();
    pressStart();
    advance(4);
    playToTheEnd();
    EXPECT_TRUE(card()->isVisible());
    EXPECT_EQ(game->getPlayerInfo().carePoint, 500);
    EXPECT_EQ(game->getPlayerInfo().totalCarePoint, 5500);
    EXPECT_EQ(talkScene->getPaidCount(), 1);
    // The play is recorded: the talk is no longer new.
    EXPECT_TRUE(TalkData::getInstance()->isFirstTimeToPlay(1));
    // The card showing again (as after a TV talk) pays nothing more.
    card()->show();
    advance(2.5);
    EXPECT_EQ(game->getPlayerInfo().carePoint, 500);
    EXPECT_EQ(talkScene->getPaidCount(), 1);
}

TEST_F(TalkSceneTest, ClosingTheCardGoesOnByTheGameState) {
    struct Case {
        const char* name;
        int talkMax;
        int tvMax;
        int earned;
        int feverRequest;
        const char* expected; // "story", "room", "standby", "tv"
    };
    const Case cases[] = {
        {"stage cleared", 5, 3, 1000, 0, "story"},
        {"stage cleared with a fever and no talks", 1, 0, 1000, 1, "story"},
        {"fever requested", 5, 3, 1, 1, "room"},
        {"talks left", 5, 3, 1, 0, "standby"},
        {"no talks, no TV", 1, 0, 1, 0, "room"},
        {"no talks, TV left", 1, 3, 1, 0, "tv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roomMoves = storyMoves = 0;
        curtainAtMove = false;
        tuning.talkMax = c.talkMax;
        tuning.tvMax = c.tvMax;
        load({talk(1, "1", {{"earnedCount", std::to_string(c.earned)}})}, twoLines("1"),
             {talk(7, "7")}, twoLines("7", 10));
        // Each case starts with every count back and no care points.
        PlayerEntity fresh = game->getPlayerInfo();
        fresh.carePoint = 0;
        fresh.talkCount = 0;
        fresh.tvCount = 0;
        game->setPlayerInfo(fresh);
        game->feverRequest = c.feverRequest;
        forgetMoves();
        enter();
        pressStart();
        advance(4);
        playToTheEnd();
        ASSERT_TRUE(card()->isVisible());
        pressClose();
        advance(2);
        const std::string expected = c.expected;
        if (expected == "story" || expected == "room") {
            EXPECT_EQ(SceneFactory::lastRequested(),
                      expected == "story" ? SceneVane::kStory : SceneVane::kMain);
            EXPECT_EQ(roomMoves, expected == "room" ? 1 : 0);
            EXPECT_EQ(storyMoves, expected == "story" ? 1 : 0);
            EXPECT_EQ(curtainAtMove, expected == "room");
        } else {
            EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kLogo);
            EXPECT_EQ(talkScene->getIsTvTalk(), expected == "tv");
            EXPECT_EQ(standByShows(), expected == "standby");
            EXPECT_FALSE(card()->isVisible());
        }
        game->needsRoomCurtain = false;
        talkScene->cancelMoveScene();
    }
}

TEST_F(TalkSceneTest, AfterATvTalkTheVideoOfferShowsInsteadOfTheCard) {
    tuning.talkMax = 1;
    tuning.tvMax = 3;
    load({talk(1, "1")}, twoLines("1"), {talk(7, "7")}, twoLines("7", 10));
    enter();
    pressStart();
    advance(4);
    playToTheEnd();
    pressClose();
    // The TV talk plays with neither theatre sounds nor a talk count.
    advance(3);
    EXPECT_TRUE(talkScene->getIsTvTalk());
    EXPECT_EQ(base()->getTalkRouteId(), "7");
    EXPECT_EQ(talkScene->getPlayedRouteIds(), std::vector<std::string>{"1"});
    EXPECT_EQ(played(TalkBase::kSeTheater), 1);
    playToTheEnd();
    EXPECT_FALSE(card()->isVisible());
    PopupTv* offer = talkScene->getPopupTv();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(base()->getChildByName(TalkScene::kPopupTvName), offer);
    EXPECT_EQ(played(TalkBase::kSeTheater), 1);
    EXPECT_EQ(game->getTalkRemainCount(), 0);
    // Cancel: back to the room behind the white curtain.
    tapPath(offer, "//btn_02");
    advance(2);
    EXPECT_FALSE(talkScene->getWantsVideo());
    EXPECT_EQ(eventCount("talk tv|cancel|"), 1);
    EXPECT_EQ(base()->getChildByName(TalkScene::kPopupTvName), nullptr);
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
    EXPECT_EQ(roomMoves, 1);
    EXPECT_TRUE(curtainAtMove);
    EXPECT_EQ(talkScene->getPaidCount(), 1);
}

TEST_F(TalkSceneTest, WatchingTheOfferedVideoLeadsToTheRoomWhenItEnds) {
    reachTheVideoOffer();
    ASSERT_NE(talkScene->getPopupTv(), nullptr);
    tapPath(talkScene->getPopupTv(), "//btn_01");
    EXPECT_TRUE(talkScene->getWantsVideo());
    EXPECT_EQ(eventCount("talk tv|watch|"), 1);
    EXPECT_NE(SceneFactory::lastRequested(), SceneVane::kMain);
    // The video ends: the scene hears it on the next frame.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "adstirVideoOnReward");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "adstirVideoOnFinished");
    advance(2);
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
    EXPECT_TRUE(game->isTvRewardInTalk);
}

// The video cannot be shown: the message says so (it has no answer) and the player goes
// back to the room rather than stay on an empty talk.
TEST_F(TalkSceneTest, OfferedVideoThatCannotPlayLeadsBackToTheRoom) {
    reachTheVideoOffer();
    ASSERT_NE(talkScene->getPopupTv(), nullptr);
    game->isAdstirVideoUnavailable = true;
    tapPath(talkScene->getPopupTv(), "//btn_01");
    advance(2);
    EXPECT_TRUE(talkScene->getWantsVideo());
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
    EXPECT_EQ(roomMoves, 1);
    EXPECT_TRUE(curtainAtMove);
}

TEST_F(TalkSceneTest, SecondTalkOfAVisitHasItsOwnCardAndReward) {
    load({talk(1, "1", {{"earnedCount", "7"}})}, twoLines("1"));
    game->player.carePoint = 0;
    enter();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        pressStart();
        advance(0.5);
        EXPECT_TRUE(base()->getTalkEffect()->getFrameDisplay()->isVisibleInTree());
        advance(4);
        EXPECT_EQ(base()->getTalkWindow()->getLines()[0]->getString(), "words 1");
        playToTheEnd();
        EXPECT_TRUE(card()->isVisible());
        EXPECT_EQ(game->getPlayerInfo().carePoint, 7 * round);
        pressClose();
        advance(2);
        EXPECT_TRUE(standByShows());
        // The title card waits under the curtain for the next talk.
        EXPECT_FALSE(base()->getTalkEffect()->getFrameDisplay()->isVisible());
    }
    EXPECT_EQ(talkScene->getPlayedRouteIds(), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(talkScene->getPaidCount(), 2);
    EXPECT_EQ(game->getTalkRemainCount(), 3);
}

TEST_F(TalkSceneTest, NoTalkToPlayKeepsThePanelAndItsBackButton) {
    load({talk(1, "1", {{"unlock_totalCarePoint", "999999"}})}, twoLines("1"));
    enter();
    pressStart();
    EXPECT_EQ(talkScene->getPlayedRouteIds(), std::vector<std::string>{"0"});
    EXPECT_TRUE(standByShows());
    EXPECT_EQ(game->getTalkRemainCount(), 5);
    // The talk unlocks meanwhile: still no draw in this visit, and no talk is used.
    PlayerEntity rich = game->getPlayerInfo();
    rich.totalCarePoint = 1000000;
    game->setPlayerInfo(rich);
    pressStart();
    EXPECT_EQ(talkScene->getPlayedRouteIds(), std::vector<std::string>{"0"});
    EXPECT_EQ(game->getTalkRemainCount(), 5);
    EXPECT_TRUE(standByShows());
    EXPECT_EQ(base()->getSentCount(TalkBase::kSeqEnd), 0);
    pressCancel();
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
}

TEST_F(TalkSceneTest, TalkWithoutLinesIsNotPlayedNorPaidNorCounted) {
    load({talk(1, "1", {{"earnedCount", "40"}})}, {});
    game->player.carePoint = 0;
    enter();
    pressStart();
    advance(4);
    EXPECT_TRUE(logs().contains("TalkScene: talk[1] route[1] line[1]: the talk has no lines"));
    EXPECT_GE(logs().assertionCount(), 1);
    EXPECT_TRUE(standByShows());
    EXPECT_FALSE(card()->isVisible());
    EXPECT_EQ(game->getTalkRemainCount(), 5);
    EXPECT_EQ(game->getPlayerInfo().carePoint, 0);
    EXPECT_EQ(talkScene->getPaidCount(), 0);
    pressCancel();
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
}

TEST_F(TalkSceneTest, TvTalkWithoutLinesLeadsBackToTheRoomWithoutPayingAgain) {
    tuning.talkMax = 1;
    load({talk(1, "1", {{"earnedCount", "40"}})}, twoLines("1"), {talk(7, "7")});
    game->player.carePoint = 0;
    enter();
    pressStart();
    advance(4);
    playToTheEnd();
    EXPECT_EQ(game->getPlayerInfo().carePoint, 40);
    pressClose();
    advance(4);
    EXPECT_TRUE(logs().contains("TV talk[7] route[7] line[7]: the TV talk has no lines"));
    EXPECT_FALSE(talkScene->getIsTvTalk());
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
    EXPECT_EQ(game->getPlayerInfo().carePoint, 40);
    EXPECT_EQ(talkScene->getPaidCount(), 1);
}

TEST_F(TalkSceneTest, OnlyTheRoomAndTheStoryAreMovesOutOfTheTalk) {
    loadOneTalk();
    enter();
    const int before = logs().assertionCount();
    talkScene->onMoveScene(SceneVane::kAlbum);
    EXPECT_EQ(logs().assertionCount(), before + 1);
    EXPECT_FALSE(talkScene->getIsMovingScene());
    talkScene->moveScene(SceneVane::kStory);
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kStory);
}

TEST_F(TalkSceneTest, RoomMusicFadesInUnlessItPlaysAlready) {
    for (const char* before : {"bgm_fever.mp3", "bgm_main.mp3"}) {
        SCOPED_TRACE(before);
        loadOneTalk();
        SoundManager::getInstance()->playBackgroundMusic(before, true);
        audio->clear();
        enter();
        advance(4);
        int mainStarts = 0;
        for (const auto& c : audio->calls(talk_test::Call::kPlayMusic))
            mainStarts += c.path == "bgm_main.mp3";
        EXPECT_EQ(mainStarts, std::string(before) == "bgm_main.mp3" ? 0 : 1);
        EXPECT_EQ(game->currentBgm, "bgm_main.mp3");
    }
}

TEST_F(TalkSceneTest, EventBannerShowsOnThePanelAndLeavesForTheTalk) {
    loadOneTalk();
    enter();
    TalkEvent* banner = talkScene->getTalkEvent();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->getIsInLimitedPeriod()); // the fixture's event runs until 2030
    EXPECT_TRUE(banner->isVisible());
    pressStart();
    EXPECT_FALSE(banner->isVisible());
    advance(4);
    playToTheEnd();
    pressClose();
    advance(2);
    // Back on the panel, the banner comes back with it.
    EXPECT_TRUE(standByShows());
    EXPECT_TRUE(banner->isVisible());
}

TEST_F(TalkSceneTest, RankArrivesOnTheHelpBarAtTheNextStep) {
    loadOneTalk();
    enter();
    talkScene->rankingInfoCB(3, "ハル");
    auto* label =
        dynamic_cast<engine::Label*>(base()->getRoomBarHelp()->getRankBtn()->findNode("//text"));
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->getString(), "3位");
    step(2);
    EXPECT_EQ(label->getString(), "3位");
}

TEST_F(TalkSceneTest, SceneFactoryBuildsTheTalkScene) {
    loadOneTalk();
    EXPECT_TRUE(SceneFactory::hasScene(SceneVane::kTalk));
    SceneVane* made = SceneFactory::create(SceneVane::kTalk);
    ASSERT_NE(dynamic_cast<TalkScene*>(made), nullptr);
    EXPECT_EQ(made->getSceneType(), SceneVane::kTalk);
}

// What the desktop program's --open asks of the talk scene: the talk named plays as soon as
// the scene is in, without the stand-by panel or a draw; from a route when one is given; a
// TV talk as after a video; a talk without lines leaves the scene as it would be.
TEST_F(TalkSceneTest, AnOpeningPlaysItsTalkAtOnceInPlaceOfTheStandBy) {
    struct Case {
        const char* name;
        bool tv;
        const char* from;
        const char* firstWords;
        int talksUsed;
    } cases[] = {
        {"talk", false, "", "words 1", 1},
        {"talk from a route", false, "1.1", "words 1.1", 1},
        {"TV talk", true, "", "words 7", 0},
        {"TV talk from a route", true, "7.1", "words 7.1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load({talk(1, "1", {{"title", text("ハルの特技")}})}, twoLines("1"), {talk(7, "7")},
             twoLines("7", 10));
        TalkEntity opening;
        opening.talkId = c.tv ? 7 : 1;
        opening.routeId = c.tv ? "7" : "1";
        const int talksBefore = game->getTalkRemainCount();
        talkScene = TalkScene::create();
        ASSERT_NE(talkScene, nullptr);
        talkScene->setOpening(opening, c.from, c.tv);
        runScene(talkScene);
        advance(2);
        EXPECT_FALSE(standByShows());
        advance(4);
        ASSERT_FALSE(base()->getTalkWindow()->getLines().empty());
        EXPECT_EQ(base()->getTalkWindow()->getLines()[0]->getString(), c.firstWords);
        EXPECT_EQ(talkScene->getIsTvTalk(), c.tv);
        EXPECT_EQ(talkScene->getPlayedRouteIds(),
                  c.tv ? std::vector<std::string>{} : std::vector<std::string>{"1"});
        EXPECT_EQ(game->getTalkRemainCount(), talksBefore - c.talksUsed);
        // The rest of the visit is the scene's own: the talk ends and its card shows.
        playToTheEnd();
        EXPECT_TRUE(card()->isVisible() || talkScene->getPopupTv());
    }
}

TEST_F(TalkSceneTest, AnOpeningWithoutLinesLeavesTheStandByAsUsual) {
    load({talk(1, "1")}, {});
    TalkEntity opening;
    opening.talkId = 1;
    opening.routeId = "1";
    talkScene = TalkScene::create();
    talkScene->setOpening(opening, "", false);
    runScene(talkScene);
    advance(2);
    EXPECT_TRUE(standByShows());
    EXPECT_TRUE(talkScene->getPlayedRouteIds().empty());
    EXPECT_EQ(game->getTalkRemainCount(), 5);
}

// The boot's hand-over takes the boot target once; a target that builds nothing lets the
// boot go to the scene the player's stage leads to.
TEST_F(TalkSceneTest, TheBootTargetIsTakenOnceAndNullFallsBack) {
    loadOneTalk();
    int calls = 0;
    SceneFactory::setBootTarget([&calls]() -> SceneVane* {
        ++calls;
        return TalkScene::create();
    });
    EXPECT_NE(dynamic_cast<TalkScene*>(SceneFactory::createBootScene(SceneVane::kMain)), nullptr);
    EXPECT_EQ(calls, 1);
    SceneFactory::createBootScene(SceneVane::kMain); // the room's maker of the fixture
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(roomMoves, 1);

    SceneFactory::setBootTarget([&calls]() -> SceneVane* {
        ++calls;
        return nullptr;
    });
    SceneFactory::createBootScene(SceneVane::kMain);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(roomMoves, 2);
    EXPECT_TRUE(logs().contains("scene: the boot hands over to the room scene"));
}

} // namespace
