// The story scene from the white curtain to the scene it hands over to: the first story
// of a new player leads to the tutorial room without a release, a finished tutorial
// releases the next chara once and shows the release card (or moves straight on to the
// next story on stage 1), a chara and stage without a story end at once, and only the
// move to the prologue after the reset story sends the reset event.
#include "Scene/StoryScene.h"
#include "Data/StoryData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "Element/Album/AlbumPopupMahoto.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkBase.h"
#include "MasterFixture.h"
#include "Scene/SceneFactory.h"
#include "TalkBaseFixture.h"
#include "TalkFixture.h"

#include <mutex>

namespace {

using talk_fixture::line;
using talk_fixture::story;
using talk_fixture::text;

class StubScene final : public SceneVane {
public:
    static StubScene* make(kSceneType type) {
        auto* s = new (std::nothrow) StubScene(type);
        if (s && s->init()) {
            s->autorelease();
            return s;
        }
        delete s;
        return nullptr;
    }
    void onMoveScene(long) override {}
    void rankingInfoCB(int, const std::string&) override {}

private:
    explicit StubScene(kSceneType type) : SceneVane(type) {}
};

class StorySceneTest : public talk_test::TalkBaseFixture {
protected:
    void SetUp() override {
        TalkBaseFixture::SetUp();
        for (auto type : {SceneVane::kPrologue, SceneVane::kTutorialRoom, SceneVane::kMain,
                          SceneVane::kStory, SceneVane::kAlbum})
            SceneFactory::setMaker(type, [this, type]() -> SceneVane* {
                built.push_back(type);
                return StubScene::make(type);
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
        const auto results = master_fixture::importDocument(
            kMasterType::story,
            master_fixture::document(
                {master_fixture::table(
                     "story", talk_fixture::storyColumns(),
                     {story(1, "P", 1, 1), story(3, "N", 1, 3), story(5, "Z", 2, 3)}),
                 master_fixture::table("story_talkDetail", detailColumns(),
                                       {storyLine(1, "s1"), storyLine(2, "s1.1"),
                                        storyLine(3, "s3"), storyLine(4, "s5")})}),
            PlayerDAO::getInstance()->getDBPath());
        for (const auto& r : results)
            ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
    }

    static std::vector<master_fixture::Column> detailColumns() {
        auto cols = talk_fixture::kDetailColumns;
        cols[0].type = master_fixture::kInt;
        cols.insert(cols.begin(), {"storyTalkDetailId", master_fixture::kKey});
        return cols;
    }
    /// A line of narration without answers.
    static std::vector<std::string> storyLine(int id, const std::string& route) {
        auto row =
            line(id, route, {{"choice_a", text("0")}, {"phase", "0"}, {"image_talkBG", text("0")}});
        row.insert(row.begin(), std::to_string(id));
        return row;
    }

    /// The player on a chara and stage, with the tutorial at a phase.
    StoryScene* open(int charaId, int stageId, int tutorialPhase) {
        PlayerEntity p = game->getPlayerInfo();
        p.charaId = charaId;
        p.stageId = stageId;
        p.tutorialPhase = tutorialPhase;
        p.totalCarePoint = 4200;
        game->setPlayerInfo(p);
        StoryScene* scene = StoryScene::create();
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        return scene;
    }
    /// Taps through the lines until the story has handed over or shows its card.
    void playThrough(StoryScene* scene, int taps = 6) {
        settle();
        for (int i = 0; i < taps && built.empty(); ++i) {
            PopupResult* card = scene->getTalkBase()->getPopupResult();
            if (card && card->isVisible())
                break;
            tapWindow();
        }
    }

    std::vector<SceneVane::kSceneType> built;
    std::mutex eventsMutex;
    std::vector<std::string> events;
};

TEST_F(StorySceneTest, TheFirstStoryOfANewPlayerLeadsToTheTutorialRoomWithoutARelease) {
    StoryScene* scene = open(1, 1, 0);
    EXPECT_EQ(scene->getStory().storyId, 1);
    playThrough(scene);
    advance(1.0);
    ASSERT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kTutorialRoom});
    EXPECT_TRUE(StoryData::getInstance()->hasWatchedRecord(1, true));
    EXPECT_EQ(game->getPlayerInfo().charaId, 1); // no release during the tutorial
    EXPECT_TRUE(scene->isReleasePending());
    EXPECT_EQ(played(StoryScene::kJingle), 0);
    EXPECT_TRUE(game->needsRoomCurtain);
}

TEST_F(StorySceneTest, OnStageOneAfterTheTutorialTheNextStoryFollowsWithoutACard) {
    StoryScene* scene = open(1, 1, 5);
    playThrough(scene);
    advance(1.0);
    ASSERT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kStory});
    EXPECT_EQ(game->getPlayerInfo().charaId, 2);
    EXPECT_EQ(played(StoryScene::kJingle), 1);
    EXPECT_FALSE(scene->getTalkBase()->getPopupResult()->isVisible());
}

TEST_F(StorySceneTest, AReleaseStoryReleasesOnceAndItsCardLeadsToTheRoom) {
    StoryScene* scene = open(1, 3, 5);
    EXPECT_EQ(scene->getStory().storyId, 3);
    playThrough(scene);
    advance(3.0);
    PopupResult* card = scene->getTalkBase()->getPopupResult();
    ASSERT_TRUE(card->isVisible());
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(game->getPlayerInfo().charaId, 2);
    EXPECT_FALSE(scene->isReleasePending());
    // The script's end comes once; a second end would release again.
    scene->storyEnd();
    EXPECT_EQ(game->getPlayerInfo().charaId, 2);

    tap(centreOf(card->getPopupMahoto()->getCsb(), "//btn_01"));
    advance(1.5);
    ASSERT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kMain});
    EXPECT_TRUE(game->needsRoomCurtain);
}

TEST_F(StorySceneTest, ACharaAndStageWithoutAStoryEndAtOnce) {
    StoryScene* scene = open(9, 1, 0);
    EXPECT_EQ(scene->getStory().storyId, -1);
    advance(2.0); // the white-out, and no line to read
    ASSERT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kTutorialRoom});
}

TEST_F(StorySceneTest, OnlyTheMoveToThePrologueAfterTheResetStorySendsTheResetEvent) {
    struct Case {
        int chara;
        long code;
        bool event;
        SceneVane::kSceneType next;
    } cases[] = {
        {2, SceneVane::kMain, false, SceneVane::kMain},
        {2, SceneVane::kPrologue, true, SceneVane::kPrologue},
        {1, SceneVane::kPrologue, false, SceneVane::kPrologue}, // not the reset story
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chara * 10 + c.code);
        StoryScene* scene = open(c.chara, 3, 5);
        built.clear();
        events.clear();
        step();
        scene->onMoveScene(c.code);
        advance(1.5);
        ASSERT_EQ(built, std::vector<SceneVane::kSceneType>{c.next});
        bool sent = false;
        for (const auto& e : events)
            sent = sent || e == "dataReset|stageId:3 / charaId:2 / nextCharaId:" +
                                    std::to_string(game->getPlayerInfo().nextCharaId) + "|";
        EXPECT_EQ(sent, c.event);
    }
}

} // namespace
