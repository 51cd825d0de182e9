/*
 * Runs the player's room. init builds the parts and lays out the stored items; afterwards swipes,
 * one-second timers and popup callbacks drive everything. Items live twice, as child nodes and as
 * entries in itemData, matched by tag, so a removal has to touch both. A swiped item of type 0 is
 * first awarded and later removed when its animation ends, with onExit clearing what was cut
 * short. A fever is requested through gameData, started by feverTimer, fed by feverItemTimer and
 * undone by endFever. Scene changes go through moveScene and arrive in onMoveScene.
 */
#include "Scene/MainScene.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Data/WordData.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/BtnShare.h"
#include "Element/Room/BtnTv.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/IconNoti.h"
#include "Element/Room/Item.h"
#include "Element/Room/PopupReview.h"
#include "Element/Room/PopupTv.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Room/RoomFever.h"
#include "Element/Room/RoomSpeech.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/TalkCurtain.h"
#include "Element/Tutorial/PopupTutorial.h"
#include "Manager/RankingManager.h"
#include "Manager/SoundManager.h"
#include "NativeExt/AdNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Utils/TimeUtil.h"
#include "Utils/Util.h"

#include <engine/Director.h>
#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/Scheduler.h>
#include <engine/Sprite.h>
#include <engine/Timeline.h>

#include <cmath>
#include <new>

namespace {
// New items are drawn again while they fall on the dust box or the blocked corner; a room
// too small to hold a free place keeps the last draw instead of drawing for ever.
constexpr int kMaxPlaceDraws = 1000;

// Draws a whole step from lo that does not pass hi. With lo 50 and hi 640 the span is 590, so a
// random 0.5 gives step 295 and the result 345. If hi lies below lo there is no room to draw in,
// and lo comes back.
float drawCoordinate(float lo, float hi) {
    const float span = hi - lo;
    const int modulus = static_cast<int>(span + 1);
    if (modulus <= 0)
        return lo;
    const int step = static_cast<int>(std::floor(BVUtils::Util::randomUnit() * span));
    return static_cast<float>(step % modulus) + lo;
}
} // namespace

MainScene::MainScene(kSceneType type) : SceneVane(type) {}

MainScene::~MainScene() {
    // Both popups were retained by their setters, and this gives those references back.
    if (popupShare)
        popupShare->release();
    if (popupReview)
        popupReview->release();
}

MainScene* MainScene::create() {
    auto* scene = new (std::nothrow) MainScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

MainScene* MainScene::createScene() {
    return create();
}

void MainScene::setPopupShare(PopupShare* w) {
    // The new popup is retained before the old one is released, so setting the same popup again
    // cannot destroy it in between. Null just lets the old one go.
    if (w)
        w->retain();
    if (popupShare)
        popupShare->release();
    popupShare = w;
}

void MainScene::setPopupReview(PopupReview* w) {
    // The same order as in setPopupShare; initPopupReview passes null here when no popup could be
    // made.
    if (w)
        w->retain();
    if (popupReview)
        popupReview->release();
    popupReview = w;
}

// ---------------------------------------------------------------- building the room

bool MainScene::init() {
    if (!SceneVane::init())
        return false;
    itemData = MainSceneItemData::getInstance();
    // Has to come before the items are laid out: it sets the areas that deployItem draws new
    // positions in and keeps clear of.
    initUI();
    // With false the whole stored list is laid out, so items placed in an earlier visit return to
    // their old positions under their old tags.
    deployAllItem(false);
    recoverStatus();
    return true;
}

void MainScene::initUI() {
    initBG();
    initRoomBarHelp();
    initRoomFooter();
    // The dust box comes before the speech, which takes its position from it.
    initRoomDustBox();
    initRoomSpeech();
    initRoomFever();
    initBtnSetting();
    initBtnShare();
    initBtnTv();
    initIconArrow();
    initPopupShare();

    if (roomDustBox && roomSpeech) {
        roomDustBox->setSpeechNode(roomSpeech->getCsb());
        roomDustBox->setSpeechTextNode(roomSpeech->getSpeechTextNode());
    }
    // Covers x from 30 to 430 and y from 360 to 560; new items are not placed here unless the
    // draws run out.
    blockedArea = engine::Rect(30, 360, 400, 200);
    if (roomDustBox) {
        const engine::Vec2 p = roomDustBox->getPosition();
        const engine::Size s = roomDustBox->getContentSize();
        // Hangs down from the box's position and reaches 250 below it, over the place where the
        // speech is put. A box of 200 by 300 at (320, 800) keeps x 220 to 420 and y 250 to 800
        // free.
        dustBoxArea =
            engine::Rect(p.x - s.width / 2, p.y - s.height - 250, s.width, s.height + 250);
    }
    setItemAddRect(false);
}

void MainScene::initBG() {
    BaseNode* base = getBaseNode();
    engine::Node* room = CsbUtil::load(kBgCsb);
    if (!room)
        return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(room->getChildByName("bg_room"))) {
        setBGSprite(sprite);
        // The room's picture follows the current chara; the layout itself is the same for each of
        // them.
        sprite->setTexture(kBgFolder + gameData->chara.image_BG);
    }
    // Anchor (0, 1) is a node's top left corner, so the position given is where that corner lies.
    // The parts below that use this anchor are placed the same way.
    room->setAnchorPoint(engine::Vec2(0, 1));
    room->setPosition(base->getPosTopLeft());
    base->addChild(room, getZorder(kZBG));
}

