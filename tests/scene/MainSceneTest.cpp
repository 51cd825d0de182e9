// The room scene, played through the clock and the engine's touches: what it builds and
// where, items arriving and being swiped for care points, the new-listener popup, fevers,
// the TV, review and tutorial popups, the moves to other scenes and leaving the room.
#include "MainSceneFixture.h"

#include "Data/WordData.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/BtnShare.h"
#include "Element/Room/BtnTv.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/PopupReview.h"
#include "Element/Room/PopupTv.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Room/RoomFever.h"
#include "Element/Room/RoomSpeech.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/TalkCurtain.h"
#include "Element/Tutorial/PopupTutorial.h"
#include "Utils/TimeUtil.h"

#include <engine/Button.h>
#include <engine/Clock.h>
#include <engine/Label.h>
#include <engine/SdlMixerAudioBackend.h>
#include <engine/Sprite.h>

#include <cstdlib>

namespace {

using main_scene_fixture::MainSceneFixture;
using AudioCall = room_fixture::AudioCall;

// Plays the room on simulated time: a test prepares the game state or the item list, enters a
// room, advances the clock, and reads back nodes, player counters, logs, ad calls and the recorded
// scene moves. Fever requests and queued popups are taken up at one-second ticks, hence the many
// waits of about a second. Whatever the entry itself must see has to be set before enterRoom(),
// which builds a new scene. The game state and the item list are shared and survive that, so some
// tests enter twice to check what is kept.
class MainSceneTest : public MainSceneFixture {
protected:
    /// The background music started, by name, in order.
    std::vector<std::string> music() const {
        // Includes what was played at entry, so tests look at back() for the latest piece.
        std::vector<std::string> out;
        for (const auto& c : audio->calls(AudioCall::kPlayMusic))
            out.push_back(c.path);
        return out;
    }
    long now() const { return BVUtils::TimeUtil::getNow(); }
    /// Lets n new items arrive through the game state's timer.
    void itemsArrive(int n) {
        // One interval at a time, with a second to spare, so that the timer runs out and starts
        // again for each item.
        for (int i = 0; i < n; ++i)
            advance(tuning.itemIntervalNormal + 1);
    }
    /// Taps a visible node by name; the button gate lets the next one through afterwards.
    void tapNode(const std::string& name) {
        engine::Vec2 at;
        // A failed ASSERT leaves only this helper. The calling test goes on, and its own checks
        // have to notice the missing tap.
        ASSERT_TRUE(touchPoint(name, at)) << name;
        tap(at);
        advance(0.6);
    }
    // Looked up by name on each call, and null when there is no such popup. Callers should ask
    // again after a tap instead of keeping the pointer, since closing removes the node.
    PopupTutorial* tutorialPopup() const {
        return dynamic_cast<PopupTutorial*>(
            roomBase()->getChildByName(MainScene::kPopupTutorialName));
    }
    /// Taps the tutorial popup's message box until it closes.
    void closeTutorialPopup() {
        // The limit of 10 taps keeps a popup that refuses to close from hanging the test. Without
        // a popup the loop does nothing.
        for (int i = 0; i < 10 && tutorialPopup(); ++i) {
            engine::ui::Widget* box = tutorialPopup()->getTouchArea();
            ASSERT_NE(box, nullptr);
            const engine::Size s = box->getContentSize();
            tap(box->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2)));
            advance(0.6);
        }
    }
};

