// The result card after a talk or a story: which album card it holds, the talk or story it
// reads, the marks and callbacks passed on, and one close press per show.
#include "Element/Talk/PopupResult.h"

#include "Element/Album/AlbumPopupMahoto.h"
#include "Element/Album/AlbumPopupTalk.h"

#include "DataModel/DAO/Player/PlayerDAO.h"
#include "MasterFixture.h"
#include "TalkFixture.h"
#include "TalkPiecesFixture.h"

#include <engine/Label.h>

namespace {

using talk_fixture::story;
using talk_fixture::talk;
using talk_fixture::text;

// Gives each test a talk on route 7 and two stories, with the player set to chara 2 at stage 3.
// Tests put cards into the running scene through add, then read them back by node path with textOf
// and visible.
class PopupResultTest : public talk_test::TalkPiecesFixture {
protected:
    void SetUp() override {
        TalkPiecesFixture::SetUp();
        loadMaster();
        // The rows go into the database file PlayerDAO already uses, not one chosen here.
        const std::string db = PlayerDAO::getInstance()->getDBPath();
        // Columns not named here take the defaults of talk_fixture. That leaves the talk on chara
        // 1 while the player is chara 2, so the talk card has to find it by route, not by the
        // player's chara.
        master_fixture::importDocument(kMasterType::talk,
                                       master_fixture::document({master_fixture::table(
                                           "talk", talk_fixture::talkColumns(),
                                           {talk(7, "7",
                                                 {{"title", text("ハルの特技")},
                                                  {"description", text("ギターを弾いてくれた。")},
                                                  {"thumbnail", text("bg_talk_03.jpg")},
                                                  {"earnedCount", "120"}})})}),
                                       db);
        // Both stories are of stage 3 and differ in chara, so a lookup by stage alone could pick
        // the wrong one. For chara 2 the match is story 4.
        master_fixture::importDocument(
            kMasterType::story,
            master_fixture::document({master_fixture::table(
                "story", talk_fixture::storyColumns(),
                {story(3, "N", 1, 3,
                       {{"title", text("ゴロ寝のハル")}, {"description", text("よく寝る。")}}),
                 story(4, "N", 2, 3, {{"title", text("弾き語りのハル")}})})}),
            db);
        game->player.charaId = 2;
        game->player.stageId = 3;
    }

    PopupResult* add(bool isTalk) {
        PopupResult* popup = PopupResult::create(isTalk);
        // GoogleTest's ASSERT macros need a function returning void, so this records the failure
        // and returns null; callers stop with their own ASSERT_NE.
        EXPECT_NE(popup, nullptr);
        if (!popup)
            return nullptr;
        popup->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Half of the 960 x 1704 design size, which with the middle anchor centres the card.
        popup->setPosition(480, 852);
        scene()->addChild(popup, 19);
        return popup;
    }

    // A null root, a wrong path or a node that isn't a label fails the test with the path and
    // gives an empty text, so the caller can go on without a null check.
    static std::string textOf(engine::Node* root, const std::string& path) {
        auto* label = root ? dynamic_cast<engine::Label*>(root->findNode(path)) : nullptr;
        EXPECT_NE(label, nullptr) << path;
        return label ? label->getString() : std::string();
    }
    // A missing node fails here as well as returning false; otherwise EXPECT_FALSE on the result
    // would pass for a mistyped path.
    static bool visible(engine::Node* root, const std::string& path) {
        engine::Node* n = root ? root->findNode(path) : nullptr;
        EXPECT_NE(n, nullptr) << path;
        return n && n->isVisible();
    }
};

} // namespace