void MainScene::initRoomBarHelp() {
    RoomBarHelp* bar = RoomBarHelp::create();
    if (!bar)
        return;
    setRoomBarHelp(bar);
    bar->setAnchorPoint(engine::Vec2(0, 1));
    bar->setPosition(getBaseNode()->getPosTopLeft());
    bar->setRankingCallback([] { RankingManager::getInstance()->presentRanking(); });
    getBaseNode()->addChild(bar, getZorder(kZBarHelp));
    initRankingInfo();
}

void MainScene::initRoomFooter() {
    RoomFooter* footer = RoomFooter::create();
    if (!footer)
        return;
    setRoomFooter(footer);
    footer->setTalkCount(gameData->getTalkRemainCount());
    footer->setButtonCallback([this](RoomFooter::kBtnTag button) { pressedFooter(button); });
    getBaseNode()->addChild(footer, getZorder(kZFooter));
}

void MainScene::initRoomDustBox() {
    RoomDustBox* box = RoomDustBox::create(kCharaFolder + gameData->chara.image_sd);
    if (!box)
        return;
    setRoomDustBox(box);
    const engine::Rect b = getBaseNode()->getRect();
    box->setAnchorPoint(engine::Vec2(0, 1));
    box->setPosition(b.getMidX(), b.getMaxY() - 340);
    getBaseNode()->addChild(box, getZorder(kZDustBox));
}

void MainScene::initRoomSpeech() {
    RoomSpeech* speech = RoomSpeech::create();
    if (!speech)
        return;
    setRoomSpeech(speech);
    if (engine::Node* csb = speech->getCsb()) {
        // The label is found here because initUI hands it on to the dust box afterwards.
        if (engine::Node* balloon = csb->getChildByName("baloon_room_speech"))
            speech->setSpeechTextNode(
                dynamic_cast<engine::Label*>(balloon->getChildByName("text")));
    }
    // Placed at the lower edge of the dust box: its position less its height.
    if (roomDustBox)
        speech->setPosition(roomDustBox->getPositionX(),
                            roomDustBox->getPositionY() - roomDustBox->getContentSize().height);
    getBaseNode()->addChild(speech, getZorder(kZSpeech));
}

void MainScene::initRoomFever() {
    RoomFever* fever = RoomFever::create();
    if (!fever)
        return;
    setRoomFever(fever);
    fever->setAnchorPoint(engine::Vec2(0, 1));
    fever->setPosition(getBaseNode()->getPosTopLeft());
    getBaseNode()->addChild(fever, getZorder(kZFever));
}

void MainScene::initBtnSetting() {
    BtnSetting* button = BtnSetting::create();
    if (!button)
        return;
    setBtnSetting(button);
    const engine::Rect b = getBaseNode()->getRect();
    button->setAnchorPoint(engine::Vec2(0, 1));
    button->setPosition(b.getMaxX() - 160, b.getMaxY() - 360);
    button->setPressCallback([this] { pressedSettingBtn(); });
    button->setNoticeCount(0);
    getBaseNode()->addChild(button, getZorder(kZBtnSetting));
}

void MainScene::initBtnShare() {
    BtnShare* button = BtnShare::create();
    if (!button)
        return;
    setBtnShare(button);
    const engine::Rect b = getBaseNode()->getRect();
    button->setAnchorPoint(engine::Vec2(0, 1));
    button->setPosition(b.getMaxX() - 160, b.getMaxY() - 210);
    button->setPressCallback([this] { pressedShareBtn(); });
    // The badge node is kept so that the timers and recoverStatus can switch it without searching
    // the layout again.
    if (button->getCsb())
        setIconNotiShare(button->getCsb()->getChildByName("noti"));
    if (getIconNotiShare())
        getIconNotiShare()->setVisible(gameData->getDailyShareFlg());
    button->setNotice(true); // the badge's "!" shows whenever the notice node does
    getBaseNode()->addChild(button, getZorder(kZBtnShare));
}

void MainScene::initBtnTv() {
    BtnTv* button = BtnTv::create();
    if (!button)
        return;
    setBtnTv(button);
    const engine::Rect b = getBaseNode()->getRect();
    button->setPosition(b.getMinX() + 20, b.getMinY() + 360);
    button->setPressCallback([this] { pressedTvBtn(); });
    button->playTvAnimation(gameData->getTvRemainCount());
    // Starts hidden; update shows it once the tutorial is finished, a talk count is left and a
    // video is idle.
    button->setVisible(false);
    getBaseNode()->addChild(button, getZorder(kZBtnTv));
}