TEST_F(MainSceneTest, WidgetsTakeTheirDrawingOrderAndPlaces) {
    enterRoom();
    const engine::Rect b = roomBase()->getRect();
    struct Case {
        const char* what;
        engine::Node* node;
        int k;
    };
    // The share popup is listed by its csb node, which is what hangs in the room's tree. A missing
    // popup yields null here and is caught by the assertion in the loop.
    const Case cases[] = {
        {"dust box", room->getRoomDustBox(), MainScene::kZDustBox},
        {"speech", room->getRoomSpeech(), MainScene::kZSpeech},
        {"fever", room->getRoomFever(), MainScene::kZFever},
        {"tv", room->getBtnTv(), MainScene::kZBtnTv},
        {"share", room->getBtnShare(), MainScene::kZBtnShare},
        {"setting", room->getBtnSetting(), MainScene::kZBtnSetting},
        {"footer", room->getRoomFooter(), MainScene::kZFooter},
        {"arrow", room->getIconArrow(), MainScene::kZIconArrow},
        {"bar", room->getRoomBarHelp(), MainScene::kZBarHelp},
        {"share popup", room->getPopupShare() ? room->getPopupShare()->getCsb() : nullptr,
         MainScene::kZPopup},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.node, nullptr) << c.what;
        EXPECT_EQ(c.node->getParent(), roomBase()) << c.what;
        EXPECT_EQ(c.node->getLocalZOrder(), MainScene::getZorder(c.k)) << c.what;
    }
    // The low numbers pass through unchanged, while those from 4 on are shifted by 1804: 4 becomes
    // 1808 and 19 becomes 1823. That leaves a wide gap between the two groups.
    EXPECT_EQ(MainScene::getZorder(1), 1);
    EXPECT_EQ(MainScene::getZorder(3), 3);
    EXPECT_EQ(MainScene::getZorder(4), 1808);
    EXPECT_EQ(MainScene::getZorder(19), 1823);
    ASSERT_NE(room->getBGSprite(), nullptr);
    // The sprite sits inside another node, and that node carries the order within the room.
    EXPECT_EQ(room->getBGSprite()->getParent()->getLocalZOrder(), 1);

    EXPECT_EQ(room->getRoomDustBox()->getPosition(), engine::Vec2(b.getMidX(), b.getMaxY() - 340));
    EXPECT_EQ(room->getBtnSetting()->getPosition(),
              engine::Vec2(b.getMaxX() - 160, b.getMaxY() - 360));
    EXPECT_EQ(room->getBtnShare()->getPosition(),
              engine::Vec2(b.getMaxX() - 160, b.getMaxY() - 210));
    EXPECT_EQ(room->getBtnTv()->getPosition(), engine::Vec2(b.getMinX() + 20, b.getMinY() + 360));
    EXPECT_FALSE(room->getPopupShare()->getCsb()->isVisible());

    // The areas that decide where new items go.
    const engine::Size box = room->getRoomDustBox()->getContentSize();
    // The dust box area reaches from the position of the box down to 250 points below its bottom.
    // With a box 300 high at y 1400 it starts at 1400 - 300 - 250 = 850 and is 550 high, so its
    // top is 1400 again.
    const engine::Vec2 at = room->getRoomDustBox()->getPosition();
    EXPECT_EQ(room->getBlockedArea().origin, engine::Vec2(30, 360));
    EXPECT_EQ(room->getDustBoxArea().origin,
              engine::Vec2(at.x - box.width / 2, at.y - box.height - 250));
    EXPECT_FLOAT_EQ(room->getDustBoxArea().size.height, box.height + 250);
    EXPECT_EQ(room->getItemArea().origin, engine::Vec2(50, 360));
    // Starting at x 50, this width puts the right edge 50 points short of the room's edge. The
    // height puts the top at 360 + maxY - 1160, that is 800 below the room's top.
    EXPECT_FLOAT_EQ(room->getItemArea().size.width, b.getMaxX() - 100);
    EXPECT_FLOAT_EQ(room->getItemArea().size.height, b.getMaxY() - 1160);
    // The lowered area, with its bottom at 200 instead of 360, is the one in force during a fever.
    room->setItemAddRect(true);
    EXPECT_EQ(room->getItemArea().origin, engine::Vec2(50, 200));
}

TEST_F(MainSceneTest, TheTvButtonShowsOnlyWithATalkUsedAndAVideoReady) {
    enterRoom();
    struct Case {
        int talkCount;
        bool idle;
        bool fever;
        bool visible;
    };
    // The button needs both conditions: at least one talk used and a video ready. Either one alone
    // leaves it hidden.
    const Case cases[] = {
        {0, true, false, false}, {1, false, false, false}, {1, true, false, true},
        {2, true, false, true},  {0, false, false, false},
    };
    // Puts the talk recovery ten minutes ahead, so that it does not come due and disturb the
    // counts set below.
    game->player.talkRecoverAt = now() + 600;
    for (const auto& c : cases) {
        game->player.talkCount = c.talkCount;
        game->isAdstirVideoIdle = c.idle;
        step(1);
        EXPECT_EQ(room->getBtnTv()->isVisible(), c.visible)
            << c.talkCount << " talks used, idle " << c.idle;
    }
    // During a fever the fever decides: the button stays as the fever left it (hidden).
    game->player.talkCount = 1;
    // One talk used and a video ready would show the button in normal play, so finding it hidden
    // below is the doing of the fever.
    game->isAdstirVideoIdle = true;
    game->feverRequest = 1;
    advance(1.1);
    EXPECT_TRUE(game->isFever);
    step(2);
    EXPECT_FALSE(room->getBtnTv()->isVisible());
}

