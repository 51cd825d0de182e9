// The settings screen as a player uses it: switches that flip at once and are still
// flipped after a restart, the music and effects following them, the pages and the
// promotion entry, the event banner, and the way back.
#include "Scene/SettingScene.h"
#include "Brisvane/HouseWall.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "Manager/SoundManager.h"

#include "SceneFixture.h"

#include <engine/AudioEngine.h>
#include <engine/Base64.h>
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/Label.h>

namespace {

using room_fixture::AudioCall;
using scene_fixture::SceneFixture;

class SettingSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Only the settings scene is real. Any other scene it moves to is replaced by one that
        // puts its type into built, which is how the tests see where a button leads.
        stubScenesExcept({SceneVane::kSetting});
    }

    /// Starts the screen with these switches.
    SettingScene* open(bool bgm, bool se, bool talk, bool tv) {
        // Starts from the current settings, so fields other than the four switches keep their
        // values. They are stored before the scene is created, so that it comes up with them.
        PlayerSettingEntity s = game->getPlayerSettingInfo();
        s.bgm = bgm;
        s.se = se;
        s.noticeTalkCout = talk;
        s.noticeTvCount = tv;
        game->setPlayerSettingInfo(s);
        SettingScene* scene = SettingScene::create();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // can't be used in a function that returns one.
        EXPECT_NE(scene, nullptr);
        runScene(scene);
        step(2);
        return scene;
    }

    /// The player's settings as stored.
    static PlayerSettingEntity stored() {
        // Reads through the DAO and not through GameData, so a switch changed only in memory would
        // show up as a difference.
        PlayerSettingEntity s;
        PlayerSettingDAO::getInstance()->getEntityData(s);
        return s;
    }

    /// Presses a button and lets the button gate open again.
    void pressAndWait(engine::Node* widget) {
        press(widget);
        advance(0.6);
    }

    // Both conditions have to hold: a button that looks grey but still takes touches doesn't count
    // as dimmed.
    static bool dimmed(engine::ui::Button* b) { return !b->isBright() && !b->isTouchEnabled(); }
};

// One switch made of two buttons. The member pointer lets a single loop body read the same field
// from the game's copy and from the stored one. onLabel names the text inside the ON button.
struct SwitchCase {
    const char* name;
    SettingScene::kBtnTag on, off;
    const char* onLabel;
    bool PlayerSettingEntity::*field;
};

// The label numbers run 01, 02, 04, 05, so they are written out here and can't be derived from the
// position in the table.
const SwitchCase kSwitches[] = {
    {"music", SettingScene::kBgmOn, SettingScene::kBgmOff, "text_on_01", &PlayerSettingEntity::bgm},
    {"effects", SettingScene::kSeOn, SettingScene::kSeOff, "text_on_02", &PlayerSettingEntity::se},
    {"talk notice", SettingScene::kNoticeTalkOn, SettingScene::kNoticeTalkOff, "text_on_04",
     &PlayerSettingEntity::noticeTalkCout},
    {"TV notice", SettingScene::kNoticeTvOn, SettingScene::kNoticeTvOff, "text_on_05",
     &PlayerSettingEntity::noticeTvCount},
};