void MainScene::initIconArrow() {
    IconArrow* arrow = IconArrow::create();
    if (!arrow)
        return;
    setIconArrow(arrow);
    const engine::Rect b = getBaseNode()->getRect();
    arrow->setPosition(b.getMidX() + 100, b.getMinY() + 360);
    getBaseNode()->addChild(arrow, getZorder(kZIconArrow));
}

void MainScene::initPopupShare() {
    PopupShare* popup = PopupShare::create();
    if (!popup)
        return;
    // The setter's reference matters here: only the popup's layout node is added to the room, so
    // no parent keeps the popup object itself alive.
    setPopupShare(popup);
    engine::Node* csb = popup->getCsb();
    if (!csb)
        return;
    csb->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    csb->setPosition(getBaseNode()->getPosMid());
    csb->setVisible(false);
    getBaseNode()->addChild(csb, getZorder(kZPopup));
}

void MainScene::setItemAddRect(bool fever) {
    const engine::Rect b = getBaseNode()->getRect();
    // The last two values are a width and a height. On a base of 960 by 1704 starting at 0, the
    // normal area runs from x 50 to 910 and y 360 to 904. A fever moves it down by 160 to y 200 to
    // 744 and keeps its size.
    itemArea = engine::Rect(b.getMinX() + 50, b.getMinY() + (fever ? 200 : 360), b.getMaxX() - 100,
                            b.getMaxY() - 550 - 250 - 360);
}

void MainScene::recoverStatus() {
    // Called at init and again after a return from the background, to bring the gauge, the rank
    // and the share badge up to date.
    if (roomBarHelp)
        roomBarHelp->initView(gameData->getCarePointGuagePercent());
    initRankingInfo();
    if (iconNotiShare)
        iconNotiShare->setVisible(gameData->getDailyShareFlg());
}

// ---------------------------------------------------------------- life cycle

void MainScene::onEnter() {
    SceneVane::onEnter();
    scheduleUpdate();
    schedule([this](float dt) { feverTimer(dt); }, 1.0f, kFeverTimerKey);
    schedule([this](float dt) { updateTimer(dt); }, 1.0f, kRoomTimerKey);
    // The flag stays set until roomEntryCallback runs at the end of the white-out, and
    // afterVideoCallback holds its notice back for as long.
    if (gameData->needsRoomCurtain)
        whiteOutCurtain([this] { roomEntryCallback(); });
    // Set at once, as the room timer would fill in the countdown only a second later.
    if (roomFooter)
        roomFooter->setCountDown(
            gameData->getTalkCountRecoverTimeLeft(BVUtils::TimeUtil::getNow()));
    // After a pause the available items are brought up to date first, and then only entries not
    // yet placed are added; items already lying in the room are left alone.
    setResumeAction([this] {
        gameData->updateAvailableItemEntityList();
        deployAllItem(true);
        recoverStatus();
    });
    setItemAddedAction([this] { deployAllItem(true); });
}

void MainScene::roomEntryCallback() {
    // The curtain is removed and its pointer cleared together, so talkCurtain does not point at a
    // node that is gone.
    getBaseNode()->removeChildByTag(kTagCurtain);
    setTalkCurtain(nullptr);
    // A reward goes before the unrewarded notice, and the text for the talk goes before the one
    // for the room. All three flags are cleared with it, so a video brings a single notice.
    if (gameData->isTvRewardInRoom || gameData->isTvRewardInTalk) {
        showPopupTutorial(
            gameData->isTvRewardInTalk ? WordData::kTvRewardInTalk : WordData::kTvReward, nullptr);
        gameData->isTvRewardInRoom = false;
        gameData->isTvRewardInTalk = false;
        gameData->isTvVideoUnrewarded = false;
        if (roomFooter)
            roomFooter->setTalkCount(gameData->getTalkRemainCount());
        if (btnTv)
            btnTv->playTvAnimation(gameData->getTvRemainCount());
    } else if (gameData->isTvVideoUnrewarded) {
        gameData->isTvVideoUnrewarded = false;
        showPopupTutorial(WordData::kVideoUnrewarded, nullptr);
    }
    // Cleared last, which hands later video notices back to afterVideoCallback.
    gameData->needsRoomCurtain = false;
}

void MainScene::onEnterTransitionDidFinish() {
    SceneVane::onEnterTransitionDidFinish();
    if (gameData->isFirstRoomEntry) {
        // At the next frame, and only while this room lives.
        scheduleOnce([this](float) { startEventFeverIfPossible(); }, 0.0f, kEventFeverKey);
        gameData->isFirstRoomEntry = false;
    }
    // Opens the way for moveToStoryScene, which would otherwise replace the scene while its own
    // transition is still running.
    isEntered = true;
}