TEST_F(MainSceneTest, ItemsArriveOverTimeInTheFreePartOfTheRoom) {
    // Seeds the random places again after the fixture's own seed, so that the run is repeatable.
    srand48(7);
    enterRoom();
    EXPECT_TRUE(items().empty());
    itemsArrive(3);
    const std::vector<Item*> placed = items();
    ASSERT_EQ(placed.size(), 3u);
    const auto entries = MainSceneItemData::getInstance()->getMainSceneItemList();
    ASSERT_EQ(entries.size(), 3u);
    const float winHeight = director()->getWinSize().height;
    for (size_t i = 0; i < placed.size(); ++i) {
        const MainSceneItemDTO& e = entries[i];
        // Tags count from 1000 in order of arrival while the names count from 1, so tag 1000 goes
        // with garbage_1.
        EXPECT_EQ(e.tag, 1000 + static_cast<int>(i));
        EXPECT_EQ(placed[i]->getTag(), e.tag);
        EXPECT_EQ(placed[i]->getName(),
                  engine::stringFormat("garbage_%d", static_cast<int>(i) + 1));
        const engine::Vec2 at(e.x, e.y);
        EXPECT_FALSE(room->getDustBoxArea().containsPoint(at));
        EXPECT_FALSE(room->getBlockedArea().containsPoint(at));
        EXPECT_GE(e.x, room->getItemArea().getMinX());
        EXPECT_LE(e.x, room->getItemArea().getMaxX());
        EXPECT_GE(e.y, room->getItemArea().getMinY());
        EXPECT_LE(e.y, room->getItemArea().getMaxY());
        // A smaller y gives a larger order, so items lower on the screen are drawn in front. The
        // fraction is cut off: in a window 1707 high, y 600.4 gives 1109.6 and so 1109.
        EXPECT_EQ(e.ZOrder, static_cast<int>(winHeight + 3 - e.y));
        EXPECT_EQ(placed[i]->getLocalZOrder(), e.ZOrder);
        EXPECT_EQ(placed[i]->getStartPosition(), at);
    }
    // A new room shows the same items where they lay.
    MainScene* first = room;
    enterRoom();
    // The first room was still running when the second was made, so the addresses must differ. The
    // old pointer is only compared, since the scene behind it may be gone.
    EXPECT_NE(room, first);
    ASSERT_EQ(items().size(), 3u);
    EXPECT_EQ(items()[0]->getStartPosition(), engine::Vec2(entries[0].x, entries[0].y));
    EXPECT_EQ(MainSceneItemData::getInstance()->getMainSceneItemList().size(), 3u);
}

TEST_F(MainSceneTest, TimeAwayBringsTheCatchUpItemsOnReturn) {
    enterRoom();
    EXPECT_TRUE(items().empty());
    // Moves the clock without playing the frames in between, as when the app is suspended.
    engine::Clock::getInstance()->jump(3 * 3600);
    // Must come before the foreground event: the game state first works out the items owed for the
    // time away, then the event lets the room place them.
    game->onResume(now());
    foreground();
    step(1);
    // The room holds item_max items; every one of them is placed.
    EXPECT_EQ(static_cast<int>(items().size()), tuning.itemMax);
    // A tag of -1 marks an entry that the room has not placed yet.
    for (const auto& e : MainSceneItemData::getInstance()->getMainSceneItemList())
        EXPECT_NE(e.tag, -1);
}

TEST_F(MainSceneTest, ASwipedItemEarnsItsPointsMovesTheGaugeAndLeavesTheRoom) {
    addPlacedEntry(2, 1000, 300, 600);
    enterRoom();
    ASSERT_EQ(items().size(), 1u);
    advance(1.0);
    const float barBefore = room->getRoomBarHelp()->getLoadingBar()->getPositionX();
    Item* item = items()[0];
    // Copied now, because the node is gone by the time the tag is looked up at the end.
    const int tag = item->getTag();
    audio->clear();
    // At 0.6 seconds the item has landed and paid its points, but its end animation still runs, so
    // its tag is in the list of removed items. Node and entry disappear only after the longer wait
    // below.
    swipeUp(item, 0.6);
    EXPECT_EQ(game->player.carePoint, 5);
    EXPECT_EQ(game->player.totalCarePoint, 5);
    EXPECT_EQ(game->player.careCount, 1);
    EXPECT_EQ(game->player.totalCareCount, 1);
    EXPECT_EQ(game->getListenerAppearanceCount(2), 1);
    EXPECT_EQ(room->getRemovedItemTags(), std::vector<int>{tag});
    advance(2.0);
    EXPECT_GT(room->getRoomBarHelp()->getLoadingBar()->getPositionX(), barBefore);
    EXPECT_EQ(roomBase()->getChildByTag(tag), nullptr);
    EXPECT_TRUE(MainSceneItemData::getInstance()->getMainSceneItemList().empty());
    const auto fx = effects();
    EXPECT_NE(std::find(fx.begin(), fx.end(), "se_item_a.mp3"), fx.end());
}