TEST_F(SettingSceneTest, EachSwitchFlipsOnlyThroughItsPressableHalfAndIsStoredAtOnce) {
    SettingScene* scene = open(true, true, true, true);
    // Each round goes from on to off and back to on, so it leaves the screen as it found it.
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        engine::ui::Button* on = scene->getBtn(c.on);
        engine::ui::Button* off = scene->getBtn(c.off);
        ASSERT_NE(on, nullptr);
        ASSERT_NE(off, nullptr);
        // On: the ON half shows the state (dimmed, untouchable), OFF can be pressed.
        EXPECT_TRUE(dimmed(on));
        EXPECT_FALSE(dimmed(off));
        // The label's colour follows the state too: cream while the ON half shows the state, white
        // while it can be pressed.
        EXPECT_EQ(on->getChildByName(c.onLabel)->getColor(), engine::Color3B(255, 250, 216));

        pressAndWait(on); // dimmed: nothing happens
        // Checked in memory and in the database, since a dimmed half that still reacted could
        // change either.
        EXPECT_TRUE(game->getPlayerSettingInfo().*c.field);
        EXPECT_TRUE(stored().*c.field);

        pressAndWait(off);
        EXPECT_FALSE(game->getPlayerSettingInfo().*c.field);
        EXPECT_FALSE(stored().*c.field); // written at the press, not on leaving
        EXPECT_FALSE(dimmed(on));
        EXPECT_TRUE(dimmed(off));
        EXPECT_EQ(on->getChildByName(c.onLabel)->getColor(), engine::Color3B(255, 255, 255));

        pressAndWait(on);
        EXPECT_TRUE(stored().*c.field);
        EXPECT_TRUE(dimmed(on));
    }
}

TEST_F(SettingSceneTest, SwitchesPressedBeforeARestartAreShownSoAfterIt) {
    SettingScene* scene = open(true, true, true, true);
    pressAndWait(scene->getBtn(SettingScene::kBgmOff));
    pressAndWait(scene->getBtn(SettingScene::kNoticeTvOff));

    // The app is killed and started again: a fresh game state reads the database.
    runScene(engine::Scene::create());
    // The empty scene takes over first, so the settings screen is no longer running when the
    // singletons it works with are destroyed.
    step(2);
    GameData::destroyInstance();
    SoundManager::destroyInstance();
    // The old pointer is dead after destroyInstance, so the fixture's game has to be set again
    // before anything uses it. From here on the values can only come from the database.
    game = GameData::getInstance();
    game->setReady(true);
    game->init();
    // The two switches that were pressed come back off and the two untouched ones on, so the
    // settings are neither lost nor mixed up.
    EXPECT_FALSE(game->getPlayerSettingInfo().bgm);
    EXPECT_TRUE(game->getPlayerSettingInfo().se);
    EXPECT_TRUE(game->getPlayerSettingInfo().noticeTalkCout);
    EXPECT_FALSE(game->getPlayerSettingInfo().noticeTvCount);

    SettingScene* again = SettingScene::create();
    runScene(again);
    step(2);
    EXPECT_FALSE(dimmed(again->getBtn(SettingScene::kBgmOn)));
    EXPECT_TRUE(dimmed(again->getBtn(SettingScene::kBgmOff)));
    EXPECT_TRUE(dimmed(again->getBtn(SettingScene::kNoticeTvOff)));
}

TEST_F(SettingSceneTest, MusicTurnedOnRestoresItsVolumeAndRestartsTheRoomMusic) {
    SettingScene* scene = open(false, true, true, true);
    // Drops what was played while the screen opened, so the calls below come from the press. Only
    // the last one is compared, as more than one is allowed.
    audio->clear();
    pressAndWait(scene->getBtn(SettingScene::kBgmOn));
    auto played = audio->calls(AudioCall::kPlayMusic);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back().path, "bgm_main.mp3");
    EXPECT_TRUE(played.back().loop);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(),
                    game->setting.volume_bgm);
    EXPECT_TRUE(dimmed(scene->getBtn(SettingScene::kBgmOn)));

    // Off again: silent at once, and nothing new is started.
    audio->clear();
    pressAndWait(scene->getBtn(SettingScene::kBgmOff));
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audio->calls(AudioCall::kPlayMusic).empty());
}