void MainScene::onExit() {
    SceneVane::onExit();
    // Leaving cuts off removal animations, and their end callbacks are what would have taken the
    // swiped items out of the stored list.
    removeUnUseItem();
    unschedule(kFeverTimerKey);
    unschedule(kFeverItemTimerKey);
    // The flag lives in gameData, beyond this scene; left set, it would tell the next room that a
    // fever is running.
    gameData->isFever = false;
}

void MainScene::update(float dt) {
    SceneVane::update(dt);
    // Decided anew each frame, except in a fever, when the button has to stay hidden as startFever
    // left it.
    if (btnTv && gameData->isTutorialFinish() && !gameData->isFever)
        btnTv->setVisible(gameData->player.talkCount > 0 && gameData->isAdstirVideoIdle);
    moveToStoryScene();
}

void MainScene::moveToStoryScene() {
    // Asked each frame, so the story starts as soon as the stage allows. It waits for the entry
    // transition, for a move already begun, and for the lock that swiping an item of another type
    // than 0 sets.
    if (isEntered && !isMovingScene && gameData->canNextStage() && !isSwipeLocked)
        moveScene(kStory);
}

// ---------------------------------------------------------------- one-second timers

void MainScene::updateTimer(float) {
    // Polled once a second, as the talk count and its countdown change with the clock and not only
    // with taps.
    if (roomFooter)
        roomFooter->setTalkCount(gameData->getTalkRemainCount());
    if (btnTv)
        btnTv->playTvAnimation(gameData->getTvRemainCount());
    if (iconNotiShare)
        iconNotiShare->setVisible(gameData->getDailyShareFlg());
    if (roomFooter)
        roomFooter->setCountDown(
            gameData->getTalkCountRecoverTimeLeft(BVUtils::TimeUtil::getNow()));
}

void MainScene::feverTimer(float) {
    // The request is used up before the fever starts, so one request gives one fever. The return
    // keeps listener and review popups out of that tick.
    if (gameData->feverRequest != 0) {
        gameData->feverRequest = 0;
        gameData->isFever = true;
        startFever();
        return;
    }
    // These two flags last no longer than the next tick without a fever request.
    gameData->canNewTalkFever = false;
    gameData->canEvolutionFever = false;
    // Holds back both kinds of popup while a listener is shown. Listeners in the queue go before
    // the review, which gets its turn when the queue is empty.
    if (isListenerPopupOpen)
        return;
    if (!gameData->listenerQueue.empty())
        showPopupListenerIfPossible();
    else
        showPopupReviewIfPossible();
}

// ---------------------------------------------------------------- items

void MainScene::deployAllItem(bool onlyNew) {
    // Works on a copy, because deployItem adds entries to itemData during the loop.
    const std::vector<MainSceneItemDTO> entries = itemData->getMainSceneItemList();
    for (const MainSceneItemDTO& entry : entries) {
        // Tag -1 marks an entry that has not been given a place yet.
        if (onlyNew && entry.tag != -1)
            continue;
        ItemEntity row;
        gameData->getItemEntityById(entry.itemId, row);
        if (row.itemId > 0)
            deployItem(row, engine::Vec2(entry.x, entry.y), entry.ZOrder, entry.tag, entry.rId);
    }
    // deployItem has stored each new item again under a tag of its own. Left in the list, an entry
    // tagged -1 would be placed a second time by the next call.
    itemData->removeMainSceneItem(-1);
}