TEST_F(PopupResultTest, HoldsTheTalkCardOrTheStoryCardAndTakesItsSize) {
    for (bool isTalk : {true, false}) {
        PopupResult* popup = add(isTalk);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getIsTalk(), isTalk);
        // The two cards are different classes, so both sides are cast to Node to give the
        // conditional one type.
        engine::Node* inner = isTalk ? static_cast<engine::Node*>(popup->getPopupTalk())
                                     : static_cast<engine::Node*>(popup->getPopupMahoto());
        ASSERT_NE(inner, nullptr) << isTalk;
        EXPECT_EQ(isTalk ? static_cast<engine::Node*>(popup->getPopupMahoto())
                         : static_cast<engine::Node*>(popup->getPopupTalk()),
                  nullptr);
        EXPECT_EQ(inner->getParent(), popup);
        EXPECT_EQ(popup->getChildrenCount(), 1u);
        EXPECT_GT(inner->getContentSize().width, 0);
        EXPECT_EQ(popup->getContentSize(), inner->getContentSize());
        // A result card has no neighbours to scroll to.
        EXPECT_FALSE(visible(inner, "//icon_scroll_left")) << isTalk;
        EXPECT_FALSE(visible(inner, "//icon_scroll_right")) << isTalk;
        // The talk card's star burst is reachable through the result card.
        if (isTalk)
            EXPECT_EQ(popup->getParticleStar(), popup->getPopupTalk()->getParticleStar());
        else
            EXPECT_EQ(popup->getParticleStar(), nullptr);
        popup->removeFromParent();
    }
}

TEST_F(PopupResultTest, TalkCardShowsTheTalkOfItsRouteCountedOnceMore) {
    PopupResult* popup = add(true);
    ASSERT_NE(popup, nullptr);
    popup->setRouteId("7");
    popup->setData();
    engine::Node* card = popup->getPopupTalk()->getCsb();
    EXPECT_EQ(textOf(card, "//description_01"), "ハルの特技");
    EXPECT_EQ(textOf(card, "//description_04"), "ギターを弾いてくれた。");
    EXPECT_EQ(textOf(card, "//description_03"), "1"); // never played: this is the first

    // Switching the marks on and then off covers both directions. The rare and normal frames trade
    // places, so one of the two shows at each point.
    popup->setNewState(true);
    popup->setRareState(true);
    EXPECT_TRUE(visible(card, "//talk_new_title"));
    EXPECT_TRUE(visible(card, "//node_frame_rare"));
    EXPECT_FALSE(visible(card, "//node_frame_nomal"));
    popup->setNewState(false);
    popup->setRareState(false);
    EXPECT_FALSE(visible(card, "//talk_new_title"));
    EXPECT_FALSE(visible(card, "//node_frame_rare"));
    EXPECT_TRUE(visible(card, "//node_frame_nomal"));
}

TEST_F(PopupResultTest, TalkCardOfARouteWithoutATalkKeepsItsTextsAndSaysSo) {
    PopupResult* popup = add(true);
    ASSERT_NE(popup, nullptr);
    popup->setRouteId("7");
    popup->setData();
    // None of these routes has a row. The title of route 7 must still be there after each, which
    // shows that a failed lookup leaves the card's texts alone.
    for (const char* route : {"99", "", "0"}) {
        popup->setRouteId(route);
        popup->setData();
        EXPECT_EQ(textOf(popup->getPopupTalk()->getCsb(), "//description_01"), "ハルの特技")
            << route;
    }
    EXPECT_TRUE(logs().contains("ルート99のトークがありません"));
    // A story card has no talk to read.
    PopupResult* storyCard = add(false);
    ASSERT_NE(storyCard, nullptr);
    storyCard->setRouteId("7");
    // Nothing is checked after this call: the test passes if it returns without crashing.
    storyCard->setData();
}

TEST_F(PopupResultTest, StoryCardShowsThePlayersStoryWithTheStagesNumbers) {
    PopupResult* popup = add(false);
    ASSERT_NE(popup, nullptr);
    // The first value is 3 h 25 min in seconds, 12300. The texts expected below group 1234567 by
    // thousands and put a counter after 42, while description_03 is only checked for not being
    // empty.
    popup->setData(3 * 3600 + 25 * 60, 1234567, 42);
    engine::Node* card = popup->getPopupMahoto()->getCsb();
    EXPECT_EQ(textOf(card, "//label_grade"), "弾き語りのハル"); // chara 2, stage 3
    EXPECT_EQ(textOf(card, "//description_01"), "1,234,567");
    EXPECT_EQ(textOf(card, "//description_04"), "42回");
    EXPECT_FALSE(textOf(card, "//description_03").empty());

    // Without a story for the chara and stage the numbers are still shown.
    game->player.charaId = 5;
    // No story row has chara 5. The 9000000000 doesn't fit in 32 bits, so this also shows that the
    // large number isn't cut short.
    popup->setData(60, 9000000000LL, 3);
    EXPECT_EQ(textOf(card, "//description_01"), "9,000,000,000");
    EXPECT_EQ(textOf(card, "//description_04"), "3回");
    EXPECT_TRUE(logs().contains("キャラ5ステージ3のストーリーがありません"));
}

