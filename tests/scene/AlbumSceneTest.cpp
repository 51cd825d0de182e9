// The album over the headless director and a small game: the trimmed chara list, the
// cells' rows on each tab, taps on cells (between them, locked, unlocked), the detail
// pages and their closing, the tab after a story, the ranking panel, the promotion
// button with the wall on and off, and the way back to the room.
#include "AlbumFixture.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Share/PopupShare.h"

#include <engine/Button.h>
#include <engine/ListView.h>
#include <engine/PageView.h>
#include <engine/TextureCache.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using album_fixture::AlbumFixture;
using album_fixture::chara;
using album_fixture::kOtherApps;

// Adds nothing to the fixture but a suite name of its own; unlike the screenshot tests it keeps
// the inherited window size.
class AlbumSceneTest : public AlbumFixture {};

// The cut does not simply fall at the first locked entry. In the second case index 1 is locked but
// index 2 is released, so the list runs on to the locked index 3 and keeps 4. A list that starts
// locked keeps just its first entry, even when a released one follows later.
TEST_F(AlbumSceneTest, CharaListKeepsOneLockedCharaAfterTheUnlockedOnes) {
    struct Case {
        std::vector<bool> opened;
        size_t kept;
    } cases[] = {
        {{true, false, false, false}, 2},
        {{true, false, true, false, false}, 4},
        {{true, false, false}, 2},
        {{true, true}, 2},
        {{false}, 1},
        {{true, true, false}, 3}, // the only locked entry is last
        {{false, false, true}, 1},
        {{}, 0},
    };
    for (const Case& c : cases) {
        std::vector<AlbumCharaDTO> list;
        for (size_t i = 0; i < c.opened.size(); ++i) {
            list.push_back(chara(c.opened[i]));
            // Remembers the original position, so the last loop can prove that the kept entries
            // are the unbroken start of the list, in their old order.
            list.back().index = static_cast<int>(i);
        }
        const auto kept = AlbumScene::trimCharaList(list);
        // Fatal, and it prints the flags of the failing case, because the cases have no names.
        ASSERT_EQ(kept.size(), c.kept) << ::testing::PrintToString(c.opened);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i].index, static_cast<int>(i));
    }
}