void MainScene::deployItem(const ItemEntity& row, const engine::Vec2& position, int zOrder, int tag,
                           int rId) {
    ++garbageCount;
    const std::string name = engine::stringFormat("garbage_%d", garbageCount);
    engine::Vec2 at = position;
    int z = zOrder;
    // Tag -1 asks for a new place: position, depth and tag are worked out here and stored. With
    // any other tag the values passed in are used as they are.
    if (tag == -1) {
        // Starts in the middle of the forbidden area, so the loop condition holds at first and at
        // least one position is drawn.
        at = engine::Vec2(dustBoxArea.getMidX(), dustBoxArea.getMidY());
        int draws = 0;
        while (dustBoxArea.containsPoint(at) || blockedArea.containsPoint(at)) {
            if (++draws > kMaxPlaceDraws) {
                engine::log("MainScene::deployItem: no free place in the room; the item lies at "
                            "(%.0f, %.0f)",
                            at.x, at.y);
                break;
            }
            at.x = drawCoordinate(itemArea.getMinX(), itemArea.getMaxX());
            at.y = drawCoordinate(itemArea.getMinY(), itemArea.getMaxY());
        }
        // The lower an item lies, the further in front it is drawn. In a window 1704 high, y 400
        // gives 1307 and y 700 gives 1007.
        z = static_cast<int>(engine::Director::getInstance()->getWinSize().height + 3 - at.y);
        // The tag counts as free until addMainSceneItem stores it, so nothing may ask for another
        // one in between.
        tag = getUnUseItemTag();
        MainSceneItemDTO entry;
        entry.tag = tag;
        entry.type = row.type;
        entry.rId = rId;
        entry.itemId = row.itemId;
        entry.x = at.x;
        entry.y = at.y;
        entry.ZOrder = z;
        itemData->addMainSceneItem(entry);
    }

    const engine::Vec2 target = roomDustBox ? roomDustBox->getPosition() : engine::Vec2();
    Item* item = Item::create(row, name, at, target, getBaseNode(), rId);
    if (!item)
        return;
    item->setTag(tag);
    getBaseNode()->addChild(item, z, tag);
    item->playShowAction();
    item->setSwipeCheck([this](Item* swiped, bool& allowed) {
        // One item of another type than 0 locks the room when it is swiped, and all later swipes
        // are refused. A permitted swipe lifts the item above the others and leaves allowed as it
        // was.
        if (isSwipeLocked) {
            allowed = false;
            return;
        }
        swiped->setLocalZOrder(getZorder(kZSwipingItem));
        if (swiped->getItemEntity().type != 0)
            isSwipeLocked = true;
    });
    // Only items of type 0 get the award and removal callbacks: the first when the item lands, the
    // second when its own animation ends.
    if (row.type == 0) {
        item->setLandedCallback(
            [this](const ItemEntity& landed, int landedTag, int landedRId, bool startedLeft) {
                removeNormalItemCB(landed, landedTag, landedRId, startedLeft);
            });
        item->setEndCallback([this](int endTag) { removeNormalItemAnimCB(endTag); });
    }
}

int MainScene::getUnUseItemTag() const {
    // Gives the lowest tag without a stored entry: with the first two in use, the third comes
    // back. If the whole range is taken, an assertion is logged and kItemTagEnd, just past the
    // range, is returned.
    for (int tag = kItemTagFirst; tag < kItemTagEnd; ++tag)
        if (!itemData->hasMainSceneItem(tag))
            return tag;
    engine::logAssertion(__FILE__, "getUnUseItemTag", 957);
    return kItemTagEnd;
}

void MainScene::setSpecialItemVisible(bool visible) {
    // A fever hides the items of other types than 0 without removing them; their stored entries
    // stay and endFever shows them again.
    for (const MainSceneItemDTO& entry : itemData->getMainSceneItemList()) {
        if (entry.type == 0)
            continue;
        if (auto* item = dynamic_cast<Item*>(getBaseNode()->getChildByTag(entry.tag)))
            item->setVisible(visible);
    }
}

void MainScene::removeNormalItemCB(const ItemEntity& row, int tag, int, bool startedLeft) {
    // The award comes first, because its result decides the points shown, whether a word is spoken
    // and whether an ad is due; the gauge is read after it for the same reason.
    const GameData::CareAward award = gameData->awardCarePoint(row);
    if (roomDustBox)
        roomDustBox->playDustInAnimation(startedLeft, award.points);
    if (award.showCareWord && roomSpeech)
        roomSpeech->showCareWord();
    if (roomBarHelp)
        roomBarHelp->updateView(gameData->getCarePointGuagePercent());
    if (award.interstitialDue)
        showInterstitialAd();
    // The node and the entry stay for now, as the item still has to play its animation. The tag is
    // noted so that onExit can finish the removal if that is cut off.
    removedItemTags.push_back(tag);
    suggestInfeedIfPossible();
}

void MainScene::removeNormalItemAnimCB(int tag) {
    engine::Node* child = getBaseNode()->getChildByTag(tag);
    auto* item = dynamic_cast<Item*>(child);
    engine::Node* csb = item ? item->getCsb() : nullptr;
    if (!csb)
        return;
    CsbUtil::play(csb, Item::kPeopleCsb, "people_action", false, [this, tag] {
        // The item may have been taken away while the animation played. Node and entry go
        // together, which also frees the tag.
        if (getBaseNode()->getChildByTag(tag)) {
            getBaseNode()->removeChildByTag(tag);
            itemData->removeMainSceneItem(tag);
        }
    });
}

void MainScene::removeUnUseItem() {
    for (int tag : removedItemTags) {
        // A tag whose node is gone was already handled at the end of its animation and is passed
        // over.
        if (getBaseNode()->getChildByTag(tag)) {
            getBaseNode()->removeChildByTag(tag);
            itemData->removeMainSceneItem(tag);
        }
    }
    removedItemTags.clear();
}

// ---------------------------------------------------------------- new-listener popup

void MainScene::showPopupListenerIfPossible() {
    // During a fever new listeners stay in the queue and are shown one by one afterwards.
    if (gameData->listenerQueue.empty() || gameData->isFever)
        return;
    // Copied before pop_front, which destroys the element that front refers to.
    const ItemEntity row = gameData->listenerQueue.front();
    gameData->listenerQueue.pop_front();
    showPopupListener(row);
    soundManager->playSE("se_coin_get.mp3");
}