TEST_F(MainSceneTest, ACareWordEveryIntervalOfRemovals) {
    for (int i = 0; i < 3; ++i)
        addPlacedEntry(1, 1000 + i, 150 + 300 * i, 600);
    game->saveRemovedItemHistory(1); // met before: no new-listener popup in between
    enterRoom();
    advance(1.0);
    engine::Label* text = room->getRoomSpeech()->getSpeechTextNode();
    ASSERT_NE(text, nullptr);
    std::vector<int> careCounts;
    // The list is taken once, before the first swipe, so the pointers to the remaining items stay
    // usable while the earlier ones leave.
    for (Item* item : items()) {
        swipeUp(item);
        careCounts.push_back(game->player.careCount);
    }
    // The third removal completes the interval, so the counter goes 1, 2 and then back to 0 as the
    // care word is spoken.
    EXPECT_EQ(careCounts, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(text->getString(), "ありがとう");
}

TEST_F(MainSceneTest, AFirstTimeItemQueuesTheNewListenerPopupForTheNextTick) {
    addPlacedEntry(1, 1000, 200, 600);
    addPlacedEntry(1, 1001, 700, 600);
    enterRoom();
    advance(1.0);
    swipeUp(items()[0], 0.5);
    // Shown at a one-second tick: the queue may still hold it for a moment.
    advance(1.0);
    // The item leaves the queue when its popup is made.
    EXPECT_TRUE(game->listenerQueue.empty());
    ASSERT_NE(room->getPopupListener(), nullptr);
    EXPECT_TRUE(room->getIsListenerPopupOpen());
    EXPECT_TRUE(game->canNewListenerFever);
    AlbumPopupItem* popup = room->getPopupListener();
    EXPECT_EQ(popup->getParent(), roomBase());
    EXPECT_EQ(popup->getTag(), MainScene::kTagPopupListener);
    EXPECT_EQ(popup->getLocalZOrder(), MainScene::getZorder(MainScene::kZPopupListener));
    EXPECT_EQ(popup->getDto().itemId, 1);
    const auto fx = effects();
    EXPECT_NE(std::find(fx.begin(), fx.end(), "se_coin_get.mp3"), fx.end());
    EXPECT_EQ(popups(), std::vector<std::string>{"album_popup_listener"});
    EXPECT_EQ(adCount("hideImobileNative"), 1);

    // The second removal of the same item queues nothing; the popup's close button shuts it.
    advance(1.0);
    tapNode("btn_01");
    advance(1.0);
    EXPECT_EQ(room->getPopupListener(), nullptr);
    EXPECT_FALSE(room->getIsListenerPopupOpen());
    EXPECT_FALSE(game->canNewListenerFever);
    EXPECT_EQ(adCount("showImobileNative"), 2); // the room's entry, and after the popup
    // The first item has left the room, so index 0 is now the second one, of the same kind.
    swipeUp(items()[0], 2.0);
    EXPECT_TRUE(game->listenerQueue.empty());
    EXPECT_EQ(room->getPopupListener(), nullptr);
}

TEST_F(MainSceneTest, AFeverDoublesPointsRainsItemsAndEnds) {
    enterRoom();
    game->feverRequest = 1;
    advance(1.0);
    // The request is used up when the fever starts, so it cannot start another one by itself.
    EXPECT_EQ(game->feverRequest, 0);
    EXPECT_TRUE(game->isFever);
    EXPECT_EQ(music().back(), MainScene::kFeverMusic);
    EXPECT_TRUE(audio->calls(AudioCall::kPlayMusic).back().loop);
    EXPECT_FALSE(room->getBtnSetting()->isVisible());
    EXPECT_FALSE(room->getBtnShare()->isVisible());
    EXPECT_FALSE(room->getBtnTv()->isVisible());
    EXPECT_FALSE(room->getRoomFooter()->getButtonTalk()->isVisible());
    EXPECT_EQ(room->getItemArea().getMinY(), 200);

    // Items rain every fever_itemInterval (0.5 s) once the cut-in has played, up to item_max.
    advance(5.0);
    EXPECT_EQ(static_cast<int>(items().size()), tuning.itemMax);
    EXPECT_EQ(game->player.nextAddItemTime, 0); // the normal item timer rests
    for (const auto& e : MainSceneItemData::getInstance()->getMainSceneItemList())
        EXPECT_LE(e.y, room->getItemArea().getMaxY());

    // A swiped item pays the fever rate and does not count toward the care word. (Items
    // that rained behind the footer or another item cannot be reached: the first that can.)
    int64_t base = 0;
    // A swipe that does not reach its item leaves totalCareCount at 0 and the loop tries the next
    // one. It stops at the first that counts, so base belongs to the item that paid: a base of 5
    // would give 10 points.
    for (Item* item : items()) {
        if (item->getItemEntity().rarity == "E")
            continue; // an event item pays a share of the fans, none yet
        base = item->getItemEntity().baseCarePoint;
        swipeUp(item);
        if (game->player.totalCareCount != 0)
            break;
    }
    EXPECT_EQ(game->player.carePoint, base * 2);
    EXPECT_EQ(game->player.careCount, 0);
    EXPECT_EQ(game->player.totalCareCount, 1);
    // No new-listener popup while the fever runs, though the item is new.
    EXPECT_EQ(game->listenerQueue.size(), 1u);
    // Two more ticks pass with the listener waiting in the queue, enough to show that the fever
    // holds it back.
    advance(2.0);
    EXPECT_EQ(room->getPopupListener(), nullptr);

    // fever_time (30 s) after the cut-in: the room is itself again.
    advance(30.0);
    // The wait is counted from before the end of the fever, whose time has partly passed already,
    // so 30 more seconds are sure to run it out.
    EXPECT_FALSE(game->isFever);
    EXPECT_EQ(music().back(), SceneVane::kRoomMusic);
    EXPECT_TRUE(room->getBtnSetting()->isVisible());
    EXPECT_TRUE(room->getBtnShare()->isVisible());
    EXPECT_TRUE(room->getRoomFooter()->getButtonTalk()->isVisible());
    EXPECT_EQ(room->getItemArea().getMinY(), 360);
    EXPECT_GT(game->player.nextAddItemTime, 0);
    // The queued listener is shown now.
    advance(1.5);
    EXPECT_NE(room->getPopupListener(), nullptr);
}

TEST_F(MainSceneTest, TheFeverMusicPlaysThroughTheDesktopAudioBackend) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The dummy driver is set just before, because the backend must already be open on the next
    // line. It needs no sound device, and the 0 in that call keeps a driver chosen from outside.
    auto mixer = std::make_shared<engine::SdlMixerAudioBackend>();
    ASSERT_TRUE(mixer->isOpen());
    // Swapped in before the entry, so that the room's music goes through the mixer too.
    engine::AudioEngine::getInstance()->setBackend(mixer);
    enterRoom();
    // Drops the messages of the entry, so the counts below concern the fever music alone.
    logs().clear();
    game->feverRequest = 1;
    advance(1.0);
    EXPECT_TRUE(game->isFever);
    EXPECT_TRUE(mixer->isBackgroundMusicPlaying());
    EXPECT_EQ(logs().count("cannot"), 0);
    EXPECT_GE(logs().count("decoded"), 1);
    // Gives the recording backend back, as the rest of the fixture expects it.
    engine::AudioEngine::getInstance()->setBackend(audio);
}