TEST_F(AlbumSceneTest, CharaTabPlacesThreeCellsARowAndALastRowFromTheLeft) {
    loadGame();
    // Chara 1 is released by the fixture already; adding 2 and 3 leaves the fourth as the one
    // locked entry, which is needed to fill a second row.
    PlayerCharaDAO::getInstance()->add(2, 60, 100, 1);
    PlayerCharaDAO::getInstance()->add(3, 120, 250, 2);
    AlbumScene* album = openAlbum();
    ASSERT_EQ(album->getSelectTab(), AlbumScene::kTabChara);
    ASSERT_EQ(album->getCharaList().size(), 4u); // three released, then the first locked one

    engine::ui::ListView* list = album->getListView();
    ASSERT_NE(list, nullptr);
    const engine::Rect rect = album->getBaseNode()->getRect();
    EXPECT_EQ(list->getParent(), album->getBaseNode());
    EXPECT_EQ(list->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(list->getContentSize().width, rect.getMaxX());
    // Height and position both hang on the top of the base node. A top of 960 would give a height
    // of 302 and a y of 452, and 452 - 302 leaves the 150 at the bottom.
    EXPECT_FLOAT_EQ(list->getContentSize().height, rect.getMaxY() - 150 - 508);
    EXPECT_FLOAT_EQ(list->getPosition().y, rect.getMaxY() - 508);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
    // Item 0 is the spacer that rows() drops, so the cells start at item 1.
    EXPECT_FLOAT_EQ(list->getItem(0)->getContentSize().height, 10);
    EXPECT_EQ(album->getBG()->getChildByName("ListView"), nullptr);

    const auto r = rows(album);
    ASSERT_EQ(r.size(), 2u);
    const float W = list->getContentSize().width;
    auto* first = dynamic_cast<AlbumBtnChara*>(r[0]->getChildByTag(AlbumScene::kTagCellLeft));
    ASSERT_NE(first, nullptr);
    const float w = first->getContentSize().width;
    // The free width is split into four equal gaps, two outside and two between the cells. With W
    // = 540 and w = 150 a gap is 22.5 and the step 172.5, which puts the centres at 97.5, 270 and
    // 442.5.
    const float step = w + (W - 3 * w) / 4;
    // Tags 4, 5 and 6 run from left to right. The fourth chara takes tag 4 of the next row and the
    // same x as the first, so a short row is not centred.
    const struct {
        size_t row;
        int tag;
        float x;
        int index;
    } cells[] = {{0, 4, W / 2 - step, 0},
                 {0, 5, W / 2, 1},
                 {0, 6, W / 2 + step, 2},
                 {1, 4, W / 2 - step, 3}};
    for (const auto& c : cells) {
        auto* cell = dynamic_cast<AlbumBtnChara*>(r[c.row]->getChildByTag(c.tag));
        ASSERT_NE(cell, nullptr) << c.row << "/" << c.tag;
        EXPECT_FLOAT_EQ(cell->getPosition().x, c.x);
        EXPECT_FLOAT_EQ(cell->getPosition().y, 0);
        // The anchor is at the bottom centre, so the x values above are cell centres; the talk tab
        // anchors its cells at the left edge instead.
        EXPECT_FLOAT_EQ(cell->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(cell->getAnchorPoint().y, 0);
        EXPECT_EQ(cell->getIdx(), c.index);
        // The locked fourth chara is shown, but its cell is disabled.
        EXPECT_EQ(cell->isEnabled(), c.index < 3);
    }
    // Unused places in the last row stay empty, with no placeholder cell.
    EXPECT_EQ(r[1]->getChildByTag(5), nullptr);
    EXPECT_EQ(r[1]->getChildByTag(6), nullptr);
    EXPECT_FLOAT_EQ(r[0]->getContentSize().height, first->getContentSize().height);
}

TEST_F(AlbumSceneTest, TalkTabPlacesTwoCellsARowWithTagsFourAndSix) {
    loadGame();
    AlbumScene* album = openAlbum();
    pastGate();
    // Calls the tab's handler directly instead of tapping its button; the gate is waited out first
    // all the same.
    album->pushTabItem();
    ASSERT_EQ(album->getSelectTab(), AlbumScene::kTabItem);
    ASSERT_EQ(album->getTalkList().size(), 3u);
    const auto r = rows(album);
    ASSERT_EQ(r.size(), 2u);
    const float W = album->getListView()->getContentSize().width;
    // Here x is the left edge of a cell: each column starts 7 into its half of the list, so a
    // width of 540 gives 7 and 277. Three talks fill one row and leave one cell in the second.
    const struct {
        size_t row;
        int tag;
        float x;
    } cells[] = {{0, 4, 7}, {0, 6, 7 + W / 2}, {1, 4, 7}};
    for (const auto& c : cells) {
        auto* cell = dynamic_cast<AlbumBtnItem*>(r[c.row]->getChildByTag(c.tag));
        ASSERT_NE(cell, nullptr) << c.row << "/" << c.tag;
        EXPECT_FLOAT_EQ(cell->getPosition().x, c.x);
        EXPECT_FLOAT_EQ(cell->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(cell->getAnchorPoint().y, 0);
    }
    // Tag 5 is the middle place of the three-cell rows and must stay unused here.
    for (auto* row : r)
        EXPECT_EQ(row->getChildByTag(5), nullptr);
    EXPECT_EQ(r[1]->getChildByTag(6), nullptr);
}

TEST_F(AlbumSceneTest, TabButtonsShowTheSelectedTabAndEachSwitchRebuildsTheList) {
    loadGame();
    AlbumScene* album = openAlbum();
    // The album opens on the chara tab, whose button is then disabled, so btn_01 comes last, when
    // there is a switch to make. The row counts follow from the data: three talks at two a row
    // make 2, three listeners fit in 1, and one released chara plus one locked also fit in 1.
    struct Case {
        const char* button;
        AlbumScene::kSelectTab tab;
        size_t rows;
    } cases[] = {{"btn_02", AlbumScene::kTabItem, 2},
                 {"btn_03", AlbumScene::kTabStory, 1},
                 {"btn_01", AlbumScene::kTabChara, 1}};
    // Thumbnail of talk 1 from loadGame(), under the path that serves as its cache key.
    const char* const thumbnail = "csb/material/bg_talk_thumb/bg_talk_01.jpg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        pastGate();
        tap(centreOf(album->getBG()->findNode(std::string("//") + c.button)));
        EXPECT_EQ(album->getSelectTab(), c.tab);
        // every switch purges the texture cache: the talks' thumbnails stay only on their tab
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(thumbnail) != nullptr,
                  c.tab == AlbumScene::kTabItem);
        // The list must be back at its top after a switch. A view 300 high over a content of 500
        // has its inner container at -200 there.
        EXPECT_EQ(album->getListView()->getInnerContainerPosition().y,
                  album->getListView()->getContentSize().height -
                      album->getListView()->getInnerContainerSize().height);
        EXPECT_EQ(rows(album).size(), c.rows);
        const std::pair<engine::ui::Button*, AlbumScene::kSelectTab> tabs[] = {
            {album->getButtonItem(), AlbumScene::kTabItem},
            {album->getButtonChara(), AlbumScene::kTabChara},
            {album->getButtonStory(), AlbumScene::kTabStory}};
        for (const auto& [button, which] : tabs) {
            ASSERT_NE(button, nullptr);
            // The selected tab's button is both untouchable and dimmed; the other two are neither.
            EXPECT_EQ(button->isTouchEnabled(), which != c.tab);
            EXPECT_EQ(button->isBright(), which != c.tab);
            EXPECT_FALSE(button->isScale9Enabled());
        }
    }
}

TEST_F(AlbumSceneTest, TapsBetweenCellsAndOnLockedCellsDoNothing) {
    loadGame(); // chara 1 released, chara 2 locked (the list stops there)
    AlbumScene* album = openAlbum();
    step();
    const auto r = rows(album);
    ASSERT_EQ(r.size(), 1u);
    engine::Node* unlocked = r[0]->getChildByTag(4);
    engine::Node* locked = r[0]->getChildByTag(5);
    ASSERT_NE(locked, nullptr);
    const engine::Vec2 onUnlocked = centreOf(unlocked);
    // The middle of the gap between the two cells. The x comes from boxes in the row's space, so
    // it is right as long as the row starts at the left edge of the screen.
    const engine::Vec2 between(
        (unlocked->getBoundingBox().getMaxX() + locked->getBoundingBox().getMinX()) / 2,
        onUnlocked.y);
    for (engine::Vec2 p : {between, centreOf(locked)}) {
        tap(p);
        step(2);
        EXPECT_EQ(album->getPageView(), nullptr);
    }
    EXPECT_TRUE(effects().empty());
    // Index 1 is the locked cell, so a tap did reach it and was turned down, rather than landing
    // on nothing.
    EXPECT_TRUE(logs().contains("touchBtnIndex[1]"));
}

TEST_F(AlbumSceneTest, UnlockedCellsOpenTheirDetailPageAndCloseBringsTheButtonsBack) {
    loadGame();
    // Ids count from 1 and list indexes from 0, so listener 2 and talk 2 are the entries at index
    // 1 in the table below.
    game->saveRemovedItemHistory(2);
    game->saveTalkHistory(2);
    AlbumScene* album = openAlbum();
    struct Case {
        const char* tab;
        size_t cell; // which cell of the first row, in tag order
        int index;
    } cases[] = {{"btn_01", 0, 0}, {"btn_03", 1, 1}, {"btn_02", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        pastGate();
        if (std::string(c.tab) != "btn_01")
            tap(centreOf(album->getBG()->findNode(std::string("//") + c.tab)));
        step();
        engine::Node* cell = nullptr;
        // Counts only the cells that exist, because the tags differ by tab: on the talk tab cell 1
        // is tag 6, as that tab has no tag 5.
        size_t seen = 0;
        for (int tag : {4, 5, 6})
            if (engine::Node* n = rows(album)[0]->getChildByTag(tag))
                if (seen++ == c.cell)
                    cell = n;
        ASSERT_NE(cell, nullptr);
        // Drops the sounds of the tab switch, so that only the tap on the cell is compared.
        audio->clear();
        tap(centreOf(cell));
        ASSERT_NE(album->getPageView(), nullptr);
        EXPECT_EQ(effects(), std::vector<std::string>{"se_tap.mp3"});
        engine::ui::PageView* view = album->getPageView();
        EXPECT_EQ(view->getParent(), album->getBaseNode());
        EXPECT_EQ(view->getLocalZOrder(), 4);
        EXPECT_FLOAT_EQ(view->getCustomScrollThreshold(), 150);
        ASSERT_EQ(view->getPageCount(), 1u);
        engine::Node* page = view->getPage(0);
        // The page's tag is the entry's index in the tab's list, not its place in the page view:
        // the second listener sits on page 0 with tag 1.
        EXPECT_EQ(page->getTag(), c.index);
        engine::Node* popup = page->getChildByTag(AlbumScene::kTagPopup);
        ASSERT_NE(popup, nullptr);
        switch (album->getSelectTab()) {
        case AlbumScene::kTabChara:
            ASSERT_NE(dynamic_cast<AlbumPopupChara*>(popup), nullptr);
            EXPECT_EQ(dynamic_cast<AlbumPopupChara*>(popup)->getDto().index, c.index);
            break;
        case AlbumScene::kTabStory:
            ASSERT_NE(dynamic_cast<AlbumPopupItem*>(popup), nullptr);
            EXPECT_EQ(dynamic_cast<AlbumPopupItem*>(popup)->getDto().itemId, 2);
            break;
        case AlbumScene::kTabItem:
            ASSERT_NE(dynamic_cast<AlbumPopupTalk*>(popup), nullptr);
            EXPECT_EQ(dynamic_cast<AlbumPopupTalk*>(popup)->getInAnimName(), "popup_in");
            break;
        }
        advance(1.0);
        pastGate();
        // Goes through the base type, so one call closes all three kinds of page. The pointers to
        // the view, page and popup must not be used after the wait that follows.
        dynamic_cast<AlbumPopupBase*>(popup)->pushBtn();
        advance(1.0);
        // the page view has left the base node (and died with it)
        EXPECT_EQ(album->getPageView(), nullptr);
        for (engine::Node* child : album->getBaseNode()->getChildren())
            EXPECT_EQ(dynamic_cast<engine::ui::PageView*>(child), nullptr);
    }
    // the scene's buttons work again after a page closed
    pastGate();
    // The last case left the album on the talk tab, so this button is enabled and the tap is a
    // real switch.
    tap(centreOf(album->getBG()->findNode("//btn_01")));
    EXPECT_EQ(album->getSelectTab(), AlbumScene::kTabChara);
}

TEST_F(AlbumSceneTest, ShareOnAPageOpensTheSharePopupOverIt) {
    loadGame();
    AlbumScene* album = openAlbum();
    pastGate();
    tap(centreOf(rows(album)[0]->getChildByTag(4)));
    ASSERT_NE(album->getPageView(), nullptr);
    advance(1.0);
    auto* popup = dynamic_cast<AlbumPopupChara*>(
        album->getPageView()->getPage(0)->getChildByTag(AlbumScene::kTagPopup));
    ASSERT_NE(popup, nullptr);
    popup->pushShareBtn();
    PopupShare* first = album->getPopupShare();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getCsb(), nullptr);
    EXPECT_EQ(first->getCsb()->getParent(), album->getBaseNode());
    // Above the page view, which lies at 4 in the same base node.
    EXPECT_EQ(first->getCsb()->getLocalZOrder(), 7);
    EXPECT_EQ(first->getParentNode(), album);
    // a second share replaces the first popup, whose layout leaves the screen with it
    popup->pushShareBtn();
    EXPECT_NE(album->getPopupShare(), first);
    // Gives the first popup's layout a frame to leave before the layouts are counted.
    step();
    size_t layouts = 0;
    for (engine::Node* child : album->getBaseNode()->getChildren())
        layouts += child->getName() == "popup_share";
    EXPECT_EQ(layouts, 1u);
    EXPECT_NE(album->getPageView(), nullptr);
}

TEST_F(AlbumSceneTest, PageForAnIndexWithNoEntryOpensNothing) {
    loadGame();
    AlbumScene* album = openAlbum();
    // The chara list holds only two entries here, so 42 is far past its end.
    album->setPageView(42);
    EXPECT_EQ(album->getPageView(), nullptr);
    // and the list still takes taps
    pastGate();
    tap(centreOf(rows(album)[0]->getChildByTag(4)));
    EXPECT_NE(album->getPageView(), nullptr);
}

TEST_F(AlbumSceneTest, AfterAStoryItOpensOnTheListenersTabUnderAWhiteOutOnce) {
    loadGame();
    // Has to be set before the scene is created: the scene takes the flag while opening and clears
    // it, which is why the later album starts on the chara tab.
    game->isAlbumAfterStory = true;
    AlbumScene* album = openAlbum();
    EXPECT_EQ(album->getSelectTab(), AlbumScene::kTabStory);
    EXPECT_FALSE(game->isAlbumAfterStory);
    ASSERT_NE(album->getTalkCurtain(), nullptr);
    engine::Node* curtain = album->getBaseNode()->getChildByTag(AlbumScene::kTagCurtain);
    EXPECT_EQ(curtain, static_cast<engine::Node*>(album->getTalkCurtain()));
    EXPECT_EQ(curtain->getLocalZOrder(), 8);
    // Long enough for the white-out to end; the scene must then have dropped both the child node
    // and its own pointer to it.
    advance(3.0);
    EXPECT_EQ(album->getTalkCurtain(), nullptr);
    EXPECT_EQ(album->getBaseNode()->getChildByTag(AlbumScene::kTagCurtain), nullptr);

    AlbumScene* later = openAlbum();
    EXPECT_EQ(later->getSelectTab(), AlbumScene::kTabChara);
    EXPECT_EQ(later->getTalkCurtain(), nullptr);
}

TEST_F(AlbumSceneTest, RankingAnswerShowsTheGradeTrophyAndTheRankUpMark) {
    // grades of the fixture: thresholds 1000, 100, 10, 1 with ids 1 to 4
    struct Case {
        int storedRank;
        int rank;
        int gradeId;
        bool rankUp;
        const char* shown;
    } cases[] = {
        {0, 5000, 1, false, "5,000"}, // first answer: no mark; the lowest grade has no glow
        {100, 50, 2, true, "50"},     // better than before
        {50, 50, 2, false, "50"},     // the same
        {10, 50, 2, false, "50"},     // worse
        {3, 1, 4, true, "1"},
    };
    loadGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // A copy is changed and written back; the album must open after that, as the answer is
        // compared with the stored rank.
        PlayerEntity player = game->getPlayerInfo();
        player.lastRank = c.storedRank;
        game->setPlayerInfo(player);
        // A new album for each case, so a trophy or mark from the case before cannot stay visible.
        AlbumScene* album = openAlbum();
        step();
        for (const char* name : {"trophy", "light", "text_trophy", "ranking_icon"})
            EXPECT_FALSE(panel(album, name)->isVisible()) << name;
        // Delivers the answer by hand, so no ranking request has to succeed.
        album->rankingInfoCB(c.rank, "player");
        step(2);
        EXPECT_TRUE(panel(album, "trophy")->isVisible());
        EXPECT_EQ(panel(album, "light")->isVisible(), c.gradeId != 1);
        EXPECT_EQ(panel(album, "ranking_icon")->isVisible(), c.rankUp);
        EXPECT_EQ(textOf(panel(album, "text_trophy")), "grade" + std::to_string(c.gradeId));
        EXPECT_EQ(textOf(panel(album, "text_ranking")), c.shown);
        EXPECT_EQ(game->getPlayerInfo().lastRank, c.rank);
        // the scene base's periodic save takes it to the database
        advance(5.5);
        EXPECT_EQ(PlayerDAO::getInstance()->getOneDataById(1, "lastRank"), std::to_string(c.rank));
        // The lowest grade has no visible glow, so there is no timeline to count.
        if (c.gradeId != 1) {
            // the glow turns, on one timeline however many answers came
            album->rankingInfoCB(c.rank, "player");
            step(2);
            engine::Node* light = panel(album, "light");
            EXPECT_EQ(light->getNumberOfRunningActions(), 1u);
            EXPECT_TRUE(CsbUtil::isPlaying(light));
        }
    }
}