void MainScene::showPopupListener(const ItemEntity& row) {
    // Stops feverTimer from opening another popup; it is taken back at once if this one cannot be
    // made, or no popup would follow.
    isListenerPopupOpen = true;
    hideInfeed();
    AlbumPopupItem* popup = AlbumPopupItem::create();
    if (!popup) {
        isListenerPopupOpen = false;
        return;
    }
    setPopupListener(popup);
    gameData->canNewListenerFever = true;
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(getBaseNode()->getPosMid());
    getBaseNode()->addChild(popup, getZorder(kZPopupListener), kTagPopupListener);
    // The buttons get their handler only when showNew calls back, so a tap before that does
    // nothing here.
    popup->showNew([this] { registPopupListenerEvent(); });
    popup->setBalloonVisible(gameData->isTutorialFinish());
    // One listener on its own: there is nothing beside it to scroll to.
    popup->setScrollIcon(false, false);
    // The queue holds item rows while the popup takes an album entry, so the two are matched by
    // itemId.
    for (const AlbumItemDTO& entry : gameData->getAlbumItemData()) {
        if (entry.itemId == row.itemId) {
            popup->setDto(entry);
            break;
        }
    }
}

void MainScene::registPopupListenerEvent() {
    // The popup may have been closed before showNew called back; startFever can do that.
    if (!popupListener)
        return;
    popupListener->setCallback([this](AlbumPopupItem*, AlbumPopupBase::kBtn button) {
        if (button == AlbumPopupBase::kClose) {
            gameData->canNewListenerFever = false;
            closePopupListener();
        } else if (button == AlbumPopupBase::kShare && popupShare) {
            popupShare->show(this);
        }
    });
}

void MainScene::closePopupListener() {
    AlbumPopupItem* popup = popupListener;
    if (!popup)
        return;
    // Taken off before the hiding starts, so that more taps during it cannot close the popup
    // again.
    popup->setCallback(nullptr);
    popup->hide([this, popup] {
        engine::RefPtr<AlbumPopupItem> self(popup); // removed from inside its own animation
        // If the popup was closed and removed in the meantime, a late end of the animation must
        // not touch its successor.
        if (popupListener != popup)
            return;
        popup->removeFromParent();
        setPopupListener(nullptr);
        isListenerPopupOpen = false;
        // With another listener waiting, the next tick opens a popup again, so the ad stays away
        // until the queue is empty.
        if (gameData->listenerQueue.empty())
            showInfeedAd();
    });
}

// ---------------------------------------------------------------- fever

void MainScene::startEventFeverIfPossible() {
    if (!gameData->canStartEventFever())
        return;
    hideInfeed();
    showPopupTutorial(WordData::kEventFever, [this] {
        // Only asks for the fever, once the notice has been closed; feverTimer starts it on its
        // next tick, up to a second later.
        gameData->feverRequest = 1;
        PlayerEntity player = gameData->player;
        // The event's version is noted on a copy of the player, which is then stored as a whole.
        player.eventFeverVer = gameData->setting.event_fever;
        gameData->setPlayerInfo(player);
    });
}

void MainScene::startFever() {
    hideInfeed();
    if (iconNotiShare)
        iconNotiShare->setVisible(gameData->getDailyShareFlg());
    setSpecialItemVisible(false);
    // A listener still on screen would lie over the fever; without one this call does nothing.
    closePopupListener();
    gameData->updateAvailableItemEntityList();
    setItemAddRect(true);
    if (roomFooter)
        roomFooter->setFeverMode(true);
    for (engine::Node* button :
         {static_cast<engine::Node*>(btnSetting), static_cast<engine::Node*>(btnShare),
          static_cast<engine::Node*>(btnTv)})
        if (button)
            button->setVisible(false);
    soundManager->playBackgroundMusic(kFeverMusic, true);
    // Runs after the cut-in, so the animation takes nothing from fever_time. With an interval of 2
    // and a time of 20, about ten items are tried.
    auto afterCutIn = [this] {
        // The usual supply rests while feverItemTimer drops items itself; endFever starts it
        // again.
        gameData->pauseAddNextItem();
        const float interval = static_cast<float>(gameData->setting.fever_itemInterval);
        schedule([this](float dt) { feverItemTimer(dt); }, interval, kFeverItemTimerKey);
        scheduleOnce([this](float) { endFever(); },
                     static_cast<float>(gameData->setting.fever_time), kFeverEndKey);
    };
    if (roomFever)
        roomFever->playAnimation(afterCutIn);
    else
        afterCutIn();
}

void MainScene::feverItemTimer(float) {
    // With no space for another item the tick is skipped, and the next one tries again.
    if (!gameData->canAddMainSceneItem())
        return;
    ItemEntity row;
    gameData->getNextItemEntity(gameData->getAvailableItemEntityList(false), row);
    // Tag -1 makes deployItem draw the place, so the position and depth given here are not used.
    if (row.itemId > 0)
        deployItem(row, engine::Vec2(0, 0), 0, -1, 0);
}