TEST_F(SettingSceneTest, EffectsTurnedOffAreSilentAtOnceAndBackAtTheSettingsVolume) {
    SettingScene* scene = open(true, true, true, true);
    pressAndWait(scene->getBtn(SettingScene::kSeOff));
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getVolumeSE(), 0.0f);
    // Cleared after the press, so that only the playSE below is judged. With effects off it must
    // not even reach the audio backend, which is stricter than playing at volume zero.
    audio->clear();
    SoundManager::getInstance()->playSE("se_tap.mp3");
    EXPECT_TRUE(audio->calls(AudioCall::kPlayEffect).empty());

    pressAndWait(scene->getBtn(SettingScene::kSeOn));
    EXPECT_FLOAT_EQ(SoundManager::getInstance()->getVolumeSE(), game->setting.volume_se);
}

TEST_F(SettingSceneTest, PolicyLicenceAndPromotionOpenTheirPages) {
    // The pages come from the word table: 24 for the policy, 23 for the licence and 26 for the
    // promotion. Giving each its own text lets the list below reveal a mix-up, and it follows the
    // order of the presses, not of the words.
    importWords({{23, "http://127.0.0.1/license"},
                 {24, "http://127.0.0.1/policy"},
                 {26, "http://127.0.0.1/wall/"}});
    game->setting.enable_wall = true;
    // The wall could not be built: the promotion button opens its page instead.
    SettingScene::setWallMaker([](int) -> engine::Node* { return nullptr; });
    SettingScene* scene = open(true, true, true, true);
    ASSERT_TRUE(scene->getBtn(SettingScene::kBrisvane)->isVisible());
    pressAndWait(scene->getBtn(SettingScene::kPolicy));
    pressAndWait(scene->getBtn(SettingScene::kLicense));
    pressAndWait(scene->getBtn(SettingScene::kBrisvane));
    EXPECT_EQ(pages,
              (std::vector<std::string>{"http://127.0.0.1/policy", "http://127.0.0.1/license",
                                        "http://127.0.0.1/wall/"}));
}

TEST_F(SettingSceneTest, TheWallIsMadeAndShownOnlyWhenTheSettingAllowsIt) {
    int made = 0;
    SettingScene::setWallMaker([&made](int category) -> engine::Node* {
        // The scene passes the category to the maker; the counter next to it shows how often a
        // wall is built.
        EXPECT_EQ(category, 0);
        ++made;
        engine::Node* wall = engine::Node::create();
        // Starts hidden, so that it can only be visible later because the button showed it.
        wall->setVisible(false);
        return wall;
    });
    game->setting.enable_wall = false;
    SettingScene* off = open(true, true, true, true);
    // With the setting off three things must hold: the button is hidden, no wall hangs in the
    // scene, and the maker was never called.
    EXPECT_FALSE(off->getBtn(SettingScene::kBrisvane)->isVisible());
    EXPECT_EQ(off->getChildByName(SettingScene::kWallName), nullptr);
    EXPECT_EQ(made, 0);

    game->setting.enable_wall = true;
    SettingScene* on = open(true, true, true, true);
    // The maker gives its node no name, so finding it by kWallName shows that the scene named it
    // and added it as its own child.
    engine::Node* wall = on->getChildByName(SettingScene::kWallName);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(made, 1);
    pressAndWait(on->getBtn(SettingScene::kBrisvane));
    EXPECT_TRUE(wall->isVisible());
    // With a wall at hand the button shows it and opens no page in the browser.
    EXPECT_TRUE(pages.empty());
}

struct BackCase {
    int stageId;
    int tutorialPhase;
    SceneVane::kSceneType expected;
};

TEST_F(SettingSceneTest, TheHouseWallIsTheSettingsCrossPromotion) {
    game->setting.enable_wall = true;
    SettingScene* scene = open(true, true, true, true);
    // No maker is set in this test, so this is the wall the scene gets by default. Opening the
    // screen must neither show it nor request its page.
    auto* wall = dynamic_cast<Brisvane::HouseWall*>(scene->getChildByName(SettingScene::kWallName));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getCategory(), Brisvane::HouseWall::kGirl);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(wall->isPageRequested());
}

