// The prologue: the opening plays to its end with the theatre loop running, then the
// white curtain closes, and only then does the first story begin.
#include "Scene/PrologueScene.h"

#include "Element/Talk/TalkCurtain.h"

#include "SceneFixture.h"

namespace {

using room_fixture::AudioCall;
using scene_fixture::SceneFixture;

class PrologueSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        stubScenesExcept({SceneVane::kPrologue});
        PlayerSettingEntity s = game->getPlayerSettingInfo();
        s.se = true;
        game->setPlayerSettingInfo(s);
    }
};

TEST_F(PrologueSceneTest, TheStoryStartsOnlyAfterTheOpeningAndTheWhiteCurtain) {
    PrologueScene* scene = PrologueScene::create();
    ASSERT_NE(scene, nullptr);
    runScene(scene);
    step();
    const auto loops = audio->calls(AudioCall::kPlayEffect);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].path, "se_theater_loop.wav");
    EXPECT_TRUE(loops[0].loop);
    EXPECT_EQ(scene->getTheaterLoopId(), loops[0].id);

    advance(9.8); // the opening is ten seconds long
    EXPECT_EQ(scene->getTalkCurtain(), nullptr);
    EXPECT_TRUE(built.empty());
    advance(0.3); // the opening has ended: the curtain closes
    ASSERT_NE(scene->getTalkCurtain(), nullptr);
    EXPECT_TRUE(built.empty());
    advance(0.5);
    ASSERT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kStory});
    step(2);
    // The loop ends with the scene.
    const auto stops = audio->calls(AudioCall::kStopEffect);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back().id, loops[0].id);
    EXPECT_EQ(running()->getSceneType(), SceneVane::kStory);
}

TEST_F(PrologueSceneTest, OnlyTheStoryIsAPlaceToGoFromTheOpening) {
    PrologueScene* scene = PrologueScene::create();
    runScene(scene);
    step();
    scene->onMoveScene(SceneVane::kMain);
    advance(1.0);
    EXPECT_EQ(scene->getTalkCurtain(), nullptr);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(logs().contains("function:onMoveScene"));
}

} // namespace
