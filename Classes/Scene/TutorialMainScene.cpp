/*
 * Drives the room through the first visit as a small state machine: the stored phase picks an
 * operation method, and subPhase picks the step inside it. Steps move forward through
 * setNextSubPhase, called by steps that need no wait, by closing popups, by the fever timers and
 * by the checks in update. A phase ends by storing its successor and then calling startPhase, or
 * by leaving for another scene. The store has to come first, because the dispatch reads the phase
 * from gameData. Room items exist twice, as entries in itemData and as nodes on the base node,
 * joined by their tag.
 */
#include "Scene/TutorialMainScene.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/BtnShare.h"
#include "Element/Room/BtnTv.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/Item.h"
#include "Element/Room/RoomFever.h"
#include "Element/Room/RoomFooter.h"
#include "Manager/SoundManager.h"
#include "Scene/SceneFactory.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/Widget.h>

#include <new>

// Just one place, the fifth, has x 650. The swipe step finds its item by comparing x with
// kSwipeItemX, so change the two together; otherwise the step falls back to the first item it
// finds.
const engine::Vec2 TutorialMainScene::kFirstItemPlaces[8] = {
    {200, 750}, {450, 450}, {300, 500}, {400, 600}, {650, 500}, {700, 700}, {100, 400}, {850, 650},
};

// A failed init deletes the scene and gives null; on success the autorelease pool holds it until
// the director or a parent retains it.
TutorialMainScene* TutorialMainScene::create() {
    auto* scene = new (std::nothrow) TutorialMainScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

TutorialMainScene* TutorialMainScene::createScene() {
    return create();
}

// The scene type and the cleared start state are set before MainScene::init runs, so the base
// set-up already works with them. initUI comes last because it changes buttons and a footer
// fetched from the base.
bool TutorialMainScene::init() {
    setSceneType(kTutorialRoom);
    setPhaseStartStatus();
    if (!MainScene::init())
        return false;
    initUI();
    return true;
}

// The footer's tutorial mode stays off until the last step of the talk phase turns it on.
void TutorialMainScene::initUI() {
    for (engine::Node* button :
         {static_cast<engine::Node*>(getBtnTv()), static_cast<engine::Node*>(getBtnShare()),
          static_cast<engine::Node*>(getBtnSetting())})
        if (button)
            button->setVisible(false);
    if (RoomFooter* footer = getRoomFooter())
        footer->setTutorialMode(false);
}

// Acts only while the stored phase is the item phase. The phase changes below also call it, but
// they store the next phase first, so there it returns at once and the points survive.
void TutorialMainScene::setPhaseStartStatus() {
    if (gameData->getTutorialPhase() != kPhaseItem)
        return;
    // A copy is edited, so nothing changes until setPlayerInfo writes it back; updatePlayerInfo
    // has to follow that write.
    PlayerEntity player = gameData->getPlayerInfo();
    player.carePoint = 0;
    player.totalCarePoint = 0;
    player.careCount = 0;
    player.totalCareCount = 0;
    gameData->setPlayerInfo(player);
    MainSceneItemData::getInstance()->clearMainSceneItemList();
    gameData->updatePlayerInfo();
    gameData->updateAvailableItemEntityList();
}

void TutorialMainScene::onEnter() {
    MainScene::onEnter();
    scheduleUpdate();
}

void TutorialMainScene::onEnterTransitionDidFinish() {
    MainScene::onEnterTransitionDidFinish();
    // With a zero delay the first step runs from the scheduler, after this callback has returned,
    // and not inside it.
    scheduleOnce([this](float) { startPhase(); }, 0.0f, kStartPhaseKey);
}

void TutorialMainScene::update(float dt) {
    SceneVane::update(dt);
    if (!isEntered)
        return;
    const int phase = gameData->getTutorialPhase();
    // The mood phase is done when the last entry has left the list. The call moves subPhase from 2
    // to 3 and on into the talk phase within the same frame, so this condition cannot hit twice.
    if (phase == kPhaseMood && subPhase == 2 && itemData->getMainSceneItemNum() == 0) {
        setNextSubPhase();
    } else if (phase == kPhaseItem && subPhase == 3 && !isListenerPopupOpen &&
               gameData->listenerQueue.empty() &&
               (swipeItemTag < 0 || !itemData->hasMainSceneItem(swipeItemTag))) {
        // The item is gone and no listener popup is coming (the listener was met before,
        // or there was no item to swipe): nothing is left to wait for.
        engine::log("TutorialMainScene: no listener popup follows the swipe; the tutorial "
                    "goes on");
        setNextSubPhase();
    } else if (phase == kPhaseLeave) {
        moveScene(kMain);
    }
}

// Steps count from 1: subPhase goes to 0 here and setNextSubPhase raises it before dispatching.
void TutorialMainScene::startPhase() {
    subPhase = 0;
    setNextSubPhase();
}

// The step number rises before the phase is looked up. Steps without a wait call this again from
// inside their own case, so one call can run through several steps. A number without a case does
// nothing and the script stands still.
void TutorialMainScene::setNextSubPhase() {
    ++subPhase;
    switch (gameData->getTutorialPhase()) {
    case kPhaseItem:
        operationItem();
        break;
    case kPhaseTalk:
        operationTalk();
        break;
    case kPhaseMood:
        operationMood();
        break;
    case kPhaseFever:
        operationFever();
        break;
    default:
        break;
    }
}

void TutorialMainScene::storePhase(int phase) {
    gameData->setTutorialPhase(phase);
}

void TutorialMainScene::popupStep(float delay, int word) {
    // The script waits twice here, for the delay and for the popup to close. All steps share one
    // scheduler key, which fits because only one step is active at a time.
    scheduleOnce([this, word](float) { showPopupTutorial(word, [this] { setNextSubPhase(); }); },
                 delay, kPopupDelayKey);
}

// Entries whose tag has no Item node, or whose item has no touch area, are passed over.
void TutorialMainScene::setItemsTouchable(bool touchable) {
    for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList())
        if (auto* item = dynamic_cast<Item*>(getBaseNode()->getChildByTag(entry.tag)))
            if (engine::ui::Widget* area = item->getTouchArea())
                area->setTouchEnabled(touchable);
}