void MainScene::endFever() {
    // Cleared first, so that update decides about the TV button again from the next frame; the
    // loop below shows it only until then.
    gameData->isFever = false;
    soundManager->playBackgroundMusic(kRoomMusic, true);
    setSpecialItemVisible(true);
    if (roomFever)
        roomFever->stopAnimation();
    unschedule(kFeverItemTimerKey);
    gameData->resumeAddNextItem();
    // Later items use the normal area again, while those dropped lower during the fever stay where
    // they are.
    setItemAddRect(false);
    if (roomFooter)
        roomFooter->setFeverMode(false);
    for (engine::Node* button :
         {static_cast<engine::Node*>(btnSetting), static_cast<engine::Node*>(btnShare),
          static_cast<engine::Node*>(btnTv)})
        if (button)
            button->setVisible(true);
    showInfeedAd();
    showFeverInterstitialAd();
}

// ---------------------------------------------------------------- TV

void MainScene::pressedTvBtn() {
    showPopupTv();
}

void MainScene::showPopupTv() {
    if (popupTv)
        return; // one at a time
    PopupTv* popup = PopupTv::create();
    if (!popup)
        return;
    setPopupTv(popup);
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(getBaseNode()->getPosMid());
    getBaseNode()->addChild(popup, getZorder(kZPopup), kPopupTvName);
    hideInfeed();
    popup->show([this, popup](int choice) {
        // The choice is kept while the popup hides, as the video starts only when it is off the
        // screen.
        wantsVideo = choice != 0;
        popup->hide([this] {
            showInfeedAd();
            getBaseNode()->removeChildByName(kPopupTvName);
            setPopupTv(nullptr);
            if (wantsVideo) {
                // Reset before the video starts, so the wish is used once.
                wantsVideo = false;
                showVideo([this] { afterVideoCallback(); });
            }
        });
    });
}

void MainScene::afterVideoCallback() {
    // The flags are used up by whichever comes first, this callback or roomEntryCallback, so the
    // notice does not appear twice.
    if (gameData->isTvRewardInRoom) {
        if (gameData->needsRoomCurtain)
            return; // the room-entry callback shows the notice
        gameData->isTvRewardInRoom = false;
        gameData->isTvRewardInTalk = false;
        gameData->isTvVideoUnrewarded = false;
        showPopupTutorial(WordData::kTvReward, nullptr);
        if (roomFooter)
            roomFooter->setTalkCount(gameData->getTalkRemainCount());
        if (btnTv)
            btnTv->playTvAnimation(gameData->getTvRemainCount());
    } else if (gameData->isTvVideoUnrewarded) {
        gameData->isTvVideoUnrewarded = false;
        showPopupTutorial(WordData::kVideoUnrewarded, nullptr);
    }
}

// ---------------------------------------------------------------- review

void MainScene::showPopupReviewIfPossible() {
    if (!gameData->canReview())
        return;
    // The popup is built hidden now and shown after the delay. Clearing isReviewRequested waits
    // until then too.
    initPopupReview();
    scheduleOnce(
        [this](float) {
            showPopupReview();
            hideInfeed();
            gameData->isReviewRequested = false;
        },
        kReviewDelay, kShowReviewKey);
}

void MainScene::initPopupReview() {
    // An earlier popup leaves the room first, so no more than one hangs there even if the review
    // is prepared again during the delay.
    if (popupReview)
        popupReview->removeFromParent();
    PopupReview* popup = PopupReview::create();
    setPopupReview(popup);
    if (!popup)
        return;
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(getBaseNode()->getPosMid());
    popup->setVisible(false);
    getBaseNode()->addChild(popup, getZorder(kZPopup));
}

void MainScene::showPopupReview() {
    if (!popupReview)
        return;
    popupReview->setVisible(true);
    popupReview->setHideCB([this] { showInfeedAd(); });
    popupReview->show(nullptr);
}

// ---------------------------------------------------------------- share and settings

void MainScene::pressedShareBtn() {
    if (!popupShare)
        return;
    // The ad is hidden while the share popup is open, and this brings it back on closing.
    popupShare->closeCallback = [this] { showInfeedAd(); };
    popupShare->setIsInMain(true);
    popupShare->show(this);
    hideInfeed();
}

void MainScene::pressedSettingBtn() {
    moveScene(kSetting);
}

