// The settings screen, a tutorial popup over the room and the prologue drawn headless at
// 540 x 960, as a player sees them. The pictures are saved when MORAVI_RENDER_SHOTS names
// a folder ("settings.png", "tutorial_popup.png", "prologue.png").
#include "Element/Tutorial/PopupTutorial.h"
#include "Scene/PrologueScene.h"
#include "Scene/SettingScene.h"

#include "SceneFixture.h"

#include <engine/Base64.h>
#include <engine/Button.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/LayoutLoader.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Sprite.h>

#include <cstdlib>
#include <memory>

namespace {

using scene_fixture::SceneFixture;

class ScenesScreenshotTest : public SceneFixture {
protected:
    engine::Size windowSize() const override { return engine::Size(540, 960); }
    void SetUp() override {
        out = std::make_unique<engine::OffscreenRenderer>(540, 960);
        SceneFixture::SetUp();
        stubScenesExcept({});
    }
    engine::Color4B at(const engine::Vec2& design) const {
        const engine::Vec2 w = director()->getOpenGLView()->designToWindow(design);
        return out->readPixel(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    void shoot(const char* name) {
        out->renderFrame(director());
        if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS"))
            EXPECT_TRUE(out->saveToFile(std::string(dir) + "/" + name));
    }
    std::unique_ptr<engine::OffscreenRenderer> out;
};

bool near(const engine::Color4B& c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

TEST_F(ScenesScreenshotTest, TheSettingsScreenShowsEachSwitchsState) {
    // An event banner: a coral picture of the banner's size, in Base64 as the content has it.
    const std::string png = engine::FileUtils::getInstance()->getStringFromFile(
        engine::FileUtils::getInstance()->fullPathForFilename("btn_pill_coral.png"));
    ASSERT_FALSE(png.empty());
    std::string document = game_fixture::settingsDocument(tuning);
    for (const char* fake : {"aaaa", "bbbb"})
        document.replace(document.find(fake), 4, engine::Base64::encode(png));
    master_fixture::importDocument(kMasterType::setting, document,
                                   PlayerDAO::getInstance()->getDBPath());
    PlayerSettingEntity s = game->getPlayerSettingInfo();
    s.bgm = true;
    s.se = false;
    s.noticeTalkCout = true;
    s.noticeTvCount = false;
    game->setPlayerSettingInfo(s);
    SettingScene* scene = SettingScene::create();
    runScene(scene);
    advance(0.5);
    scene->textureCacheClear(); // as when the screen has come in through its fade
    shoot("settings.png");

    auto centre = [](engine::Node* n) {
        return n->convertToWorldSpace(
            engine::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2 - 6));
    };
    // The half that shows the state is coral; the other one a soft grey.
    EXPECT_TRUE(near(at(centre(scene->getBtn(SettingScene::kBgmOn)) + engine::Vec2(-50, 0)), 255,
                     138, 128));
    EXPECT_TRUE(near(at(centre(scene->getBtn(SettingScene::kBgmOff)) + engine::Vec2(-50, 0)), 154,
                     154, 176));
    EXPECT_TRUE(near(at(centre(scene->getBtn(SettingScene::kSeOff)) + engine::Vec2(-50, 0)), 255,
                     138, 128));
    // The banner's own picture, where the default one was.
    engine::Node* bannerButton =
        scene->getBaseNode()->getChildByTag(SettingScene::kCsbTag)->findNode("//btn_banner");
    EXPECT_TRUE(near(at(centre(bannerButton)), 255, 138, 128, 50));
    // The coral header band at the top.
    EXPECT_TRUE(near(at({480, scene->getBaseNode()->getRect().getMaxY() - 30}), 255, 138, 128));
}

TEST_F(ScenesScreenshotTest, ATutorialPopupReadsOverTheRoom) {
    engine::Node* bg = engine::LayoutLoader::createNode("csb/zuno_UI/res/room_bg.csb");
    ASSERT_NE(bg, nullptr);
    dynamic_cast<engine::Sprite*>(bg->getChildByName("bg_room"))
        ->setTexture("csb/material/bg_room/bg_room_01.jpg");
    bg->setAnchorPoint(engine::Vec2(0, 1));
    bg->setPosition(0, base->getRect().getMaxY());
    base->addChild(bg, 1);
    PopupTutorial* popup = PopupTutorial::create();
    base->addChild(popup, 100);
    popup->setText("おや、部屋にリスナーが集まってきたよ。\\nハルのおしゃべりを聞きにきた、\\n"
                   "ちいさな生きものたちなんだ。");
    popup->show(nullptr, nullptr);
    advance(1.2);
    shoot("tutorial_popup.png");
    // White box with navy text, over the dimmed room.
    EXPECT_TRUE(near(at({480, 236 - 100}), 255, 255, 255, 30));
}

TEST_F(ScenesScreenshotTest, ThePrologueShowsTheChara) {
    PrologueScene* scene = PrologueScene::create();
    runScene(scene);
    advance(8.0);
    shoot("prologue.png");
    EXPECT_TRUE(built.empty());
}

} // namespace