TEST_F(MainSceneTest, ShareOffersLastOnlyUntilTheFirstTick) {
    game->canNewTalkFever = true;
    game->canEvolutionFever = true;
    game->canNewListenerFever = true;
    enterRoom();
    EXPECT_TRUE(game->canNewTalkFever);
    // Just past the first one-second tick, which is what withdraws the offers.
    advance(1.05);
    EXPECT_FALSE(game->canNewTalkFever);
    EXPECT_FALSE(game->canEvolutionFever);
    EXPECT_TRUE(game->canNewListenerFever); // the popup's own offer
}

TEST_F(MainSceneTest, AFullGaugeMovesToTheStoryUnlessSwipingIsLocked) {
    // Exactly the number the current grade asks for, which already counts as full.
    game->player.carePoint = game->getUnlockCountsInGrade();
    addNewEntry(1, 0);
    enterRoom();
    // The move starts at the first frame after the entry: the curtain whites in first.
    ASSERT_NE(room->getTalkCurtain(), nullptr);
    EXPECT_TRUE(room->getIsMovingScene());
    const auto fx = effects();
    EXPECT_NE(std::find(fx.begin(), fx.end(), "se_switch.mp3"), fx.end());
    // The move has begun, but the next scene is requested only once the curtain has closed.
    EXPECT_TRUE(moves.empty());
    advance(2.0);
    EXPECT_EQ(moves, std::vector<SceneVane::kSceneType>{SceneVane::kStory});
    EXPECT_EQ(SceneFactory::lastRequested(), SceneVane::kStory);
}

TEST_F(MainSceneTest, ASpecialItemLocksSwipesAndTheStoryMove) {
    addPlacedEntry(1, 1000, 200, 600);
    addPlacedEntry(4, 1001, 700, 600, 1); // an item of another type
    enterRoom();
    advance(1.0);
    ASSERT_EQ(items().size(), 2u);
    Item* normal = items()[0];
    // items() goes by tag, so 1000 is the normal item and 1001 the special one.
    Item* special = items()[1];
    swipeUp(special, 1.5);
    EXPECT_TRUE(room->getIsSwipeLocked());
    EXPECT_EQ(game->player.carePoint, 0); // it is not a care point item
    // Further swipes are refused and a full gauge does not leave the room.
    swipeUp(normal, 1.5);
    EXPECT_EQ(game->player.carePoint, 0);
    // The refused item is still in the room and can be swiped on a later visit.
    EXPECT_NE(roomBase()->getChildByTag(normal->getTag()), nullptr);
    game->player.carePoint = game->getUnlockCountsInGrade();
    advance(1.0);
    EXPECT_FALSE(room->getIsMovingScene());
    EXPECT_TRUE(moves.empty());
    // A new visit is unlocked again.
    enterRoom();
    // The lock belongs to the scene object, so a new room starts without it.
    EXPECT_FALSE(room->getIsSwipeLocked());
}

