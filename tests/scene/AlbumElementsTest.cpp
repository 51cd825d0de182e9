// The album's cells and popups: what each shows for its entry (locked and open), the care
// point texts, the first chara's page, the listener texture, the talk card's star burst,
// the buttons and callbacks, and the modal new-listener popup.
#include "Element/Album/AlbumBtnChara.h"
#include "Element/Album/AlbumBtnItem.h"
#include "Element/Album/AlbumBtnStory.h"
#include "Element/Album/AlbumPopupChara.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Album/AlbumPopupMahoto.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/RoomDustBox.h"

#include "RoomFixture.h"

#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/ParticleSystem.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>

#include <algorithm>
#include <functional>

namespace {

using room_fixture::RoomFixture;

// Builds the album's cells and popups on the room fixture, fills them from hand-made entries and
// reads the results back from the nodes of their layouts. The helpers at the top make entries
// whose index, id and texts differ, so that a mixed-up field shows as a wrong value. A cell takes
// its entry through setDto and is stepped before it is read. A popup is placed on the base,
// filled, shown and then driven by taps, with simulated time advanced past animations and the
// button gate. Shared state such as play counts, player data, logged messages and played sounds
// comes from the fixture.
class AlbumElementsTest : public RoomFixture {
protected:
    // The index is the id plus 10, so a test can tell which of the two was used. The elapsed time
    // is 259200 + 14400 + 300 = 273900 seconds, which the page shows as 3日4時間5分. The plist and
    // layout names are derived from the folder name here, once; changing the folder afterwards
    // leaves them as they were.
    static AlbumCharaDTO chara(int id, bool opened) {
        AlbumCharaDTO dto;
        dto.index = id + 10;
        dto.isOpened = opened;
        dto.charaId = id;
        dto.folder_name = engine::stringFormat("chara%02d", id);
        dto.plist_name = dto.folder_name + ".plist";
        dto.image_sd = dto.folder_name + "/sd_" + dto.folder_name + ".csb";
        dto.image_off = engine::stringFormat("chara_lock_%02d.png", id);
        dto.title = "ゴロ寝のハル";
        dto.description = "ソファから動かない。";
        dto.elapsedTime = 3 * 86400 + 4 * 3600 + 5 * 60;
        dto.talkCount = 42;
        dto.fanCount = 1234567;
        return dto;
    }
    // The index is the id plus 20. The thumbnail takes the id in three digits, so item 9 points to
    // listener_009_s.png.
    static AlbumItemDTO item(int id, bool opened, const std::string& rarity = "N",
                             int64_t carePoint = 1234) {
        AlbumItemDTO dto;
        dto.index = id + 20;
        dto.isOpened = opened;
        dto.itemId = id;
        dto.rarity = rarity;
        dto.baseCarePoint = carePoint;
        dto.image = "people.csb";
        dto.thumbnail = engine::stringFormat("listener_%03d_s.png", id);
        dto.name = "ふわりん";
        dto.description = "風といっしょにやってくる。";
        dto.honor = "あつめ上手";
        return dto;
    }
    // The index is the id plus 30. The thumbnail is the same for any id, and the entry's own honor
    // text is what the album page shows.
    static AlbumTalkDTO talk(int id, bool opened) {
        AlbumTalkDTO dto;
        dto.index = id + 30;
        dto.isOpened = opened;
        dto.talkId = id;
        dto.type = "N";
        dto.title = "今日のごはん";
        dto.description = "晩ごはんのメニュー。";
        dto.earnedCount = 1234;
        dto.thumbnail = "bg_talk_03.jpg";
        dto.honor = "おしゃべり";
        return dto;
    }
    // The row handed to the talk result card, as opposed to the album entry built above. Its
    // title, thumbnail and points differ from that entry's, so the two ways of filling the card
    // cannot be confused.
    static TalkEntity talkRow(int id, const std::string& type = "N") {
        TalkEntity row;
        row.talkId = id;
        row.title = "雨の日";
        row.description = "窓の外は雨。";
        row.thumbnail = "bg_talk_04.jpg";
        row.earnedCount = 1500;
        row.type = type;
        return row;
    }
    /// A popup as its owners put it: centred on the base, above the room.
    template <typename T> T* place(T* popup) {
        EXPECT_NE(popup, nullptr);
        popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        popup->setPosition(base->getRect().getMidX(), base->getRect().getMidY());
        base->addChild(popup, 18 + 1804);
        return popup;
    }
    // A missing node or one that is not a label gives a text no test expects, so the comparison
    // fails with a readable message instead of crashing on null. An existing but blank label gives
    // an empty string, which is a different result.
    static std::string textOf(engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        return label ? label->getString() : "<no label>";
    }
    // Gives an empty path when the node is missing, is not a sprite or has no texture; a
    // comparison with a real file name then fails.
    static std::string texturePath(engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    // The length is compared first because the sizes are unsigned: with a shorter s the
    // subtraction would wrap round to a huge position and compare would throw.
    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }
    // The point is taken in the node's own space, measured from its lower left corner, so the
    // anchor point does not matter.
    engine::Vec2 centreOf(engine::Node* n) {
        const engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    /// Taps a button and waits out the button gate.
    void press(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        tap(centreOf(button));
        advance(0.6);
    }
    int effectCount(const std::string& name) const {
        // Kept in a variable so that begin and end belong to the same list.
        const auto all = effects();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }
};

// --- cells -------------------------------------------------------------------------------

TEST_F(AlbumElementsTest, ACharaCellShowsTheFormWhenReleasedAndItsLockOtherwise) {
    // One open and one locked cell stand side by side, so the test also shows that the two do not
    // disturb each other's state.
    AlbumBtnChara* open = AlbumBtnChara::create();
    AlbumBtnChara* locked = AlbumBtnChara::create();
    ASSERT_TRUE(open && locked);
    base->addChild(open);
    base->addChild(locked);
    open->setDto(chara(2, true));
    locked->setDto(chara(3, false));
    step();

    // The cell is its layout's size, the layout its only child.
    EXPECT_EQ(open->getContentSize(), open->getCsb()->getContentSize());
    EXPECT_EQ(open->getChildrenCount(), 1u);
    EXPECT_TRUE(open->isEnabled());
    // The index of the entry, 2 + 10, and not the chara's id.
    EXPECT_EQ(open->getIdx(), 12);
    EXPECT_FALSE(locked->isEnabled()); // the album ignores taps on it
    EXPECT_EQ(locked->getIdx(), 13);

    engine::Node* openPanel = open->getCsb()->findNode("//Panel");
    auto* sample = dynamic_cast<engine::Sprite*>(openPanel->getChildByName("chara_sample"));
    ASSERT_NE(sample, nullptr);
    // Compares pointers: the cell has to use the very frame the cache holds under this name.
    EXPECT_EQ(
        sample->getSpriteFrame(),
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("chara/chara02/chara_0.png"));
    EXPECT_EQ(textOf(open->getCsb()->findNode("//name")), "ゴロ寝のハル");
    EXPECT_EQ(playing(open->getCsb()), "on");
    EXPECT_TRUE(sample->isVisible());

    engine::Node* lockedPanel = locked->getCsb()->findNode("//Panel");
    engine::Node* off = lockedPanel->getChildByName("chara_off_sample");
    // Only the end of the path is checked, since what stands before it depends on where the
    // resources are.
    EXPECT_TRUE(endsWith(texturePath(off), "csb/material/chara_lock/chara_lock_03.png"));
    EXPECT_EQ(playing(locked->getCsb()), "off");
    EXPECT_TRUE(off->isVisible());
    // The open form's sprite exists in a locked cell too and is merely hidden, so a test on its
    // presence would not tell the two states apart.
    EXPECT_FALSE(lockedPanel->getChildByName("chara_sample")->isVisible());
}

TEST_F(AlbumElementsTest, ACharaCellOfBadContentIsLoggedAndStillShowsItsLockState) {
    struct Case {
        const char* what;
        bool opened;
        // Spoils one field of an otherwise good entry, so a failure can be traced to that field.
        std::function<void(AlbumCharaDTO&)> spoil;
        const char* logLine;
    };
    // In the first case only the folder is changed. The sheet's name was derived earlier, so the
    // path in the message mixes chara99 with chara02.plist. The message names the chara by its id,
    // 2, and not by its index, 12. The last case has no message to look for and checks only the
    // cell's state.
    const Case cases[] = {
        {"no sheet", true, [](AlbumCharaDTO& d) { d.folder_name = "chara99"; },
         "AlbumBtnChara: chara 2: no sprite sheet csb/zuno_UI/res/chara/chara99/chara02.plist"},
        {"no lock picture", false, [](AlbumCharaDTO& d) { d.image_off = "missing.png"; },
         "no picture \"csb/material/chara_lock/missing.png\""},
        {"no chara layout", true, [](AlbumCharaDTO& d) { d.image_sd = "chara99/none.csb"; }, ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message from an earlier one cannot satisfy the check.
        logs().clear();
        AlbumBtnChara* cell = AlbumBtnChara::create();
        ASSERT_NE(cell, nullptr);
        base->addChild(cell);
        AlbumCharaDTO dto = chara(2, c.opened);
        c.spoil(dto);
        cell->setDto(dto);
        step();
        if (*c.logLine) {
            EXPECT_TRUE(logs().contains(c.logLine)) << c.what;
        }
        // The lock state comes from the entry alone: an open cell plays its open animation even
        // when its picture is missing.
        EXPECT_EQ(playing(cell->getCsb()), c.opened ? "on" : "off") << c.what;
        EXPECT_EQ(cell->isEnabled(), c.opened) << c.what;
    }
}

TEST_F(AlbumElementsTest, ATalkCellShowsItsThumbnailAndLocksUntilPlayed) {
    struct Case {
        bool opened;
        const char* animation;
    };
    for (const Case& c : {Case{true, "on"}, Case{false, "off"}}) {
        // The class that shows talks is AlbumBtnItem, and the one that shows listeners is
        // AlbumBtnStory; the type given to setDto tells which is which.
        AlbumBtnItem* cell = AlbumBtnItem::create();
        ASSERT_NE(cell, nullptr);
        base->addChild(cell);
        cell->setDto(talk(4, c.opened));
        step();
        EXPECT_EQ(cell->isEnabled(), c.opened);
        EXPECT_EQ(cell->getIdx(), 34);
        // Title and thumbnail are filled in for a locked cell as well; the cover node, visible
        // only while locked, is what marks it.
        EXPECT_EQ(textOf(cell->getCsb()->findNode("//name")), "今日のごはん");
        EXPECT_TRUE(endsWith(texturePath(cell->getCsb()->findNode("//item_sample")),
                             "csb/material/bg_talk_thumb/bg_talk_03.jpg"));
        EXPECT_EQ(playing(cell->getCsb()), c.animation);
        EXPECT_EQ(cell->getCsb()->findNode("//item_off_sample")->isVisible(), !c.opened);
    }
}

TEST_F(AlbumElementsTest, AListenerCellTakesTheRoomsTextureOfItsItem) {
    // Two cells one after the other: each keeps its own listener's texture, although the
    // sheet's frames were taken again for the second.
    AlbumBtnStory* first = AlbumBtnStory::create();
    AlbumBtnStory* second = AlbumBtnStory::create();
    ASSERT_TRUE(first && second);
    base->addChild(first);
    base->addChild(second);
    // Both are filled before the step, and the first is read only after the second was built. A
    // cell that relied on shared frames would by then show listener 5 in place of 20.
    first->setDto(item(20, true));
    second->setDto(item(5, false));
    step();
    EXPECT_TRUE(first->isTouchEnabled());
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(second->isEnabled());
    EXPECT_EQ(first->getIdx(), 40);
    auto people = [](AlbumBtnStory* cell) { return cell->getCsb()->findNode("//people_sample"); };
    EXPECT_TRUE(endsWith(texturePath(people(first)), "csb/material/listener/listener_020_s.png"));
    EXPECT_TRUE(endsWith(texturePath(people(second)), "csb/material/listener/listener_005_s.png"));
    EXPECT_EQ(playing(first->getCsb()), "on");
    EXPECT_EQ(playing(second->getCsb()), "off");
    EXPECT_EQ(textOf(first->getCsb()->findNode("//name")), "ふわりん");
}

TEST_F(AlbumElementsTest, AListenerWithoutItsTextureIsLoggedAndTheCellStillBuilds) {
    AlbumBtnStory* cell = AlbumBtnStory::create();
    ASSERT_NE(cell, nullptr);
    base->addChild(cell);
    // Everything but the thumbnail is good, so the name and the animation checked below show that
    // building went on after the failed texture.
    AlbumItemDTO dto = item(7, true);
    dto.thumbnail = "no_such_listener.png";
    cell->setDto(dto);
    step();
    EXPECT_TRUE(logs().contains("no texture csb/material/listener/no_such_listener.png"));
    EXPECT_EQ(textOf(cell->getCsb()->findNode("//name")), "ふわりん");
    EXPECT_EQ(playing(cell->getCsb()), "on");
}

// --- the item popup ----------------------------------------------------------------------

struct CarePointCase {
    // Any rarity with an E in it gives a percentage, so ER counts as well as E; an empty rarity
    // gives plain points.
    const char* rarity;
    int64_t carePoint;
    const char* text;
};

// The zero keeps its plus sign, 999 is the largest value without a separator, and the last number
// does not fit in 32 bits, so a narrowing on the way to the text would show.
const CarePointCase kCarePointCases[] = {
    {"E", 1234, "+1,234%"}, // an event item pays a share of the fans
    {"N", 1234, "+1,234"},  {"R", 1234, "+1,234"}, {"ER", 1234, "+1,234%"}, // "contains E"
    {"", 0, "+0"},          {"N", 999, "+999"},    {"N", 1234567890123, "+1,234,567,890,123"},
};

TEST_F(AlbumElementsTest, TheCarePointTextOfAnEventItemIsAPercentage) {
    for (const auto& c : kCarePointCases) {
        EXPECT_EQ(AlbumPopupItem::carePointText(c.rarity, c.carePoint), c.text) << c.rarity;
    }
    AlbumPopupItem* popup = place(AlbumPopupItem::create());
    popup->setDto(item(3, true, "E", 1234));
    EXPECT_EQ(textOf(popup->getPopupBase()->getChildByName("description_02")), "+1,234%");
    // The same popup is filled again with a normal item, and the percent sign of the earlier text
    // must be gone.
    popup->setDto(item(3, true, "N", 1234));
    EXPECT_EQ(textOf(popup->getPopupBase()->getChildByName("description_02")), "+1,234");
}

TEST_F(AlbumElementsTest, TheItemPopupShowsTheEntryAndHowOftenItCame) {
    // Three additions for item 9 give the 3 read from description_03 below; the count comes from
    // the player's records, not from the entry.
    for (int i = 0; i < 3; ++i)
        PlayerItemDAO::getInstance()->add(9);
    struct Case {
        const char* rarity;
        bool rare;
    };
    // The mark depends on an R in the rarity, the percentage on an E, so ER is the case where both
    // hold.
    for (const Case& c : {Case{"R", true}, Case{"ER", true}, Case{"N", false}, Case{"E", false}}) {
        AlbumPopupItem* popup = place(AlbumPopupItem::create());
        popup->setDto(item(9, true, c.rarity));
        engine::Node* b = popup->getPopupBase();
        EXPECT_EQ(textOf(b->getChildByName("description_01")), "ふわりん");
        EXPECT_EQ(textOf(b->getChildByName("description_03")), "3");
        EXPECT_EQ(textOf(b->getChildByName("description_04")), "あつめ上手");
        EXPECT_EQ(textOf(b->getChildByName("description_05")), "風といっしょにやってくる。");
        EXPECT_TRUE(endsWith(texturePath(b->getChildByName("thumb")),
                             "csb/material/listener/listener_009_s.png"));
        EXPECT_EQ(b->getChildByName("listener_rare")->isVisible(), c.rare) << c.rarity;
        EXPECT_EQ(popup->getDto().itemId, 9);
        // The index is 9 + 20; the id is kept apart from it in the entry.
        EXPECT_EQ(popup->getIdx(), 29);
    }
}

TEST_F(AlbumElementsTest, TheNewListenerPopupIsModalAndReportsItsButtonsOnce) {
    // A widget behind the popup that would take any touch reaching it.
    auto* behind = engine::ui::Layout::create();
    behind->setContentSize(base->getRect().size);
    behind->setTouchEnabled(true);
    int reachedBehind = 0;
    behind->addClickEventListener([&](engine::Ref*) { ++reachedBehind; });
    base->addChild(behind, 1);

    AlbumPopupItem* popup = place(AlbumPopupItem::create());
    popup->setDto(item(2, true));
    std::vector<AlbumPopupBase::kBtn> pressed;
    popup->setCallback([&](AlbumPopupItem* p, AlbumPopupBase::kBtn btn) {
        // The callback is given the popup that was pressed, so an owner with several of them can
        // tell which one reported.
        EXPECT_EQ(p, popup);
        pressed.push_back(btn);
    });
    int shown = 0;
    popup->showNew([&] { ++shown; });
    // Long enough for the animation to have begun and short enough that it is still playing.
    advance(0.2);
    EXPECT_EQ(playing(popup->getCsb()), "popup_new");
    advance(1.5);
    EXPECT_EQ(shown, 1);

    tap(engine::Vec2(20, base->getRect().getMinY() + 20)); // on the mask, beside the popup
    advance(0.6);
    EXPECT_EQ(reachedBehind, 0);
    press(popup->getPopupBase()->getChildByName("btn_00"));
    press(popup->getPopupBase()->getChildByName("btn_01"));
    // The list holds one entry for each press, in order: btn_00 reports the share button and
    // btn_01 the close button.
    EXPECT_EQ(pressed,
              (std::vector<AlbumPopupBase::kBtn>{AlbumPopupBase::kShare, AlbumPopupBase::kClose}));

    int hidden = 0;
    popup->hide([&] { ++hidden; });
    advance(1.0);
    EXPECT_EQ(hidden, 1);
    // The end of the hiding animation runs only the hide callback; the show callback is not called
    // a second time.
    EXPECT_EQ(shown, 1);
}

TEST_F(AlbumElementsTest, TheBalloonLoopsItsAnimationWhileShown) {
    AlbumPopupItem* popup = place(AlbumPopupItem::create());
    engine::Node* balloon = popup->getPopupBase()->getChildByName("balloon");
    ASSERT_NE(balloon, nullptr);
    EXPECT_FALSE(balloon->isVisible());
    popup->setBalloonVisible(true);
    EXPECT_TRUE(balloon->isVisible());
    // A single turn would have ended by now, so an animation still playing has to be looping.
    advance(5.0); // longer than one turn of its animation
    EXPECT_TRUE(CsbUtil::isPlaying(balloon));
    popup->setBalloonVisible(false);
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(AlbumElementsTest, ScrollIconsFollowTheOwner) {
    AlbumPopupItem* popup = place(AlbumPopupItem::create());
    ASSERT_TRUE(popup->getIconScrollLeft() && popup->getIconScrollRight());
    EXPECT_FALSE(popup->getIconScrollLeft()->isVisible());
    EXPECT_FALSE(popup->getIconScrollRight()->isVisible());
    // The two sides are set differently, so a swap of the arguments or one flag used for both
    // would show.
    popup->setScrollIcon(true, false);
    EXPECT_TRUE(popup->getIconScrollLeft()->isVisible());
    EXPECT_FALSE(popup->getIconScrollRight()->isVisible());
}

// --- the chara popup ---------------------------------------------------------------------

TEST_F(AlbumElementsTest, TheCharaPageShowsTheReleaseRecord) {
    // The level label shows the chara's id, 2, and not the entry's index, 12.
    AlbumPopupChara* popup = place(AlbumPopupChara::create());
    popup->setDto(chara(2, true));
    engine::Node* b = popup->getPopupBase();
    EXPECT_EQ(textOf(b->findNode("title_bg/label_lv")), "2");
    EXPECT_EQ(textOf(b->findNode("title_bg/label_grade")), "ゴロ寝のハル");
    EXPECT_EQ(textOf(b->getChildByName("description_01")), "1,234,567");
    EXPECT_EQ(textOf(b->getChildByName("description_02")), "ソファから動かない。");
    EXPECT_EQ(textOf(b->getChildByName("description_03")), "3日4時間5分");
    EXPECT_EQ(textOf(b->getChildByName("description_04")), "42回");
    for (const char* name : {"lvup_popup_info", "description_03", "description_04"})
        EXPECT_TRUE(b->getChildByName(name)->isVisible()) << name;
    // The chara stands where the placeholder was, behind the page's texts.
    ASSERT_NE(popup->getChara(), nullptr);
    EXPECT_EQ(popup->getChara()->getParent(), b);
    EXPECT_EQ(popup->getChara()->getLocalZOrder(), -1);
    // The placeholder node is gone from the base and not just hidden, so code that looks it up by
    // name after this gets null.
    EXPECT_EQ(b->getChildByName("mahoto"), nullptr);
}

TEST_F(AlbumElementsTest, TheFirstCharaHasNoReleaseTimeTalkCountOrLevelUpInfo) {
    AlbumPopupChara* popup = place(AlbumPopupChara::create());
    // This entry carries an elapsed time and a talk count like the others, so hiding them depends
    // on the chara's id being 1, not on empty values.
    popup->setDto(chara(1, true));
    engine::Node* b = popup->getPopupBase();
    for (const char* name : {"lvup_popup_info", "description_03", "description_04"})
        EXPECT_FALSE(b->getChildByName(name)->isVisible()) << name;
    // An empty string means the label is there and blank; a missing label would give the helper's
    // marker text.
    EXPECT_EQ(textOf(b->getChildByName("description_03")), "");
    EXPECT_EQ(textOf(b->getChildByName("description_01")), "1,234,567");
    EXPECT_EQ(textOf(b->findNode("title_bg/label_lv")), "1");
}

TEST_F(AlbumElementsTest, ACharaPageWithoutItsFigureStillShowsTheRecord) {
    AlbumPopupChara* popup = place(AlbumPopupChara::create());
    AlbumCharaDTO dto = chara(2, true);
    dto.image_sd = "chara99/none.csb";
    popup->setDto(dto);
    // Code that uses the figure has to allow for null here. The action button is pressed below for
    // that reason: with nobody to perform, it must do nothing and leave the page as it is.
    EXPECT_EQ(popup->getChara(), nullptr);
    int shown = 0;
    popup->show([&] { ++shown; });
    advance(1.0);
    press(popup->getPopupBase()->getChildByName("btn_action"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(textOf(popup->getPopupBase()->getChildByName("description_04")), "42回");
}

TEST_F(AlbumElementsTest, TheCharaFadesInAfterThePageAndPerformsOnTheActionButton) {
    AlbumPopupChara* popup = place(AlbumPopupChara::create());
    popup->setDto(chara(2, true));
    std::vector<AlbumPopupBase::kBtn> pressed;
    popup->setCallback([&](AlbumPopupChara*, AlbumPopupBase::kBtn btn) { pressed.push_back(btn); });
    // The figure is drawn through this sprite, so its visibility and opacity stand for the whole
    // figure.
    engine::Sprite* box = popup->getChara()->getImage();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());

    int shown = 0;
    popup->show([&] { ++shown; });
    step(3); // 0.1 s: not yet
    EXPECT_FALSE(box->isVisible());
    // Now at 0.3 seconds the fade has begun: visible, though perhaps not yet opaque. Half a second
    // later the opacity has to be full.
    advance(0.2);
    EXPECT_TRUE(box->isVisible());
    advance(0.5);
    EXPECT_EQ(box->getOpacity(), 255);
    EXPECT_EQ(shown, 1);

    press(popup->getPopupBase()->getChildByName("btn_action"));
    EXPECT_EQ(playing(popup->getChara()->getCsb()), "chara_action");
    EXPECT_TRUE(pressed.empty()); // the action is the page's own
    press(popup->getPopupBase()->getChildByName("btn_01"));
    EXPECT_EQ(pressed, std::vector<AlbumPopupBase::kBtn>{AlbumPopupBase::kClose});

    // A null callback is allowed when nobody needs to know that the page has gone.
    popup->hide(nullptr);
    advance(1.0);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(AlbumElementsTest, TheAlbumsPagesLetTouchesThroughTheirMask) {
    // The chara page's mask leaves touches alone, while the item popup's mask takes and swallows
    // them. The mask is a direct child of the layout, outside the popup base.
    AlbumPopupChara* popup = place(AlbumPopupChara::create());
    auto* mask = dynamic_cast<engine::ui::Widget*>(popup->getCsb()->getChildByName("mask"));
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->isTouchEnabled());
    AlbumPopupItem* item = place(AlbumPopupItem::create());
    auto* modal = dynamic_cast<engine::ui::Widget*>(item->getCsb()->getChildByName("mask"));
    EXPECT_TRUE(modal->isTouchEnabled());
    EXPECT_TRUE(modal->isSwallowTouches());
}

// --- the talk card -----------------------------------------------------------------------

TEST_F(AlbumElementsTest, OnlyTheDefaultInAnimationBurstsStarsWithTheCoinSound) {
    struct Case {
        const char* inAnim; // "" keeps the default
        bool burst;
    };
    for (const Case& c : {Case{"", true}, Case{"popup_in", false}}) {
        // Sounds are counted from zero for each case; otherwise the coin sound of the first card
        // would be counted for the second.
        audio->clear();
        AlbumPopupTalk* popup = place(AlbumPopupTalk::create());
        // Has to come before show, which plays the animation named at that moment.
        if (*c.inAnim)
            popup->setInAnimName(c.inAnim);
        popup->setData(talkRow(1));
        int shown = 0;
        popup->setShowPopupCB([&] { ++shown; });
        EXPECT_FALSE(popup->getParticleStar()->isVisible());
        popup->show();
        EXPECT_EQ(playing(popup->getCsb()), c.burst ? "popup_talk" : "popup_in");
        // The checks sit on both sides of the burst: at 0.25 seconds nothing has happened, and at
        // 0.35 the stars and the sound are both there or, with another animation, both absent.
        advance(0.25); // before 0.28333 s
        EXPECT_FALSE(popup->getParticleStar()->isVisible());
        EXPECT_EQ(effectCount("se_coin_get.mp3"), 0);
        advance(0.1);
        EXPECT_EQ(popup->getParticleStar()->isVisible(), c.burst) << c.inAnim;
        EXPECT_EQ(effectCount("se_coin_get.mp3"), c.burst ? 1 : 0) << c.inAnim;
        advance(3.0);
        EXPECT_EQ(shown, 1);
        // Checked again after the whole entrance, so a burst repeated later in the animation would
        // be noticed.
        EXPECT_EQ(effectCount("se_coin_get.mp3"), c.burst ? 1 : 0);
        // Taken away so that this card cannot make a sound during the next case.
        popup->removeFromParent();
    }
}

TEST_F(AlbumElementsTest, TheTalkResultsCloseCallbackRunsOnce) {
    AlbumPopupTalk* popup = place(AlbumPopupTalk::create());
    popup->setData(talkRow(1));
    // Switches the card to the pressed callbacks. The typed callback is set as well, to prove that
    // it stays silent in this mode.
    popup->initBtnInTalk();
    int closed = 0, shared = 0, typed = 0;
    popup->setPressCloseBtnCB([&] { ++closed; });
    popup->setPressShareBtnCB([&] { ++shared; });
    popup->setCallback([&](AlbumPopupTalk*, AlbumPopupBase::kBtn) { ++typed; });
    popup->show();
    advance(3.0);
    press(popup->getPopupBase()->getChildByName("btn_00"));
    EXPECT_EQ(shared, 1);
    press(popup->getPopupBase()->getChildByName("btn_01"));
    // The second press finds no callback any more. The first one used up both, so an owner that
    // starts leaving the talk on close is not asked to do so twice.
    press(popup->getPopupBase()->getChildByName("btn_01"));
    EXPECT_EQ(closed, 1);
    press(popup->getPopupBase()->getChildByName("btn_00")); // its callback went with close
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(typed, 0); // in the talk the pressed callbacks take the buttons
}

TEST_F(AlbumElementsTest, TheTalkResultCountsThePlayAboutToBeSaved) {
    // One play is on record. The result card is filled before the current play is saved, so it
    // shows 1 + 1 = 2, while the album page shows the stored 1.
    PlayerTalkDAO::getInstance()->add(6);
    struct Case {
        const char* type;
        const char* points;
    };
    // Both cases expect the same count of 2, so showing a card does not itself record a play.
    for (const Case& c : {Case{"N", "+1,500"}, Case{"E", "+1,500%"}}) {
        AlbumPopupTalk* popup = place(AlbumPopupTalk::create());
        popup->setData(talkRow(6, c.type));
        engine::Node* b = popup->getPopupBase();
        EXPECT_EQ(textOf(b->getChildByName("description_01")), "雨の日");
        EXPECT_EQ(textOf(b->getChildByName("description_02")), c.points);
        // The points stand in two places, in the popup base and in a label directly under the
        // layout, and both have to change together.
        EXPECT_EQ(textOf(popup->getCsb()->getChildByName("Pt")), c.points);
        EXPECT_EQ(textOf(b->getChildByName("description_03")), "2");
        EXPECT_EQ(textOf(b->getChildByName("description_05")), "おしゃべり");
        EXPECT_EQ(textOf(b->getChildByName("description_04")), "窓の外は雨。");
        EXPECT_TRUE(endsWith(texturePath(b->getChildByName("thumb")),
                             "csb/material/bg_talk_thumb/bg_talk_04.jpg"));
    }
    // In the album the plays are counted already.
    AlbumPopupTalk* page = place(AlbumPopupTalk::create());
    page->setData(talk(6, true));
    EXPECT_EQ(textOf(page->getPopupBase()->getChildByName("description_03")), "1");
    EXPECT_EQ(textOf(page->getPopupBase()->getChildByName("description_05")), "おしゃべり");
    EXPECT_EQ(textOf(page->getPopupBase()->getChildByName("description_02")), "+1,234");
    // An event talk's page shows its points as the percentage its result card showed.
    AlbumTalkDTO event = talk(6, true);
    event.type = "E";
    // Filling the same page again replaces the points text, here from +1,234 to +1,234%.
    page->setData(event);
    EXPECT_EQ(textOf(page->getPopupBase()->getChildByName("description_02")), "+1,234%");
}

TEST_F(AlbumElementsTest, TheNewAndRareStatesOfTheTalkCard) {
    AlbumPopupTalk* popup = place(AlbumPopupTalk::create());
    engine::Node* b = popup->getPopupBase();
    engine::Node* thumb = b->getChildByName("thumb");
    // The two frames exclude each other, so both are checked after each change; a state that
    // merely showed one would leave the other on top or beneath.
    popup->setRareState(true);
    EXPECT_TRUE(thumb->getChildByName("node_frame_rare")->isVisible());
    EXPECT_FALSE(thumb->getChildByName("node_frame_nomal")->isVisible());
    popup->setRareState(false);
    EXPECT_FALSE(thumb->getChildByName("node_frame_rare")->isVisible());
    EXPECT_TRUE(thumb->getChildByName("node_frame_nomal")->isVisible());

    // The balloon advertises the fever share only after the tutorial.
    game->player.tutorialPhase = 3;
    // The tutorial phase is looked at when the state is set, not while the card is shown, which is
    // why the call is repeated after the phase changes.
    popup->setNewState(true);
    EXPECT_TRUE(b->getChildByName("talk_new_title")->isVisible());
    EXPECT_FALSE(b->getChildByName("balloon")->isVisible());
    game->player.tutorialPhase = 5;
    popup->setNewState(true);
    EXPECT_TRUE(b->getChildByName("balloon")->isVisible());
    popup->setNewState(false);
    EXPECT_FALSE(b->getChildByName("talk_new_title")->isVisible());
    EXPECT_FALSE(b->getChildByName("balloon")->isVisible());

    // Hiding takes the new title away and, with a callback, opens the button gate.
    popup->setNewState(true);
    popup->show();
    advance(3.0);
    int hidden = 0;
    popup->hide([&] { ++hidden; });
    // Read before any time passes: the title goes as soon as hiding starts, while the layout
    // disappears only once the animation is over.
    EXPECT_FALSE(b->getChildByName("talk_new_title")->isVisible());
    advance(1.0);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(popup->getCsb()->isVisible());
}

// --- the story result card ---------------------------------------------------------------

TEST_F(AlbumElementsTest, TheStoryResultsButtonsWorkOnceItIsShown) {
    AlbumPopupMahoto* popup = place(AlbumPopupMahoto::create());
    StoryEntity story;
    story.storyId = 4;
    story.title = "ねむたいハル";
    story.description = "お昼寝が大好き。";
    // The level label takes the player's current chara, 2, and not the story's id, 4.
    game->player.charaId = 2;
    // 90061 seconds are 86400 + 3600 + 60 + 1, one day, one hour and one minute; the odd second is
    // dropped from the text.
    popup->setData(story, 90061, 1234567, 17);
    engine::Node* b = popup->getPopupBase();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getName(), "node_popup");
    EXPECT_EQ(textOf(b->findNode("title_bg/label_grade")), "ねむたいハル");
    EXPECT_EQ(textOf(b->findNode("title_bg/label_lv")), "2");
    EXPECT_EQ(textOf(b->getChildByName("description_01")), "1,234,567");
    EXPECT_EQ(textOf(b->getChildByName("description_02")), "お昼寝が大好き。");
    EXPECT_EQ(textOf(b->getChildByName("description_03")), "1日1時間1分");
    EXPECT_EQ(textOf(b->getChildByName("description_04")), "17回");
    EXPECT_TRUE(b->getChildByName("balloon")->isVisible());

    int closed = 0, shared = 0, shown = 0;
    popup->setPressCloseBtnCB([&] { ++closed; });
    popup->setPressShareBtnCB([&] { ++shared; });
    popup->setShowPopupCB([&] { ++shown; });
    popup->show();
    step(2);
    // The tap lands two frames into the entrance, and the press then waits 0.6 seconds. The count
    // stays at 0 after that wait, so an early tap is dropped and not kept until the card is ready.
    press(b->getChildByName("btn_00")); // during the entrance: nothing yet
    EXPECT_EQ(shared, 0);
    advance(1.0);
    EXPECT_EQ(shown, 1);
    // Both buttons work one after the other here, since share is pressed first and does not use up
    // the close callback.
    press(b->getChildByName("btn_00"));
    press(b->getChildByName("btn_01"));
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(closed, 1);

    int hidden = 0;
    popup->hide([&] { ++hidden; });
    advance(1.5);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(popup->getCsb()->isVisible());
}

} // namespace