TEST_F(SettingSceneTest, BackLeadsToTheTutorialRoomOnlyWhileTheTutorialRuns) {
    // Stage 2 appears with both outcomes, so there the phase decides: 0 and 3 lead back to the
    // tutorial room, 5 to the main room.
    const BackCase cases[] = {
        {2, 0, SceneVane::kTutorialRoom},
        {2, 3, SceneVane::kTutorialRoom},
        {2, 5, SceneVane::kMain},
        {3, 5, SceneVane::kMain},
    };
    for (const BackCase& c : cases) {
        // Packs both inputs into one number for the failure message: stage 2 in phase 3 reads as
        // 23.
        SCOPED_TRACE(c.stageId * 10 + c.tutorialPhase);
        game->player.stageId = c.stageId;
        game->player.tutorialPhase = c.tutorialPhase;
        SettingScene* scene = open(true, true, true, true);
        // Forgets scenes built so far, so the size of 1 below counts only what the two presses
        // caused.
        built.clear();
        pressAndWait(scene->getBtn(SettingScene::kBack));
        pressAndWait(scene->getBtn(SettingScene::kBack)); // a second press while moving
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0], c.expected);
    }
}

TEST_F(SettingSceneTest, AnUndecodableBannerKeepsItsPictureAndStillOpensItsPage) {
    // The fixture's banners are not pictures ("aaaa", "bbbb").
    SettingScene* scene = open(true, true, true, true);
    auto* banner = dynamic_cast<engine::ui::Button*>(
        scene->getBaseNode()->getChildByTag(SettingScene::kCsbTag)->findNode("//btn_banner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getNormalTextureName(), "setting_banner_default.png");
    // The scene may pick either of the two banners, so both addresses are accepted and the chosen
    // one is kept for the press at the end.
    const std::string url = scene->getBannerUrl();
    EXPECT_TRUE(url == "http://127.0.0.1/a" || url == "http://127.0.0.1/b");

    // A touch that slides off the banner before it lifts opens nothing.
    const engine::Vec2 mid = banner->convertToWorldSpace(
        engine::Vec2(banner->getContentSize().width / 2, banner->getContentSize().height / 2));
    // The same id, 7, ties the three calls together as one finger. It is lifted 400 units away
    // from where it went down, outside the button.
    touchDown(7, mid);
    touchMove(7, mid + engine::Vec2(0, 400));
    touchUp(7, mid + engine::Vec2(0, 400));
    step(2);
    EXPECT_TRUE(pages.empty());

    // The same banner pressed properly opens its page exactly once, so the abandoned touch has
    // left nothing behind that blocks or doubles it.
    press(banner);
    EXPECT_EQ(pages, std::vector<std::string>{url});
}

TEST_F(SettingSceneTest, ABase64BannerBecomesTheBannersPicture) {
    const std::string png = engine::FileUtils::getInstance()->getStringFromFile(
        engine::FileUtils::getInstance()->fullPathForFilename("setting_banner_default.png"));
    ASSERT_FALSE(png.empty());
    std::string document = game_fixture::settingsDocument(tuning);
    const std::string encoded = engine::Base64::encode(png);
    // Both placeholders are replaced because either banner may be shown. Each must occur in the
    // document: if find fails, replace throws on the invalid position.
    for (const char* fake : {"aaaa", "bbbb"})
        document.replace(document.find(fake), 4, encoded);
    // Imported before the screen opens, since the banner's picture is set up with the scene.
    master_fixture::importDocument(kMasterType::setting, document,
                                   PlayerDAO::getInstance()->getDBPath());
    SettingScene* scene = open(true, true, true, true);
    auto* banner = dynamic_cast<engine::ui::Button*>(
        scene->getBaseNode()->getChildByTag(SettingScene::kCsbTag)->findNode("//btn_banner"));
    ASSERT_NE(banner, nullptr);
    // The encoded bytes are those of the default picture, so the two would look the same. The
    // texture name is what tells the decoded banner from the default one.
    EXPECT_EQ(banner->getNormalTextureName(), SettingScene::kBannerFrame);
}

} // namespace