void TutorialMainScene::showBigIconArrow() {
    // Created on first use and then kept, so a later call only shows it again. If creation fails
    // the pointer stays null, which hideBigIconArrow also accepts.
    if (!bigIconArrow) {
        bigIconArrow = IconArrow::create();
        if (!bigIconArrow)
            return;
        const engine::Rect rect = getBaseNode()->getRect();
        bigIconArrow->setScale(1.5f);
        bigIconArrow->setPosition(rect.getMidX() + 100, rect.getMinY() + 600);
        getBaseNode()->addChild(bigIconArrow, getZorder(kZBigIconArrow));
    }
    bigIconArrow->show(IconArrow::kSwipe);
}

void TutorialMainScene::hideBigIconArrow() {
    if (bigIconArrow)
        bigIconArrow->hide();
}

// ---------------------------------------------------------------- phase 0: items

void TutorialMainScene::operationItem() {
    // Step 1 deals the items, 2 explains them, 3 waits for one swipe, and 4 hands over to the mood
    // phase.
    switch (subPhase) {
    case 1: {
        PlayerEntity player = gameData->getPlayerInfo();
        // The talk scene passes this stageId to getRouteId when it draws the tutorial talk.
        player.stageId = 2;
        gameData->setPlayerInfo(player);
        const float maxY = getBaseNode()->getRect().getMaxY();
        for (const engine::Vec2& at : kFirstItemPlaces) {
            ItemEntity row;
            // Preset to 0 so that a draw which fills in nothing is recognised below; that place
            // then stays empty and the loop goes on with the next one.
            row.itemId = 0;
            gameData->getNextItemEntity(gameData->getAvailableItemEntityList(false), row);
            if (row.itemId <= 0)
                continue;
            const int tag = getUnUseItemTag();
            // Lower places get a higher z: the item at y 400 gets 350 more than the one at y 750,
            // so it is drawn in front.
            const int z = static_cast<int>(maxY - at.y + 3);
            MainSceneItemDTO entry;
            entry.tag = tag;
            entry.type = row.type;
            entry.rId = 0;
            entry.itemId = row.itemId;
            entry.x = at.x;
            entry.y = at.y;
            entry.ZOrder = z;
            // The entry and the node must carry the same tag, since later steps go through the
            // list and fetch each node with getChildByTag.
            itemData->addMainSceneItem(entry);
            deployItem(row, at, z, tag, 0);
            // Items stay untouchable while the guide talks; step 3 frees a single one and the mood
            // phase frees the rest.
            if (auto* item = dynamic_cast<Item*>(getBaseNode()->getChildByTag(tag)))
                if (engine::ui::Widget* area = item->getTouchArea())
                    area->setTouchEnabled(false);
        }
        setNextSubPhase();
        break;
    }
    case 2:
        popupStep(1.0f, kWordItem);
        break;
    case 3: {
        // Reset first, because update reads -1 as "nothing to swipe" and then moves on by itself.
        swipeItemTag = -1;
        Item* target = nullptr;
        for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList()) {
            auto* item = dynamic_cast<Item*>(getBaseNode()->getChildByTag(entry.tag));
            if (!item)
                continue;
            // The exact comparison works because x was copied unchanged from kFirstItemPlaces and
            // 650 has an exact float value.
            if (entry.x == kSwipeItemX) {
                target = item;
                swipeItemTag = entry.tag;
                break;
            }
        }
        if (!target) {
            // The draw left that place empty: point at the first item there is instead.
            for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList()) {
                if (auto* item = dynamic_cast<Item*>(getBaseNode()->getChildByTag(entry.tag))) {
                    target = item;
                    swipeItemTag = entry.tag;
                    engine::log("TutorialMainScene: no item at x %.0f; the swipe points at the "
                                "item at (%.0f, %.0f)",
                                kSwipeItemX, entry.x, entry.y);
                    break;
                }
            }
        }
        // Only this item takes touches, so the player cannot swipe a different one while update
        // watches swipeItemTag.
        if (target) {
            target->showSwipeIcon();
            if (engine::ui::Widget* area = target->getTouchArea())
                area->setTouchEnabled(true);
        }
        // The swipe, the listener popup and its close move on (or the per-frame check does,
        // when nothing is there to swipe).
        break;
    }
    case 4:
        for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList())
            if (auto* item = dynamic_cast<Item*>(getBaseNode()->getChildByTag(entry.tag)))
                item->hideSwipeIcon();
        // From here the dispatch sees the mood phase: startPhase sets subPhase to 0, raises it to
        // 1 and lands in operationMood's first case.
        storePhase(kPhaseMood);
        setPhaseStartStatus();
        recoverStatus();
        startPhase();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- phase 2: clear the room