TEST_F(PopupResultTest, ShowRunsTheShownCallbackAtTheEndOfTheInAnimation) {
    for (bool isTalk : {true, false}) {
        PopupResult* popup = add(isTalk);
        ASSERT_NE(popup, nullptr);
        int shown = 0;
        popup->setShowPopupCB([&] { ++shown; });
        popup->show();
        // Two frames are about 0.07 s, too early for the animation to have ended. The 3 s after
        // that run well past its end, and a count of exactly 1 shows the callback isn't repeated.
        step(2);
        EXPECT_EQ(shown, 0) << isTalk;
        advance(3.0);
        EXPECT_EQ(shown, 1) << isTalk;
        popup->removeFromParent();
    }
}

TEST_F(PopupResultTest, OnlyTheFirstClosePressAfterEachShowCounts) {
    for (bool isTalk : {true, false}) {
        PopupResult* popup = add(isTalk);
        ASSERT_NE(popup, nullptr);
        int closes = 0, shares = 0;
        // Used before both rounds, so callbacks and talk buttons are set again ahead of each show.
        // The counters are captured by reference and keep adding up over the two rounds.
        auto showAndWire = [&] {
            popup->setPressCloseBtnCB([&] { ++closes; });
            popup->setPressShareBtnCB([&] { ++shares; });
            if (isTalk)
                popup->getPopupTalk()->initBtnInTalk(); // as the talk scene does
            popup->show();
            advance(3.0);
        };
        showAndWire();
        // Where the buttons rest once the card is in.
        engine::Node* card =
            isTalk ? popup->getPopupTalk()->getCsb() : popup->getPopupMahoto()->getCsb();
        // Measured once and used again after the second show, so the card has to come to rest in
        // the same place both times.
        const engine::Vec2 close = centreOf(card, "//btn_01");
        const engine::Vec2 share = centreOf(card, "//btn_00");
        tap(share);
        advance(0.6); // past the button gate
        tap(share);
        advance(0.6);
        EXPECT_EQ(shares, 2) << isTalk; // sharing may be done again
        tap(close);
        advance(0.6);
        EXPECT_TRUE(popup->isPressed()) << isTalk;
        // The same 0.6 s wait let the second share press through, so it is the popup's pressed
        // state, not the button gate, that keeps closes at 1.
        tap(close);
        advance(0.6);
        EXPECT_EQ(closes, 1) << isTalk;

        showAndWire();
        // Showing again has cleared the pressed state, so the next press counts: three close
        // presses in all, two callbacks.
        EXPECT_FALSE(popup->isPressed()) << isTalk;
        tap(close);
        advance(0.6);
        EXPECT_EQ(closes, 2) << isTalk;
        popup->removeFromParent();
    }
}

TEST_F(PopupResultTest, TheCloseCallbackMayRemoveTheCard) {
    PopupResult* popup = add(false);
    ASSERT_NE(popup, nullptr);
    int closes = 0;
    // The card is removed from inside its own button callback, while the press is still being
    // handled. The popup must not rely on being in the scene once the callback returns.
    popup->setPressCloseBtnCB([&] {
        ++closes;
        popup->removeFromParent();
    });
    popup->show();
    advance(3.0);
    tap(centreOf(popup->getPopupMahoto()->getCsb(), "//btn_01"));
    advance(0.6);
    // The popup may be gone by now, so the checks read only the local counter and the scene, whose
    // one added child was the card.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}