TEST_F(AlbumSceneTest, PromotionButtonOpensTheBrowserWhenTheWallIsOff) {
    loadGame();
    // Decided before the album opens, because the wall is attached while the scene starts, not
    // when the button is tapped.
    game->setting.enable_wall = false;
    AlbumScene* album = openAlbum();
    step();
    EXPECT_EQ(album->getChildByName("wallScene"), nullptr);
    pastGate();
    tap(centreOf(album->getBG()->findNode("//btn_brisvane")));
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0], kOtherApps);
}

TEST_F(AlbumSceneTest, PromotionButtonShowsTheWallWhenItIsOn) {
    loadGame();
    game->setting.enable_wall = true;
    AlbumScene* album = openAlbum();
    step();
    auto* wall = dynamic_cast<Brisvane::HouseWall*>(album->getChildByName("wallScene"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getCategory(), Brisvane::HouseWall::kGirl);
    // The wall is built hidden along with the album; the tap only shows it and asks for its page.
    EXPECT_FALSE(wall->isVisible());
    pastGate();
    tap(centreOf(album->getBG()->findNode("//btn_brisvane")));
    EXPECT_TRUE(wall->isVisible());
    // Only the request is checked, since the address set by the fixture refuses the connection.
    EXPECT_TRUE(wall->isPageRequested());
    EXPECT_TRUE(browsed.empty());
}

TEST_F(AlbumSceneTest, BackLeadsToTheRoomAndOtherTargetsStay) {
    loadGame();
    AlbumScene* album = openAlbum();
    // Only the room is a way out of here: another target is logged, but no move begins.
    album->onMoveScene(SceneVane::kTalk);
    EXPECT_TRUE(logs().contains("function:onMoveScene"));
    EXPECT_FALSE(album->getIsMovingScene());
    int asked = 0;
    SceneFactory::setMaker(SceneVane::kMain, [&asked]() -> SceneVane* {
        ++asked;
        return AlbumScene::create(); // any scene stands for the room here
    });
    pastGate();
    tap(centreOf(album->getBG()->findNode("//btn_back")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kMain);
    // The maker holds a reference to the local counter and is registered through a static call, so
    // it has to be removed before the test returns.
    SceneFactory::setMaker(SceneVane::kMain, nullptr);
}

TEST_F(AlbumSceneTest, SceneFactoryBuildsTheAlbum) {
    loadGame();
    EXPECT_TRUE(SceneFactory::hasScene(SceneVane::kAlbum));
    // The scene is never run, so this reference keeps it alive for the checks and releases it at
    // the end.
    engine::RefPtr<SceneVane> scene(SceneFactory::create(SceneVane::kAlbum));
    ASSERT_NE(dynamic_cast<AlbumScene*>(scene.get()), nullptr);
    EXPECT_EQ(scene->getSceneType(), SceneVane::kAlbum);
}

} // namespace