void TutorialMainScene::operationMood() {
    // Step 2 has no callback of its own; update ends it once the item list is empty, on the next
    // frame if it was empty from the start.
    switch (subPhase) {
    case 1:
        popupStep(1.0f, kWordMood);
        break;
    case 2:
        showBigIconArrow();
        setItemsTouchable(true);
        break;
    case 3:
        hideBigIconArrow();
        storePhase(kPhaseTalk);
        setPhaseStartStatus();
        recoverStatus();
        startPhase();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- phase 1: a talk

void TutorialMainScene::operationTalk() {
    // Step 1 only locks the items and goes straight on. Step 3 has no successor here: the wait
    // ends with the talk button in pressedFooter, which leaves the scene with the talk phase still
    // stored.
    switch (subPhase) {
    case 1:
        setItemsTouchable(false);
        setNextSubPhase();
        break;
    case 2:
        popupStep(1.5f, kWordTalk);
        break;
    case 3:
        if (IconArrow* arrow = getIconArrow())
            arrow->show(IconArrow::kNormal);
        if (RoomFooter* footer = getRoomFooter()) {
            footer->setTutorialMode(true);
        } else {
            engine::log("TutorialMainScene: no footer to press; on to the talk");
            moveScene(kTutorialTalk);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- phase 3: the fever

void TutorialMainScene::operationFever() {
    // Step 1 switches the fever on, 2 explains it, 3 lets it run for its set time, 4 says goodbye
    // and 5 closes the tutorial.
    switch (subPhase) {
    case 1: {
        gameData->feverRequest = 0;
        // Set before the refresh, so the list of available items is rebuilt with the fever already
        // on.
        gameData->isFever = true;
        gameData->updateAvailableItemEntityList();
        soundManager->playBackgroundMusic(kFeverMusic, true);
        if (RoomFooter* footer = getRoomFooter())
            footer->setFeverMode(true);
        setItemAddRect(true);
        // Without a fever node there is no animation end to wait for, so the step moves on
        // directly.
        if (RoomFever* fever = getRoomFever())
            fever->playAnimation([this] { setNextSubPhase(); });
        else
            setNextSubPhase();
        break;
    }
    case 2:
        popupStep(1.0f, kWordFever);
        break;
    case 3: {
        showBigIconArrow();
        // A zero or negative setting falls back to 0.5 seconds; with a fever_time of 20, for
        // example, that makes about 40 timer calls.
        const float interval = static_cast<float>(gameData->setting.fever_itemInterval);
        schedule([this](float dt) { feverItemTimer(dt); }, interval > 0 ? interval : 0.5f,
                 kFeverItemTimerKey);
        // Undoes what step 1 and this step switched on. The item timer repeats without end, so it
        // must be unscheduled here, and isFever is cleared before resumeAddNextItem takes over.
        scheduleOnce(
            [this](float) {
                soundManager->playBackgroundMusic(kRoomMusic, true);
                gameData->isFever = false;
                if (RoomFever* fever = getRoomFever())
                    fever->stopAnimation();
                if (RoomFooter* footer = getRoomFooter())
                    footer->setFeverMode(false);
                unschedule(kFeverItemTimerKey);
                gameData->resumeAddNextItem();
                setNextSubPhase();
            },
            static_cast<float>(gameData->setting.fever_time), kFeverEndKey);
        break;
    }
    case 4:
        hideBigIconArrow();
        popupStep(1.0f, kWordFinish);
        break;
    case 5: {
        // The finished phase and the new stageId are written before the move, so the room scene
        // that follows finds both.
        storePhase(kPhaseFinished);
        PlayerEntity player = gameData->getPlayerInfo();
        player.stageId = 3;
        gameData->setPlayerInfo(player);
        moveScene(kMain);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- room hooks

void TutorialMainScene::showPopupListenerIfPossible() {
    // Listeners show in the swipe step only. At other times the queue is left as it is.
    if (gameData->getTutorialPhase() != kPhaseItem || subPhase != 3 ||
        gameData->listenerQueue.empty())
        return;
    soundManager->playSE("se_coin_get.mp3");
    // Taken by value, since the entry is popped below. One call shows one listener.
    const ItemEntity row = gameData->listenerQueue.front();
    showPopupListener(row);
    gameData->listenerQueue.pop_front();
}

void TutorialMainScene::closePopupListener() {
    AlbumPopupItem* popup = getPopupListener();
    if (!popup)
        return;
    popup->setCallback(nullptr);
    // Decided when closing begins, not when the hide animation ends, so the callback acts on the
    // step in which the player closed the popup.
    const bool advances = gameData->getTutorialPhase() == kPhaseItem && subPhase == 3;
    popup->hide([this, popup, advances] {
        // If close is called twice, the first callback clears the pointer and the second stops
        // here, so the script advances once only. The open flag falls in the same callback that
        // advances, which leaves update no frame to advance as well.
        if (getPopupListener() != popup)
            return;
        popup->removeFromParent();
        setPopupListener(nullptr);
        isListenerPopupOpen = false;
        if (advances)
            setNextSubPhase();
    });
}

void TutorialMainScene::pressedFooter(RoomFooter::kBtnTag button) {
    // The talk button leads to the tutorial's talk scene; other buttons keep the room's behaviour.
    if (button == RoomFooter::kTalk) {
        moveScene(kTutorialTalk);
        return;
    }
    MainScene::pressedFooter(button);
}

void TutorialMainScene::feverItemTimer(float dt) {
    MainScene::feverItemTimer(dt);
}

void TutorialMainScene::onMoveScene(long type) {
    switch (type) {
    case kMain:
    case kSetting:
    case kTutorialTalk:
        replaceWith(static_cast<kSceneType>(type));
        break;
    default:
        // An unknown code is logged and the pending move is cancelled, so the scene stays where it
        // is.
        engine::logAssertion(__FILE__, "onMoveScene", __LINE__);
        cancelMoveScene();
        break;
    }
}
