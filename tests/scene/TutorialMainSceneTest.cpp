// The tutorial room's script as a player meets it: the first items and the one swipe, the
// steps that wait for the guide's popup or for an empty room, the listener card only where
// the script wants it, the guards for steps nothing could finish, the talk button, the
// fever and the hand-over to the room.
#include "Scene/TutorialMainScene.h"
#include "Data/MainSceneItemData.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/Item.h"
#include "Element/Room/RoomFooter.h"
#include "Element/Tutorial/PopupTutorial.h"

#include "SceneFixture.h"

#include <engine/Button.h>
#include <engine/Widget.h>

#include <set>

namespace {

using room_fixture::AudioCall;
using scene_fixture::SceneFixture;

class TutorialMainSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        stubScenesExcept({SceneVane::kTutorialRoom});
        useListenerFigures();
        PlayerSettingEntity s = game->getPlayerSettingInfo();
        s.bgm = true;
        s.se = true;
        game->setPlayerSettingInfo(s);
    }

    /// The fixture's items drawn as listeners (the room builds each from people.csb).
    void useListenerFigures() {
        std::string document = game_fixture::settingsDocument(tuning);
        for (size_t at = document.find("\"item.png\""); at != std::string::npos;
             at = document.find("\"item.png\"", at))
            document.replace(at, 10, "\"people.csb\"");
        for (size_t at = document.find("\"thumb.png\""); at != std::string::npos;
             at = document.find("\"thumb.png\"", at))
            document.replace(at, 11, "\"listener_001_s.png\"");
        master_fixture::importDocument(kMasterType::setting, document,
                                       PlayerDAO::getInstance()->getDBPath());
        testing_support::reloadCachedMasters();
        game->updateAvailableItemEntityList();
    }

    /// The tutorial room in a phase, entered and one frame into its script.
    TutorialMainScene* open(int phase) {
        game->setTutorialPhase(phase);
        PlayerEntity p = game->getPlayerInfo();
        p.stageId = phase == 0 ? 1 : 2;
        game->setPlayerInfo(p);
        TutorialMainScene* room = TutorialMainScene::create();
        EXPECT_NE(room, nullptr);
        runScene(room);
        step(3);
        return room;
    }
    PopupTutorial* guide(TutorialMainScene* room) {
        return dynamic_cast<PopupTutorial*>(
            room->getBaseNode()->getChildByName(MainScene::kPopupTutorialName));
    }
    /// Waits for the guide's popup and taps through it, page by page, until it has gone.
    void readGuide(TutorialMainScene* room) {
        for (int i = 0; i < 90 && !guide(room); ++i)
            step();
        PopupTutorial* popup = guide(room);
        ASSERT_NE(popup, nullptr);
        engine::RefPtr<PopupTutorial> keep(popup);
        for (int page = 0; page < 8 && guide(room) == popup; ++page) {
            advance(1.0);
            if (popup->isTouchable())
                press(popup->getTouchArea());
        }
        for (int i = 0; i < 30 && guide(room) == popup; ++i)
            step();
        EXPECT_NE(guide(room), popup);
    }
    Item* itemAt(TutorialMainScene* room, const MainSceneItemDTO& entry) {
        return dynamic_cast<Item*>(room->getBaseNode()->getChildByTag(entry.tag));
    }
    std::vector<MainSceneItemDTO> items() {
        return MainSceneItemData::getInstance()->getMainSceneItemList();
    }
    /// Swipes the item into the dust box the way a finger does.
    void swipeItem(Item* item) {
        const engine::Vec2 from = fingerOn(item);
        swipe(from, from + engine::Vec2(0, 160), 4);
    }
};

TEST_F(TutorialMainSceneTest, AFirstStartFillsTheEightPlacesAndOnlyTheItemAt650TakesTouches) {
    PlayerEntity p = game->getPlayerInfo();
    p.totalCarePoint = 70;
    p.carePoint = 20;
    game->setPlayerInfo(p);
    TutorialMainScene* room = open(TutorialMainScene::kPhaseItem);
    EXPECT_EQ(game->getPlayerInfo().totalCarePoint, 0); // a new start
    EXPECT_EQ(game->getPlayerInfo().stageId, 2);
    const auto placed = items();
    ASSERT_EQ(placed.size(), 8u);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].x, TutorialMainScene::kFirstItemPlaces[i].x);
        EXPECT_EQ(placed[i].y, TutorialMainScene::kFirstItemPlaces[i].y);
        EXPECT_GT(placed[i].itemId, 0);
    }
    readGuide(room);
    EXPECT_EQ(room->getSubPhase(), 3);
    for (const auto& entry : items()) {
        Item* item = itemAt(room, entry);
        ASSERT_NE(item, nullptr);
        const bool target = entry.x == 650;
        EXPECT_EQ(item->getTouchArea()->isTouchEnabled(), target) << entry.x;
        EXPECT_EQ(item->getIconArrow() != nullptr, target) << entry.x;
    }
    // The swipe, then its listener card: closing the card moves on to phase 2.
    for (const auto& entry : items())
        if (entry.x == 650)
            swipeItem(itemAt(room, entry));
    advance(3.0);
    ASSERT_NE(room->getPopupListener(), nullptr);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseItem);
    room->closePopupListener();
    advance(1.0);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseMood);
    EXPECT_EQ(items().size(), 7u);
}

TEST_F(TutorialMainSceneTest, WithNothingToDrawThePlacesStayEmptyAndNoStepWaitsForAnItem) {
    for (auto& item : tuning.items)
        item.unlockCarePoint = 1000000; // none is available yet
    useListenerFigures();
    TutorialMainScene* room = open(TutorialMainScene::kPhaseItem);
    EXPECT_TRUE(items().empty());
    readGuide(room);
    step(2);
    // No item to swipe and no card to close: on to phase 2, whose room is empty already,
    // but only once its guide has been read.
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseMood);
    advance(3.0);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseMood);
    readGuide(room);
    step(2);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseTalk);
}