TEST_F(MainSceneTest, TheEventFeverIsOfferedOnceAtTheFirstEntry) {
    // Differs from the version the player has seen, which makes the offer due. Closing the popup
    // stores 3 for the player, so the next entry finds both equal and stays quiet.
    game->setting.event_fever = 3;
    enterRoom();
    PopupTutorial* popup = tutorialPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), MainScene::getZorder(MainScene::kZPopup));
    advance(1.0);
    // The message holds one escaped line break, which the popup turns into two shown lines.
    EXPECT_EQ(popup->getShownLines()[0], "イベント開催中");
    EXPECT_EQ(popup->getShownLines()[1], "フィーバーをどうぞ");
    EXPECT_FALSE(game->isFever);
    EXPECT_FALSE(game->isFirstRoomEntry);
    closeTutorialPopup();
    EXPECT_EQ(tutorialPopup(), nullptr);
    EXPECT_EQ(game->player.eventFeverVer, 3);
    // The fever starts at the next one-second tick.
    advance(1.0);
    EXPECT_TRUE(game->isFever);
    // Another entry does not offer it again.
    enterRoom();
    EXPECT_EQ(tutorialPopup(), nullptr);
}

TEST_F(MainSceneTest, TheTvPopupCancelsOrPlaysTheVideo) {
    enterRoom();
    game->player.talkCount = 2;
    // A recovery in the distant future, so that only the video's reward can bring the talks back
    // here.
    game->player.talkRecoverAt = now() + 600;
    game->isAdstirVideoIdle = true;
    advance(1.0);
    ASSERT_TRUE(room->getBtnTv()->isVisible());

    // Not watching only gives the in-feed ad back.
    tapNode("btn_tv");
    ASSERT_NE(room->getPopupTv(), nullptr);
    EXPECT_EQ(room->getPopupTv()->getName(), MainScene::kPopupTvName);
    EXPECT_EQ(popups(), std::vector<std::string>{"popupTv"});
    // The entry has shown this ad already, so the check compares with the count at this point.
    const int shownBefore = adCount("showImobileNative");
    tapNode("btn_02");
    EXPECT_EQ(room->getPopupTv(), nullptr);
    EXPECT_EQ(roomBase()->getChildByName(MainScene::kPopupTvName), nullptr);
    EXPECT_EQ(adCount("showImobileNative"), shownBefore + 1);
    EXPECT_EQ(adCount("showAdstirVideo"), 0);
    EXPECT_EQ(tutorialPopup(), nullptr);

    // Watching plays the video; its reward gives the talks back with a notice.
    tapNode("btn_tv");
    tapNode("btn_01");
    EXPECT_EQ(adCount("showAdstirVideo"), 1);
    // The simulated video ends outside the frames. It is waited for in real time first, and the
    // frames after it let the room take the reward.
    activity->waitForIdle();
    advance(0.5);
    EXPECT_FALSE(game->isTvRewardInRoom);
    // The reward clears both used talks at once, from 2 to 0.
    EXPECT_EQ(game->player.talkCount, 0);
    ASSERT_NE(tutorialPopup(), nullptr);
    EXPECT_EQ(tutorialPopup()->getShownLines()[0], "トークが回復しました");
    closeTutorialPopup();
    EXPECT_EQ(tutorialPopup(), nullptr);
}

TEST_F(MainSceneTest, PendingRewardNoticesComeAfterTheCurtainOfAReturn) {
    struct Case {
        bool inRoom, inTalk, unrewarded;
        const char* notice; // "" for none
    };
    const Case cases[] = {
        {true, false, false, "トークが回復しました"},
        {false, true, false, "トークで回復しました"},
        {false, false, true, "最後まで見てね"},
        {false, false, false, ""},
    };
    // Each round sets all the flags again, because the game state carries over from one room to
    // the next.
    for (const auto& c : cases) {
        game->needsRoomCurtain = true;
        game->isTvRewardInRoom = c.inRoom;
        game->isTvRewardInTalk = c.inTalk;
        game->isTvVideoUnrewarded = c.unrewarded;
        enterRoom();
        EXPECT_NE(roomBase()->getChildByTag(MainScene::kTagCurtain), nullptr) << c.notice;
        advance(1.5);
        EXPECT_EQ(roomBase()->getChildByTag(MainScene::kTagCurtain), nullptr) << c.notice;
        EXPECT_FALSE(game->needsRoomCurtain);
        // The flags are used up whichever one was set. Left standing, a flag would bring its
        // notice again at the next entry.
        EXPECT_FALSE(game->isTvRewardInRoom);
        EXPECT_FALSE(game->isTvRewardInTalk);
        EXPECT_FALSE(game->isTvVideoUnrewarded);
        if (*c.notice) {
            ASSERT_NE(tutorialPopup(), nullptr) << c.notice;
            EXPECT_EQ(tutorialPopup()->getShownLines()[0], c.notice);
        } else {
            EXPECT_EQ(tutorialPopup(), nullptr);
        }
        // Does nothing in the last case, where no popup came.
        closeTutorialPopup();
    }
}