void MainScene::pressedFooter(RoomFooter::kBtnTag button) {
    switch (button) {
    case RoomFooter::kTalk:
        moveScene(kTalk);
        break;
    case RoomFooter::kAlbum:
        moveScene(kAlbum);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- in-feed suggestion

void MainScene::suggestInfeedIfPossible() {
    if (!gameData->isTutorialFinish())
        return;
    const long now = BVUtils::TimeUtil::getNow();
    // With the last one at 1000 and an interval of 300, a swipe at 1299 is ignored and one at 1300
    // counts.
    if (now < gameData->getLastInfeedDisplayedAt() + gameData->setting.infeed_interval)
        return;
    scheduleOnce([this](float) { suggestInfeed(); },
                 static_cast<float>(gameData->setting.infeed_wait_time), kSuggestInfeedKey);
}

void MainScene::suggestInfeed() {
    if (roomDustBox)
        roomDustBox->playAnimation(RoomDustBox::kTap, false);
    if (roomSpeech)
        roomSpeech->showWord(WordData::getInstance()->getWord(WordData::kInfeed));
    // The interval runs from the moment the suggestion appears, not from the swipe that led to it.
    gameData->setLastInfeedDisplayedAt(BVUtils::TimeUtil::getNow());
}

void MainScene::showInfeedAd() {
    NativeExt::AdNativeBridge::showImobileNative();
}

void MainScene::hideInfeed() {
    NativeExt::AdNativeBridge::hideImobileNative();
}

// ---------------------------------------------------------------- tutorial popup and curtain

void MainScene::showPopupTutorial(int word, std::function<void()> callback) {
    tutorialPopupCallback = std::move(callback);
    PopupTutorial* popup = PopupTutorial::create();
    if (!popup) {
        // Without a popup the callback still runs, since callers put their next step in it: the
        // event fever is requested there. It is moved out first, because it may open another
        // tutorial popup and store a new callback.
        std::function<void()> pending = std::move(tutorialPopupCallback);
        tutorialPopupCallback = nullptr;
        if (pending)
            pending();
        return;
    }
    getBaseNode()->addChild(popup, getZorder(kZPopup), kPopupTutorialName);
    popup->setText(WordData::getInstance()->getWord(word));
    popup->show(nullptr, [this] {
        // Called from within the popup's own show, so its removal waits for the next frame and it
        // is not destroyed while still running. The callback comes after the removal, so a popup
        // it opens is not the one removed by name.
        scheduleOnce(
            [this](float) {
                getBaseNode()->removeChildByName(kPopupTutorialName);
                std::function<void()> pending = std::move(tutorialPopupCallback);
                tutorialPopupCallback = nullptr;
                if (pending)
                    pending();
            },
            0.0f, kRemoveTutorialPopupKey);
    });
}

void MainScene::whiteInCurtain(std::function<void()> callback) {
    hideInfeed();
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kWhite);
    // The callback carries the scene change, so it must run even when no curtain could be made.
    if (!curtain) {
        if (callback)
            callback();
        return;
    }
    setTalkCurtain(curtain);
    curtain->setAnchorPoint(engine::Vec2(0, 1));
    curtain->setPosition(getBaseNode()->getPosTopLeft());
    getBaseNode()->addChild(curtain, getZorder(kZTalkCurtain));
    curtain->whiteIn(std::move(callback));
}

void MainScene::whiteOutCurtain(std::function<void()> callback) {
    hideInfeed();
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kWhite);
    if (!curtain) {
        if (callback)
            callback();
        return;
    }
    setTalkCurtain(curtain);
    curtain->setAnchorPoint(engine::Vec2(0, 1));
    curtain->setPosition(getBaseNode()->getPosTopLeft());
    // The tag lets roomEntryCallback find the curtain; the one in whiteInCurtain has none and is
    // removed through talkCurtain.
    getBaseNode()->addChild(curtain, getZorder(kZTalkCurtain), kTagCurtain);
    curtain->whiteOut(std::move(callback));
}

// ---------------------------------------------------------------- scene moves and ranking

bool MainScene::replaceWith(kSceneType type) {
    SceneVane* next = SceneFactory::create(type);
    if (!next) {
        // Takes back the move that moveScene began, so the room stays usable and a later move can
        // start.
        cancelMoveScene();
        return false;
    }
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kMoveFadeSeconds, next));
    return true;
}

void MainScene::onMoveScene(long type) {
    switch (type) {
    case kTalk:
    case kAlbum:
    case kSetting:
        replaceWith(static_cast<kSceneType>(type));
        break;
    case kStory: {
        soundManager->playSE("se_switch.mp3");
        // The story is made only when the screen is white. If that fails, the curtain has to go,
        // or the room would stay hidden behind it.
        whiteInCurtain([this] {
            if (!replaceWith(kStory) && talkCurtain) {
                talkCurtain->removeFromParent();
                setTalkCurtain(nullptr);
            }
        });
        break;
    }
    default:
        engine::logAssertion(__FILE__, "onMoveScene", 281);
        // A type with no case here would otherwise leave the move begun and never finished.
        cancelMoveScene();
        break;
    }
}

void MainScene::rankingInfoCB(int rank, const std::string&) {
    // At the next frame; of several answers in one frame the last one counts.
    scheduleOnce(
        [this, rank](float) {
            if (roomBarHelp)
                roomBarHelp->updateRank(rank);
        },
        0.0f, kRankingInfoKey);
}
