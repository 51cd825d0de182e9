// A fixture room with its widgets drawn headless at 540 x 960, the way a player sees it:
// the room, the status bar with a gauge part full, the chara in its dust box saying a
// word, listeners on the floor (one in flight), and the footer with the talks left. The
// picture is saved when MORAVI_RENDER_SHOTS names a folder ("room_widgets.png").
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Room/RoomFooter.h"
#include "Element/Room/RoomSpeech.h"

#include "RoomFixture.h"
#include "ScreenshotFixture.h"
#include "TalkFixture.h"

#include <engine/GLView.h>
#include <engine/Label.h>
#include <engine/LayoutLoader.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Sprite.h>

#include <cstdlib>
#include <memory>

namespace {

using room_fixture::RoomFixture;

class RoomScreenshotTest : public screenshot_fixture::ScreenshotFixture<RoomFixture> {};

bool near(const engine::Color4B& c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

TEST_F(RoomScreenshotTest, TheRoomsWidgetsReadAsAGame) {
    const engine::Rect area = base->getRect();
    master_fixture::importDocument(
        kMasterType::story,
        master_fixture::document({master_fixture::table(
            "story", talk_fixture::storyColumns(),
            {talk_fixture::story(3, "N", 1, 3, {{"title", talk_fixture::text("ゴロ寝のハル")}})})}),
        PlayerDAO::getInstance()->getDBPath());
    PlayerEntity player = game->player;
    player.totalCarePoint = 12480;
    player.stageId = 3;
    game->setPlayerInfo(player);

    engine::Node* bg = engine::LayoutLoader::createNode("csb/zuno_UI/res/room_bg.csb");
    ASSERT_NE(bg, nullptr);
    dynamic_cast<engine::Sprite*>(bg->getChildByName("bg_room"))
        ->setTexture("csb/material/bg_room/" + std::string("bg_room_01.jpg"));
    bg->setAnchorPoint(engine::Vec2(0, 1));
    bg->setPosition(0, area.getMaxY());
    base->addChild(bg, 1);

    RoomBarHelp* bar = RoomBarHelp::create();
    bar->setAnchorPoint(engine::Vec2(0, 1));
    bar->setPosition(0, area.getMaxY());
    base->addChild(bar, 15 + 1804);
    bar->initView(62);
    bar->updateRank(128);

    RoomFooter* footer = RoomFooter::create();
    base->addChild(footer, 13 + 1804);
    footer->setTalkCount(3);
    footer->setCountDown(598);

    RoomDustBox* dust = RoomDustBox::create("csb/zuno_UI/res/chara/" + game->chara.image_sd);
    ASSERT_NE(dust, nullptr);
    dust->setAnchorPoint(engine::Vec2(0, 1));
    dust->setPosition(dustBoxPosition());
    base->addChild(dust, 2);
    RoomSpeech* speech = RoomSpeech::create();
    speech->setPosition(dust->getPositionX(), dust->getPositionY() - dust->getContentSize().height);
    base->addChild(speech, 4 + 1804);
    dust->setSpeechNode(speech->getCsb());
    dust->setSpeechTextNode(speech->getSpeechTextNode());

    // Where the room may put them: outside the dust box's area and the TV button's corner.
    const engine::Vec2 floor[] = {{160, 700}, {240, 880}, {790, 640},
                                  {640, 420}, {880, 860}, {520, 470}};
    int id = 1;
    for (const auto& p : floor) {
        placeItem(p, id * 4 % 27 + 1, 1001 + id);
        ++id;
    }
    Item* thrown = placeItem(engine::Vec2(750, 760), 19, 1099);
    advance(1.0);
    swipe(fingerOn(thrown), fingerOn(thrown) + engine::Vec2(0, 90), 3);
    speech->showWord("いらっしゃい！\nゆっくりしていってね");
    advance(0.25); // the listener is in the air, the balloon has scaled in

    out->renderFrame(director());
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out->saveToFile(std::string(dir) + "/room_widgets.png"));
    }

    EXPECT_EQ(bar->getGradeName()->getString(), "ゴロ寝のハル");
    // The gauge is coral where it is filled and pale beyond.
    const float gaugeY = area.getMaxY() - 240 + 118;
    EXPECT_TRUE(near(at({60 + 27 + 644 * 0.55f, gaugeY}), 255, 138, 128, 60));
    EXPECT_FALSE(near(at({60 + 27 + 644 * 0.8f, gaugeY}), 255, 138, 128, 30));
    // The dust box's coral basket under the chara, the footer's coral talk button.
    EXPECT_TRUE(near(at({480 - 80, dustBoxPosition().y - 520 + 60}), 255, 138, 128, 50));
    EXPECT_TRUE(near(at({170, 80}), 255, 138, 128, 40));
    // The balloon's white over the room's wall, left of the chara's head.
    EXPECT_TRUE(near(at({480 - 245, dust->getPositionY() - 520 + 470}), 255, 255, 255, 12));
}

} // namespace