TEST_F(MainSceneTest, TheReviewPopupComesHalfASecondAfterATickThatAllowsIt) {
    game->isReviewRequested = true;
    enterRoom();
    // The tick at 1 second makes the popup but leaves it hidden. It appears at about 1.5, so 1.1
    // finds it hidden and the 0.5 added below finds it shown.
    advance(1.1);
    ASSERT_NE(room->getPopupReview(), nullptr);
    EXPECT_FALSE(room->getPopupReview()->isVisible());
    // The request stands until the popup is really shown, not merely made.
    EXPECT_TRUE(game->isReviewRequested);
    advance(0.5);
    EXPECT_TRUE(room->getPopupReview()->isVisible());
    EXPECT_FALSE(game->isReviewRequested);
    EXPECT_EQ(room->getPopupReview()->getLocalZOrder(), MainScene::getZorder(MainScene::kZPopup));
    // "Not now" closes it and brings the in-feed ad back.
    advance(1.0);
    const int shown = adCount("showImobileNative");
    tapNode("btn_1");
    advance(1.0);
    EXPECT_EQ(adCount("showImobileNative"), shown + 1);
    advance(2.0);
    EXPECT_EQ(popups(), std::vector<std::string>{});
}

TEST_F(MainSceneTest, ButtonsAndFooterRequestTheirScenes) {
    struct Case {
        const char* button;
        SceneVane::kSceneType scene;
    };
    const Case cases[] = {
        {"btn_talk", SceneVane::kTalk},
        {"btn_album", SceneVane::kAlbum},
        {"btn_setting", SceneVane::kSetting},
    };
    for (const auto& c : cases) {
        moves.clear();
        // A new room for each button, since the previous tap has moved away from the last one.
        enterRoom();
        advance(0.6);
        engine::Vec2 at;
        ASSERT_TRUE(touchPoint(c.button, at)) << c.button;
        tap(at);
        // Two frames are enough because these moves have no curtain to wait for, unlike the move
        // to the story.
        step(2);
        EXPECT_EQ(moves, std::vector<SceneVane::kSceneType>{c.scene}) << c.button;
        advance(0.6);
    }
}

TEST_F(MainSceneTest, AMoveOfAnotherTypeIsLoggedAndIgnored) {
    enterRoom();
    room->onMoveScene(3);
    // The whole text is matched, including its number, so a change to the logged message has to be
    // made here as well.
    EXPECT_EQ(logs().count("function:onMoveScene line:281"), 1);
    EXPECT_FALSE(room->getIsMovingScene());
    EXPECT_TRUE(moves.empty());
}

TEST_F(MainSceneTest, TheHundredthItemTagIsLoggedAndTheSpareOneUsed) {
    MainSceneItemData* list = MainSceneItemData::getInstance();
    // Takes the tags 1000 to 1099, one hundred in all, which leaves just the spare 1100.
    for (int tag = 1000; tag < 1100; ++tag) {
        MainSceneItemDTO e;
        e.tag = tag;
        e.itemId = 99; // no row: not shown
        list->addMainSceneItem(e);
    }
    enterRoom();
    EXPECT_EQ(room->getUnUseItemTag(), 1100);
    EXPECT_EQ(logs().count("function:getUnUseItemTag line:957"), 1);
    // A tag in the middle becomes free and is handed out again, ahead of the spare one.
    list->removeMainSceneItem(1042);
    EXPECT_EQ(room->getUnUseItemTag(), 1042);
}

TEST_F(MainSceneTest, EntriesWhoseItemIsGoneAreNotShownAndNewOnesAreDropped) {
    MainSceneItemDTO kept;
    kept.tag = 1003;
    kept.itemId = 77; // no such row
    MainSceneItemData::getInstance()->addMainSceneItem(kept);
    addNewEntry(77);
    addNewEntry(1);
    enterRoom();
    EXPECT_EQ(items().size(), 1u);
    const auto entries = MainSceneItemData::getInstance()->getMainSceneItemList();
    // The entry placed earlier stays in the list although nothing is drawn for it, and the new
    // entry with the unknown item is removed. That leaves the kept one and item 1.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].tag, 1003);
    EXPECT_EQ(entries[1].itemId, 1);
    // The search for a free tag starts at 1000 and not after the highest tag in use, 1003.
    EXPECT_EQ(entries[1].tag, 1000);
}

TEST_F(MainSceneTest, LeavingTheRoomDeletesLandedItemsAndKeepsFlyingOnes) {
    addPlacedEntry(1, 1000, 200, 600);
    addPlacedEntry(2, 1001, 700, 600);
    enterRoom();
    advance(1.0);
    Item* landing = items()[0];
    Item* flying = items()[1];
    // Both tags are copied while the nodes live, since leaving the room destroys them.
    const int landedTag = landing->getTag();
    const int flyingTag = flying->getTag();
    // The first lands, the second is thrown, and the room is left before either is done.
    const engine::Vec2 a = fingerOn(landing);
    swipe(a, a + engine::Vec2(0, 250), 6);
    advance(0.6); // landed; its end animation runs
    ASSERT_EQ(room->getRemovedItemTags(), std::vector<int>{landedTag});
    const engine::Vec2 b = fingerOn(flying);
    // No wait follows, so the item is still in the air when the scene changes.
    swipe(b, b + engine::Vec2(0, 250), 3);
    const int64_t points = game->player.carePoint;
    runScene(main_scene_fixture::StandInScene::create(SceneVane::kAlbum));
    // The director swaps scenes at the end of a frame, so the old room is left only after
    // stepping.
    step(2);
    EXPECT_EQ(game->player.carePoint, points); // the flying one earned nothing
    EXPECT_FALSE(game->isFever);
    const auto entries = MainSceneItemData::getInstance()->getMainSceneItemList();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].tag, flyingTag);
    // Back in the room, the flying one lies where it lay.
    enterRoom();
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(items()[0]->getTag(), flyingTag);
}

