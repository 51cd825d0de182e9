// The album's cells and popups drawn headless at 540 x 960, the way a player sees them: a
// sheet of every cell kind, locked and open, then each popup over a room. The pictures
// are saved when MORAVI_RENDER_SHOTS names a folder ("album_cells.png",
// "album_popup_chara.png", "album_popup_item.png", "album_popup_talk.png",
// "album_popup_mahoto.png").
#include "Element/Album/AlbumBtnChara.h"
#include "Element/Album/AlbumBtnItem.h"
#include "Element/Album/AlbumBtnStory.h"
#include "Element/Album/AlbumPopupChara.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Album/AlbumPopupMahoto.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Room/RoomDustBox.h"

#include "RoomFixture.h"

#include <engine/GLView.h>
#include <engine/Layout.h>
#include <engine/LayoutLoader.h>
#include <engine/OffscreenRenderer.h>
#include <engine/ParticleSystem.h>
#include <engine/Sprite.h>

#include <cstdlib>
#include <memory>

namespace {

using room_fixture::RoomFixture;

class AlbumScreenshotTest : public RoomFixture {
protected:
    engine::Size windowSize() const override { return engine::Size(540, 960); }
    void SetUp() override {
        // First, so the texts are measured with the real fonts.
        out = std::make_unique<engine::OffscreenRenderer>(540, 960);
        RoomFixture::SetUp();
    }
    engine::Color4B at(const engine::Vec2& design) const {
        const engine::Vec2 w = director()->getOpenGLView()->designToWindow(design);
        return out->readPixel(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    void shoot(const char* name) {
        out->renderFrame(director());
        if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
            EXPECT_TRUE(out->saveToFile(std::string(dir) + "/" + name));
        }
    }
    /// The room behind a popup: its background and a listener on the floor.
    void room() {
        engine::Node* bg = engine::LayoutLoader::createNode("csb/zuno_UI/res/room_bg.csb");
        ASSERT_NE(bg, nullptr);
        dynamic_cast<engine::Sprite*>(bg->getChildByName("bg_room"))
            ->setTexture("csb/material/bg_room/bg_room_02.jpg");
        bg->setAnchorPoint(engine::Vec2(0, 1));
        bg->setPosition(0, base->getRect().getMaxY());
        base->addChild(bg, 1);
        placeItem(engine::Vec2(200, 560), 7, 1001);
    }
    /// Puts a popup as its owners do: anchored at its centre on the base's centre, above
    /// the listeners (whose z-orders run up to the window's height).
    void centre(engine::Node* popup, int z = 18 + 1804) {
        popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        popup->setPosition(base->getRect().getMidX(), base->getRect().getMidY());
        base->addChild(popup, z);
    }
    static AlbumCharaDTO chara(int id, bool opened) {
        AlbumCharaDTO dto;
        dto.index = id - 1;
        dto.isOpened = opened;
        dto.charaId = id;
        dto.folder_name = engine::stringFormat("chara%02d", id);
        dto.plist_name = dto.folder_name + ".plist";
        dto.image_sd = dto.folder_name + "/sd_" + dto.folder_name + ".csb";
        dto.image_off = engine::stringFormat("chara_lock_%02d.png", id);
        dto.title = opened ? "ゴロ寝のハル" : "";
        dto.description = "ソファから動かない。\nでも呼ぶと返事だけはする。";
        dto.elapsedTime = 3 * 86400 + 4 * 3600 + 5 * 60;
        dto.talkCount = 42;
        dto.fanCount = 12480;
        return dto;
    }
    static AlbumItemDTO item(int id, bool opened, const std::string& rarity = "N") {
        AlbumItemDTO dto;
        dto.index = id - 1;
        dto.isOpened = opened;
        dto.itemId = id;
        dto.rarity = rarity;
        dto.baseCarePoint = 1234;
        dto.image = "people.csb";
        dto.thumbnail = engine::stringFormat("listener_%03d_s.png", id);
        dto.name = "ふわりん";
        dto.description = "窓から入ってくる風といっしょに\nやってくる。";
        dto.honor = opened ? "あつめ上手" : "";
        return dto;
    }
    static AlbumTalkDTO talk(int id, bool opened) {
        AlbumTalkDTO dto;
        dto.index = id - 1;
        dto.isOpened = opened;
        dto.talkId = id;
        dto.type = "N";
        dto.title = "今日のごはん";
        dto.description = "晩ごはんのメニューで、\nハルはなやんでいる。";
        dto.earnedCount = 15;
        dto.thumbnail = engine::stringFormat("bg_talk_%02d.jpg", id);
        dto.honor = opened ? "おしゃべり" : "";
        return dto;
    }
    std::unique_ptr<engine::OffscreenRenderer> out;
};

bool near(const engine::Color4B& c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

int brightness(const engine::Color4B& c) {
    return c.r + c.g + c.b;
}

TEST_F(AlbumScreenshotTest, EveryCellKindOpenAndLocked) {
    auto* sheet = engine::ui::Layout::create();
    sheet->setContentSize(base->getRect().size);
    sheet->setBackGroundColorType(engine::ui::Layout::kBackGroundColorType::kSolid);
    sheet->setBackGroundColor(engine::Color3B(255, 244, 230));
    base->addChild(sheet);
    const float top = base->getRect().getMaxY();

    // Row 1: charas (open, locked, open), row 2: talks (open, locked), row 3: listeners.
    AlbumBtnChara* charaCells[3];
    for (int i = 0; i < 3; ++i) {
        charaCells[i] = AlbumBtnChara::create();
        charaCells[i]->setDto(chara(i + 1, i != 1));
        charaCells[i]->setPosition(20 + i * 310, top - 420);
        sheet->addChild(charaCells[i]);
    }
    AlbumBtnItem* talkCells[2];
    for (int i = 0; i < 2; ++i) {
        talkCells[i] = AlbumBtnItem::create();
        talkCells[i]->setDto(talk(i + 1, i == 0));
        talkCells[i]->setPosition(30 + i * 460, top - 780);
        sheet->addChild(talkCells[i]);
    }
    AlbumBtnStory* itemCells[3];
    for (int i = 0; i < 3; ++i) {
        itemCells[i] = AlbumBtnStory::create();
        itemCells[i]->setDto(item(i * 6 + 3, i != 1));
        itemCells[i]->setPosition(20 + i * 310, top - 1140);
        sheet->addChild(itemCells[i]);
    }
    advance(0.5);
    shoot("album_cells.png");

    auto middleOf = [](engine::Node* cell, float fy = 0.55f, float fx = 0.5f) {
        const engine::Size s = cell->getContentSize();
        return cell->convertToWorldSpace(engine::Vec2(s.width * fx, s.height * fy));
    };
    // The locked talk shows the grey lock, the open one its thumbnail (a coral curtain of
    // the first talk's room).
    const engine::Color4B lock = at(middleOf(talkCells[1]));
    EXPECT_LT(std::abs(lock.r - lock.b), 30);
    EXPECT_TRUE(near(at(middleOf(talkCells[0], 0.75f, 0.345f)), 255, 138, 128, 30));
    EXPECT_FALSE(near(at(middleOf(talkCells[1], 0.75f, 0.345f)), 255, 138, 128, 60));
    // The collected listener is drawn in its own colours, the uncollected one darkened.
    EXPECT_GT(brightness(at(middleOf(itemCells[0], 0.6f))),
              brightness(at(middleOf(itemCells[1], 0.6f))) + 120);
}

TEST_F(AlbumScreenshotTest, AChara) {
    room();
    AlbumPopupChara* popup = AlbumPopupChara::create();
    ASSERT_NE(popup, nullptr);
    popup->setDto(chara(3, true));
    centre(popup);
    popup->show(nullptr);
    advance(1.0);
    shoot("album_popup_chara.png");
    // The chara stands in its dust box, drawn: its sprite has faded in.
    ASSERT_NE(popup->getChara(), nullptr);
    EXPECT_TRUE(popup->getChara()->getImage()->isVisible());
    EXPECT_EQ(popup->getChara()->getImage()->getOpacity(), 255);
    // The popup's white body over the dimmed room.
    EXPECT_TRUE(near(at({480, base->getRect().getMidY() - 200}), 255, 255, 255, 30));
    EXPECT_LT(brightness(at({20, 40})), 3 * 180);
}

TEST_F(AlbumScreenshotTest, ANewListener) {
    room();
    AlbumPopupItem* popup = AlbumPopupItem::create();
    ASSERT_NE(popup, nullptr);
    popup->setDto(item(20, true, "R"));
    popup->setBalloonVisible(true);
    centre(popup);
    popup->showNew(nullptr);
    advance(3.0);
    shoot("album_popup_item.png");
    EXPECT_TRUE(popup->getPopupBase()->getChildByName("listener_rare")->isVisible());
    EXPECT_TRUE(near(at({480, base->getRect().getMidY() - 200}), 255, 255, 255, 30));
}

TEST_F(AlbumScreenshotTest, ATalkResult) {
    room();
    AlbumPopupTalk* popup = AlbumPopupTalk::create();
    ASSERT_NE(popup, nullptr);
    TalkEntity row;
    row.talkId = 4;
    row.title = "雨の日のすごしかた";
    row.description = "窓の外は雨。\nハルは毛布にくるまっている。";
    row.thumbnail = "bg_talk_04.jpg";
    row.earnedCount = 1500;
    row.type = "R";
    popup->setData(row);
    popup->setNewState(true);
    popup->setRareState(true);
    centre(popup);
    popup->show();
    advance(2.9); // the points have floated up, the stars still fly
    shoot("album_popup_talk.png");
    EXPECT_TRUE(popup->getParticleStar()->isVisible());
}

TEST_F(AlbumScreenshotTest, AStoryResult) {
    room();
    AlbumPopupMahoto* popup = AlbumPopupMahoto::create();
    ASSERT_NE(popup, nullptr);
    StoryEntity story;
    story.storyId = 4;
    story.title = "ねむたいハル";
    story.description = "お昼寝が大好き。\nでも夜もよく寝る。";
    popup->setData(story, 2 * 86400 + 3600, 4800, 17);
    centre(popup);
    popup->show();
    advance(1.0);
    shoot("album_popup_mahoto.png");
    EXPECT_TRUE(near(at({480, base->getRect().getMidY() - 200}), 255, 255, 255, 30));
}

} // namespace