TEST_F(TutorialMainSceneTest, WithThePlaceAt650EmptyTheSwipeStepPointsAtAnotherItem) {
    TutorialMainScene* room = open(TutorialMainScene::kPhaseItem);
    // The draw left the place at 650 empty.
    for (const auto& entry : items()) {
        if (entry.x != 650)
            continue;
        room->getBaseNode()->removeChildByTag(entry.tag);
        MainSceneItemData::getInstance()->removeMainSceneItem(entry.tag);
    }
    ASSERT_EQ(items().size(), 7u);
    readGuide(room);
    const MainSceneItemDTO first = items().front();
    EXPECT_EQ(room->getSwipeItemTag(), first.tag);
    EXPECT_TRUE(itemAt(room, first)->getTouchArea()->isTouchEnabled());
    EXPECT_NE(itemAt(room, first)->getIconArrow(), nullptr);
    EXPECT_TRUE(logs().contains("no item at x 650"));
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseItem); // it waits for that swipe
}

TEST_F(TutorialMainSceneTest, AListenerMetBeforeGivesNoCardAndTheSwipeStepStillEnds) {
    // Every listener has been met (an earlier, interrupted run of the tutorial).
    for (const auto& item : tuning.items)
        game->saveRemovedItemHistory(item.id);
    TutorialMainScene* room = open(TutorialMainScene::kPhaseItem);
    readGuide(room);
    for (const auto& entry : items())
        if (entry.x == 650)
            swipeItem(itemAt(room, entry));
    advance(3.0);
    EXPECT_EQ(room->getPopupListener(), nullptr);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseMood);
    EXPECT_TRUE(logs().contains("no listener popup follows the swipe"));
}

TEST_F(TutorialMainSceneTest, TheListenerCardBelongsToTheSwipeStepOnly) {
    TutorialMainScene* room = open(TutorialMainScene::kPhaseMood);
    ItemEntity row;
    game->getItemEntityById(1, row);
    game->listenerQueue.push_back(row);
    room->showPopupListenerIfPossible();
    EXPECT_EQ(room->getPopupListener(), nullptr);
    EXPECT_EQ(game->listenerQueue.size(), 1u);

    // A card that is open in another phase closes without moving the script on.
    room->showPopupListener(row);
    ASSERT_NE(room->getPopupListener(), nullptr);
    const int sub = room->getSubPhase();
    room->closePopupListener();
    advance(1.0);
    EXPECT_EQ(room->getPopupListener(), nullptr);
    EXPECT_EQ(room->getSubPhase(), sub);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseMood);
}

TEST_F(TutorialMainSceneTest, ClearingTheRoomCountsOnlyAfterTheGuideHasSpoken) {
    // Phase 2 resumed with an empty room: nothing happens while the guide speaks.
    TutorialMainScene* room = open(TutorialMainScene::kPhaseMood);
    EXPECT_TRUE(items().empty());
    advance(4.0);
    EXPECT_EQ(room->getSubPhase(), 1);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseMood);
    readGuide(room);
    step(2);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseTalk);
}

TEST_F(TutorialMainSceneTest, TheTalkButtonWorksOnlyAtTheTalkStepAndLeadsToTheTutorialTalk) {
    TutorialMainScene* room = open(TutorialMainScene::kPhaseTalk);
    RoomFooter* footer = room->getRoomFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_FALSE(footer->getButtonAlbum()->isEnabled());
    EXPECT_FALSE(footer->getButtonTalk()->isEnabled());
    EXPECT_FALSE(room->getBtnSetting()->isVisible());
    press(footer->getButtonTalk());
    advance(0.6);
    EXPECT_TRUE(built.empty());
    readGuide(room);
    EXPECT_TRUE(footer->getButtonTalk()->isEnabled());
    EXPECT_FALSE(footer->getButtonAlbum()->isEnabled());
    EXPECT_TRUE(room->getIconArrow()->getCsb()->isVisible());
    press(footer->getButtonTalk());
    advance(1.0);
    EXPECT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kTutorialTalk});
}

TEST_F(TutorialMainSceneTest, TheFirstFeverRunsItsTimeThenTheRoomIsThePlayers) {
    TutorialMainScene* room = open(TutorialMainScene::kPhaseFever);
    EXPECT_TRUE(game->isFever);
    EXPECT_EQ(audio->calls(AudioCall::kPlayMusic).back().path, "quirma-inst.m4a");
    advance(2.0); // the cut-in
    readGuide(room);
    EXPECT_TRUE(room->getBigIconArrow()->getCsb()->isVisible());
    advance(game->setting.fever_time + 0.5);
    EXPECT_FALSE(game->isFever);
    EXPECT_EQ(audio->calls(AudioCall::kPlayMusic).back().path, "bgm_main.mp3");
    EXPECT_FALSE(items().empty()); // listeners rained down
    readGuide(room);
    advance(1.0);
    EXPECT_EQ(game->getTutorialPhase(), TutorialMainScene::kPhaseFinished);
    EXPECT_EQ(game->getPlayerInfo().stageId, 3);
    EXPECT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kMain});
}

TEST_F(TutorialMainSceneTest, PhaseFourLeavesForTheRoomAtOnce) {
    open(TutorialMainScene::kPhaseLeave);
    advance(1.0);
    EXPECT_EQ(built, std::vector<SceneVane::kSceneType>{SceneVane::kMain});
}

} // namespace
