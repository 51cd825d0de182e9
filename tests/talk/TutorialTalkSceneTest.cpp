// The tutorial's talk: one talk from the stand-by panel to its card, the points it pays
// (an event talk pays a share of the total), the guide's explanation that opens the way
// back, a card that cannot be closed or shared before it, and the back button.
#include "Scene/TutorialTalkScene.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkStandBy.h"
#include "Element/Tutorial/PopupTutorial.h"
#include "FreshTables.h"
#include "MasterFixture.h"
#include "Scene/SceneFactory.h"
#include "TalkBaseFixture.h"
#include "TalkFixture.h"

namespace {

using talk_fixture::line;

using talk_fixture::text;

class TutorialTalkSceneTest : public talk_test::TalkBaseFixture {
protected:
    void SetUp() override {
        TalkBaseFixture::SetUp();
        testing_support::stubScenes({SceneVane::kTutorialRoom}, built);
    }
    /// One talk of two narration lines, of a type and reward.
    void importTalk(const std::string& type, int earned) {
        const auto results = master_fixture::importDocument(
            kMasterType::talk,
            master_fixture::document(
                {master_fixture::table(
                     "talk", talk_fixture::talkColumns(),
                     {talk_fixture::talk(
                         1, "1", {{"type", text(type)}, {"earnedCount", std::to_string(earned)}})}),
                 master_fixture::table(
                     "talk_detail", talk_fixture::kDetailColumns,
                     {line(1, "1", {{"choice_a", text("0")}, {"phase", "0"}}),
                      line(2, "1.1", {{"choice_a", text("0")}, {"phase", "0"}})})}),
            PlayerDAO::getInstance()->getDBPath());
        for (const auto& r : results) {
            if (r.reason != "not in the document") {
                ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
            }
        }
    }
    TutorialTalkScene* open(int64_t totalCarePoint) {
        PlayerEntity p = game->getPlayerInfo();
        p.charaId = 1;
        p.stageId = 2;
        p.tutorialPhase = 1;
        p.carePoint = totalCarePoint;
        p.totalCarePoint = totalCarePoint;
        game->setPlayerInfo(p);
        TutorialTalkScene* scene = TutorialTalkScene::create();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        settle();
        return scene;
    }
    /// The start button, then the lines tapped through to the card.
    void playToCard(TutorialTalkScene* scene) {
        tap(centreOf(scene->getTalkBase()->getTalkStandBy(), "//btn_start"));
        advance(4.0);
        PopupResult* result = scene->getTalkBase()->getPopupResult();
        for (int i = 0; i < 6 && !result->isVisible(); ++i) {
            tap(engine::Vec2(300, 260));
            for (int frame = 0; frame < 75 && !result->isVisible(); ++frame)
                step();
        }
        ASSERT_TRUE(result->isVisible());
        // The card comes in and pays; the guide comes a second later.
        const int64_t before = game->getPlayerInfo().totalCarePoint;
        for (int frame = 0; frame < 150 && game->getPlayerInfo().totalCarePoint == before; ++frame)
            step();
        advance(0.1);
    }
    PopupTutorial* guide(TutorialTalkScene* scene) {
        return dynamic_cast<PopupTutorial*>(
            scene->getBaseNode()->getChildByName(TutorialTalkScene::kPopupName));
    }
    engine::Node* card(TutorialTalkScene* scene) {
        return scene->getTalkBase()->getPopupResult()->getPopupTalk()->getCsb();
    }
    std::vector<SceneVane::kSceneType> built;
};

struct BeforeTheGuide {
    const char* button;
    const char* name;
};

TEST_F(TutorialTalkSceneTest, TheCardOpensTheWayBackOnlyAfterTheGuideHasExplainedIt) {
    // Each button pressed once in the second between the card and the guide.
    const BeforeTheGuide cases[] = {{"//btn_00", "share"}, {"//btn_01", "close"}};
    int played = 0;
    for (const BeforeTheGuide& c : cases) {
        SCOPED_TRACE(c.name);
        importTalk("N", 15);
        built.clear();
        TutorialTalkScene* scene = open(40);
        playToCard(scene);
        EXPECT_EQ(game->getPlayerInfo().totalCarePoint, 55);
        EXPECT_EQ(game->getPlayerInfo().carePoint, 55);
        ASSERT_EQ(guide(scene), nullptr);
        tap(centreOf(card(scene), c.button));
        advance(0.2);
        EXPECT_EQ(game->getTutorialPhase(), 1);
        EXPECT_FALSE(scene->getPopupShare()->getCsb()->isVisible());
        EXPECT_TRUE(built.empty());

        // The guide explains; then the card closes and the tutorial room comes back.
        advance(1.0);
        ASSERT_NE(guide(scene), nullptr);
        for (int i = 0; i < 6 && guide(scene); ++i) {
            advance(1.0);
            if (PopupTutorial* popup = guide(scene))
                tap(centreOf(popup->getTouchArea()));
        }
        advance(0.5);
        EXPECT_EQ(guide(scene), nullptr);
        EXPECT_EQ(game->getTutorialPhase(), TutorialTalkScene::kPhaseAfterTalk);
        tap(centreOf(card(scene), "//btn_01"));
        advance(1.5);
        EXPECT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kTutorialRoom});
        EXPECT_TRUE(game->needsRoomCurtain);
        EXPECT_EQ(game->getPlayerTalkCount(1), ++played);
        EXPECT_EQ(game->getPlayerInfo().talkCount, 0); // no talk used up
        game->setTutorialPhase(1);
    }
}

TEST_F(TutorialTalkSceneTest, AnEventTalkPaysItsShareOfTheTotal) {
    importTalk("E", 10);
    game->chara.eventRatio = 100; // the draw picks event talks
    TutorialTalkScene* scene = open(5000);
    playToCard(scene);
    EXPECT_EQ(game->getPlayerInfo().totalCarePoint, 5500);
    EXPECT_EQ(game->getPlayerInfo().carePoint, 5500);
}

TEST_F(TutorialTalkSceneTest, TheBackButtonReturnsToTheTutorialRoomStillInTheTalkPhase) {
    importTalk("N", 15);
    TutorialTalkScene* scene = open(40);
    tap(centreOf(scene->getTalkBase()->getTalkStandBy(), "//btn_cancel"));
    advance(1.0);
    EXPECT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kTutorialRoom});
    EXPECT_EQ(game->getTutorialPhase(), 1);
    EXPECT_EQ(game->getPlayerInfo().totalCarePoint, 40);
}

} // namespace