TEST_F(MainSceneTest, TheInfeedSuggestionWaitsItsTimeAndItsInterval) {
    for (int i = 0; i < 2; ++i)
        addPlacedEntry(2, 1000 + i, 200 + 500 * i, 600);
    enterRoom();
    advance(1.0);
    const long before = now();
    swipeUp(items()[0]);
    // infeed_wait_time (10 s) later the dust box suggests the ad.
    advance(9.0);
    EXPECT_EQ(game->getLastInfeedDisplayedAt(), 0);
    advance(1.5);
    EXPECT_GE(game->getLastInfeedDisplayedAt(), before + 10);
    EXPECT_EQ(room->getRoomSpeech()->getSpeechTextNode()->getString(), "おすすめがあるよ");
    // Within infeed_interval (60 s) another removal suggests nothing.
    const long shownAt = game->getLastInfeedDisplayedAt();
    swipeUp(items()[0]);
    // More than the waiting time of 10 seconds, so it is the 60-second interval alone that holds
    // the suggestion back.
    advance(12.0);
    EXPECT_EQ(game->getLastInfeedDisplayedAt(), shownAt);
}

TEST_F(MainSceneTest, NoFreePlaceStillPlacesTheItem) {
    // A subclass, because the blocked area can be set only from inside the scene's class.
    class Cramped final : public MainScene {
    public:
        static Cramped* make() {
            auto* s = new Cramped();
            s->init();
            s->autorelease();
            // Every place of the room is blocked.
            s->blockedArea = engine::Rect(-10000, -10000, 20000, 20000);
            return s;
        }
    };
    Cramped* cramped = Cramped::make();
    // Set by hand, because enterRoom() is not used here and items() reads the room from this
    // member.
    room = cramped;
    runScene(cramped);
    ItemEntity row;
    game->getItemEntityById(1, row);
    cramped->deployItem(row, engine::Vec2(), 0, -1, 0);
    EXPECT_EQ(items().size(), 1u);
    // The search for a place gives up and logs once instead of trying forever, and the item is
    // placed anyway.
    EXPECT_EQ(logs().count("no free place"), 1);
}

TEST_F(MainSceneTest, TheRankingAnswerReachesTheBarOnTheNextFrame) {
    enterRoom();
    room->rankingInfoCB(7, "x");
    ASSERT_NE(room->getRoomBarHelp()->getRankBtn(), nullptr);
    auto* rank =
        dynamic_cast<engine::Label*>(room->getRoomBarHelp()->getRankBtn()->getChildByName("text"));
    ASSERT_NE(rank, nullptr);
    // No frame has run since the call, so the label still has its old text. The answer is put off
    // to a frame, where changing nodes is in order.
    EXPECT_NE(rank->getString(), "7位");
    step(2);
    EXPECT_EQ(rank->getString(), "7位");
}

TEST_F(MainSceneTest, TheShareButtonOpensTheRoomsShareWithItsDailyOffer) {
    enterRoom();
    advance(1.0);
    // The entry may have hidden the ad before, so only the increase caused by the tap is checked.
    const int hidden = adCount("hideImobileNative");
    tapNode("btn_share");
    PopupShare* share = room->getPopupShare();
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->getIsInMain());
    // The explicit cast is needed because the test macro takes a bool, and it asks only whether a
    // callback is set.
    EXPECT_TRUE(static_cast<bool>(share->closeCallback));
    EXPECT_EQ(share->getParentNode(), room);
    EXPECT_EQ(adCount("hideImobileNative"), hidden + 1);
}

TEST_F(MainSceneTest, TheNewListenerPopupSharesThroughTheRoomsSharePopup) {
    addPlacedEntry(1, 1000, 300, 600);
    enterRoom();
    advance(1.0);
    swipeUp(items()[0], 0.5);
    advance(1.5); // the popup comes at the tick and its entrance plays
    ASSERT_NE(room->getPopupListener(), nullptr);
    PopupShare* share = room->getPopupShare();
    ASSERT_NE(share, nullptr);
    // The popup exists from the entry on, but it has no parent until something opens it.
    EXPECT_EQ(share->getParentNode(), nullptr);
    tapNode("btn_00");
    // The same share popup object is reused, now tied to the room, and the listener popup stays
    // open behind it.
    EXPECT_EQ(share->getParentNode(), room);
    EXPECT_FALSE(share->getIsInMain()); // left as it was: the daily offer is the room's own
    EXPECT_NE(room->getPopupListener(), nullptr);
}

} // namespace
