/*
 * Runs a visit to the talk screen as a loop: the stand-by panel, a drawn talk, its result card,
 * then back to the panel or out to the room, a TV talk or a story. A start press draws and loads a
 * talk, and the end callback leads to nextTalk. When the card shows, its reward is paid and its
 * buttons are wired; closing it picks the way on from the counts and stage in gameData.
 * playedRouteIds carries the visit's routes from the draw to startTalk, which plays the last one.
 * An opening talk given before the scene enters skips the first panel.
 */
#include "Scene/TalkScene.h"

#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "Data/TalkTvData.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/PopupTv.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkEffect.h"
#include "Element/Talk/TalkEvent.h"
#include "Element/Talk/TalkStandBy.h"
#include "Element/Talk/TalkWindow.h"
#include "Manager/SoundManager.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Utils/MasterUtil.h"

#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/Log.h>

#include <algorithm>
#include <new>

namespace {

constexpr float kSceneFade = 1.0f;

} // namespace

TalkScene::TalkScene() : SceneVane(kTalk) {}

TalkScene::~TalkScene() {
    if (popupShare)
        popupShare->release();
}

TalkScene* TalkScene::create() {
    auto* s = new (std::nothrow) TalkScene();
    // A scene whose init fails is deleted here and null is returned; otherwise the caller gets an
    // autoreleased one and must retain it or put it on stage.
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

engine::Scene* TalkScene::createScene() {
    return create();
}

bool TalkScene::init() {
    if (!SceneVane::init())
        return false;
    initUI();
    return true;
}

void TalkScene::initUI() {
    initTalkEvent();
    initTalkBase();
    initPopupShare();
}

void TalkScene::initTalkEvent() {
    BaseNode* base = getBaseNode();
    talkEvent = TalkEvent::create();
    if (!talkEvent || !base)
        return;
    talkEvent->setAnchorPoint(engine::Vec2(0, 1));
    talkEvent->setPosition(base->getPosTopLeft());
    // Drawing order follows these z values, not the order of the calls in initUI: the talk view is
    // 1, this event node 2 and the share layout 3.
    base->addChild(talkEvent, 2);
}

void TalkScene::initTalkBase() {
    BaseNode* base = getBaseNode();
    talkBase = TalkBase::create();
    if (!talkBase || !base)
        return;
    base->addChild(talkBase, 1);
    talkBase->initUI(TalkBase::kTalk, gameData->getTalkCharaEntity(gameData->player.charaId));
    // Set once for the whole visit: ordinary and TV talks both end in nextTalk, which tells them
    // apart by isTvTalk.
    talkBase->setEndCallback([this] { nextTalk(); });
    talkBase->setBackCallback([this] { pressedBackBtn(); });
    initRankingInfo();
    if (TalkStandBy* standBy = talkBase->getTalkStandBy())
        standBy->setStartCallback([this] { pressedStartBtn(); });
    if (RoomBarHelp* bar = talkBase->getRoomBarHelp())
        bar->initView(gameData->getCarePointGuagePercent());
}

void TalkScene::setPopupShare(PopupShare* popup) {
    // Retain first, then release: with the same popup passed again, the other order could free it
    // before it is stored.
    if (popup)
        popup->retain();
    if (popupShare)
        popupShare->release();
    popupShare = popup;
}

void TalkScene::initPopupShare() {
    BaseNode* base = getBaseNode();
    setPopupShare(PopupShare::create());
    if (!popupShare || !base || !popupShare->getCsb())
        return;
    engine::Node* layout = popupShare->getCsb();
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(base->getPosMid());
    layout->setVisible(false);
    if (!layout->getParent())
        base->addChild(layout, 3);
}

void TalkScene::onEnter() {
    SceneVane::onEnter();
    // Music that is already the room's plays on without a break. Otherwise the fade-in starts from
    // the fade-out's callback, so the two tracks don't overlap, with the volume read beforehand.
    if (gameData->currentBgm != kRoomMusic) {
        const float volume = getBGMVolume();
        soundManager->fadeOutBackgroundMusic(
            [this, volume] { soundManager->fadeInBackgroundMusic(kRoomMusic, true, 0, volume); },
            0);
    }
    if (gameData->isTutorialFinish())
        NativeExt::CommonNativeBridge::sendEvent("talk",
                                                 engine::stringFormat("stageId:%d / charaId:%d",
                                                                      gameData->player.stageId,
                                                                      gameData->player.charaId),
                                                 "", 1);
}

void TalkScene::onEnterTransitionDidFinish() {
    SceneVane::onEnterTransitionDidFinish();
    // The flag is cleared before the attempt, so an opening is tried once. If it can't be played,
    // control falls through to the normal panel and the player can still start a talk.
    if (hasOpening) {
        hasOpening = false;
        if (playOpening())
            return;
    }
    // The interstitial is tied to this first showing of the panel; showStandBy passes no callback,
    // so coming back from a talk doesn't ask for one.
    if (talkBase && talkBase->getTalkStandBy())
        talkBase->getTalkStandBy()->show([this] { showTalkInterstitialAd(); });
    if (talkEvent && talkEvent->getIsInLimitedPeriod()) {
        talkEvent->setVisible(true);
        talkEvent->playAnimation(TalkEvent::kIn, nullptr);
    }
}

void TalkScene::onExit() {
    SceneVane::onExit();
}

// The panel as it returns after a talk, called once the talk view has been reset. The event node
// was hidden at the end of its way out, so it is made visible again before it animates in.
void TalkScene::showStandBy() {
    if (talkBase && talkBase->getTalkStandBy())
        talkBase->getTalkStandBy()->show(nullptr);
    if (talkEvent && talkEvent->getIsInLimitedPeriod()) {
        talkEvent->setVisible(true);
        talkEvent->playAnimation(TalkEvent::kIn, nullptr);
    }
}

// --- the talk ------------------------------------------------------------------------------

void TalkScene::pressedStartBtn() {
    // Once no talk could be drawn, none is drawn again in this visit: a draw now would use a
    // talk that is then not played.
    const bool noneLeft =
        std::find(playedRouteIds.begin(), playedRouteIds.end(), "0") != playedRouteIds.end();
    // The "0" that a failed draw leaves in playedRouteIds acts as a marker. The first such press
    // draws "0" and shows the panel again; on the next press noneLeft is true and the || skips
    // setNextTalkData altogether.
    if (noneLeft || !setNextTalkData()) {
        // Nothing to play: the panel takes the next press again, so that the player can
        // still go back to the room.
        if (talkBase && talkBase->getTalkStandBy())
            talkBase->getTalkStandBy()->show(nullptr);
        return;
    }
    if (TalkStandBy* standBy = talkBase->getTalkStandBy()) {
        // The steps are chained by callbacks: the panel leaves, the title effect plays, and then
        // the talk starts. Without an effect node the talk starts as soon as the panel is gone.
        standBy->hide([this] {
            if (TalkEffect* effect = talkBase->getTalkEffect())
                effect->playAnimation([this] { startTalk(false); });
            else
                startTalk(false);
        });
    }
    // Runs alongside the panel's exit; the node is hidden only when its own animation has ended.
    if (talkEvent && talkEvent->getIsInLimitedPeriod())
        talkEvent->playAnimation(TalkEvent::kOut, [this] { talkEvent->setVisible(false); });
}

// Draws a route, telling TalkData which ones this visit has used, and loads it. False means
// nothing was made ready and the caller must not start a talk.
bool TalkScene::setNextTalkData() {
    const PlayerEntity& player = gameData->getPlayerInfo();
    const std::string route =
        TalkData::getInstance()->getRouteId(player.charaId, player.stageId, playedRouteIds);
    // Stored before the test for "0", because pressedStartBtn looks for that entry later. A real
    // route has to be last in the list too, since startTalk reads it from there.
    playedRouteIds.push_back(route);
    engine::log("TalkScene::startTalk - stageId[%d] charaId[%d] routeId[%s]", player.stageId,
                player.charaId, route.c_str());
    if (route == "0")
        return false; // no talk can be played now
    return loadTalk(route, "");
}

// Prepares everything a talk needs: its lines, the title effect, the frame and the result card. It
// starts nothing; the caller does that after its animations. An empty from means the talk begins
// at the route's own first line.
bool TalkScene::loadTalk(const std::string& route, const std::string& from) {
    std::vector<TalkDetailDTO> rows;
    TalkData::getInstance()->getTalkDetail(route, rows);
    // Tested before anything is changed, so a talk without lines leaves the card, the effect and
    // the talk count as they were.
    if (rows.empty()) {
        engine::logAssertion(__FILE__, "setNextTalkData", __LINE__);
        engine::logError("TalkScene: talk[%s] route[%s] line[%s]: the talk has no lines; it is "
                         "not played and no talk is used",
                         route.c_str(), route.c_str(), route.c_str());
        return false;
    }
    talkBase->setTalkDetailData(rows, from.empty() ? route : from);
    PopupResult* card = talkBase->getPopupResult();
    if (card)
        card->setRouteId(route);

    TalkEntity talk;
    TalkData::getInstance()->getTalkInfo(route, talk);
    // Type "R" marks a rare talk; the effect, the card and the frame are all given the same state
    // so that they agree.
    const bool rare = BVUtils::MasterUtil::isSpecialType(talk.type, "R");
    TalkEffect* effect = talkBase->getTalkEffect();
    if (effect)
        effect->setRareState(rare);
    if (card)
        card->setRareState(rare);
    talkBase->initTalkFrame(rare);

    const bool isNew = !TalkData::getInstance()->isFirstTimeToPlay(talk.talkId);
    if (effect)
        effect->setNewState(isNew);
    if (card)
        card->setNewState(isNew);
    gameData->canNewTalkFever = isNew;

    if (effect)
        effect->setTitle(talk.title);
    if (card) {
        card->setData();
        // A new card: its reward is due once, when it shows.
        cardTalkId = talk.talkId;
        cardPaid = false;
        // The talk is captured by value, because the local one is gone by the time the card shows.
        // Payment comes first, so the buttons are wired when the points are already saved.
        card->setShowPopupCB([this, talk] {
            payReward(talk);
            addTouchEventToResultPopup();
        });
    }
    // The talk is used up when it is loaded, not when it ends, so the remaining counts read in
    // nextTalk and at the card already leave this one out.
    gameData->decreaseTalkCount();
    return true;
}

// For type "E" earnedCount is a percentage of all care points so far, for other types a plain
// number of points. Fractions are cut off: 25 with a total of 1010 gives 0.25 * 1010 = 252.5, so
// 252 points, while another type with 25 gives 25.
int64_t TalkScene::rewardOf(const TalkEntity& talk, int64_t totalCarePoint) {
    if (!BVUtils::MasterUtil::isSpecialType(talk.type, "E"))
        return talk.earnedCount;
    const float share = static_cast<float>(talk.earnedCount) / 100.0f;
    return static_cast<int64_t>(static_cast<float>(totalCarePoint) * share);
}

void TalkScene::payReward(const TalkEntity& talk) {
    // The card of a talk shows again after a TV talk: its reward was paid already.
    if (cardPaid || talk.talkId != cardTalkId) {
        engine::log("TalkScene: the talk %d is paid already", talk.talkId);
        return;
    }
    // Marked before the points are added, so a further showing of the same card stops at the test
    // above.
    cardPaid = true;
    ++paidCount;
    PlayerEntity player = gameData->getPlayerInfo();
    // Worked out from the total before this reward is added. Both balances then grow by the same
    // amount: with 40 points, a total of 1010 and a reward of 252, they become 292 and 1262.
    const int64_t reward = rewardOf(talk, player.totalCarePoint);
    player.carePoint += reward;
    player.totalCarePoint += reward;
    gameData->saveTalkHistory(talk.talkId);
    gameData->setPlayerInfo(player);
    // Must follow setPlayerInfo, because the gauge percentage is computed from the data held by
    // gameData.
    if (talkBase && talkBase->getRoomBarHelp())
        talkBase->getRoomBarHelp()->updateView(gameData->getCarePointGuagePercent());
}

void TalkScene::addTouchEventToResultPopup() {
    PopupResult* card = talkBase ? talkBase->getPopupResult() : nullptr;
    if (!card)
        return;
    // Fixed when the card shows and captured by value, while the stage, the fever request and the
    // talk count are read at the press.
    const bool tvOffer = gameData->getTalkRemainCount() <= 0 && gameData->getTvRemainCount() > 0;
    card->setPressCloseBtnCB([this, tvOffer] {
        // The order is a priority: a due story beats a fever, which beats the TV offer. With
        // neither of the first two, 0 talks and 1 TV talk left lead to the TV, 0 and 0 to the
        // room, and 3 talks back to the panel.
        if (gameData->canNextStage()) {
            leadToStory();
        } else if (gameData->feverRequest != 0) {
            leadToMain();
        } else if (tvOffer) {
            // Once a TV talk has been played this branch does nothing, so the card can't start a
            // second one.
            if (!isTvTalk)
                leadToTv();
        } else if (gameData->getTalkRemainCount() <= 0) {
            leadToMain();
        } else {
            leadToTalkStandby();
        }
    });
    card->setPressShareBtnCB([this] {
        if (popupShare)
            popupShare->show(getBaseNode());
    });
}

void TalkScene::startTalk(bool isTv) {
    // The lines were handed over earlier by setTalkDetailData. A TV route isn't put in
    // playedRouteIds, so for a TV talk the id here is that of the last ordinary talk, or empty if
    // there was none; isTv tells the two apart.
    if (talkBase)
        talkBase->startTalk(playedRouteIds.empty() ? "" : playedRouteIds.back(), isTv);
}

// The end of a script, ordinary or TV. An ordinary talk goes to its result card; a TV talk goes to
// the TV popup as long as talks are used up and a TV talk remains, and otherwise to the card.
void TalkScene::nextTalk() {
    const bool tvOffer = gameData->getTalkRemainCount() <= 0 && gameData->getTvRemainCount() > 0;
    PopupResult* card = talkBase->getPopupResult();
    if (card && card->getPopupTalk())
        card->getPopupTalk()->initBtnInTalk();
    // The window stops taking touches, so that taps meant for the popup don't reach the finished
    // talk.
    if (talkBase->getTalkWindow())
        talkBase->getTalkWindow()->setTouchEnable(false);
    if (tvOffer && isTvTalk)
        showPopupTv();
    else
        talkBase->showResultPopup();
}

bool TalkScene::setTalkTvData() {
    const PlayerEntity& player = gameData->getPlayerInfo();
    const std::string route = TalkTvData::getInstance()->getRouteId(player.charaId, player.stageId);
    engine::log("TalkScene::setTalkTvData - stageId[%d] charaId[%d] routeId[%s]", player.stageId,
                player.charaId, route.c_str());
    return playTvTalk(route, "");
}

// Unlike loadTalk it leaves the card, cardTalkId and the talk count alone, so a card shown
// afterwards is still that of the ordinary talk. Route "0" means none was found and is treated
// like a talk without lines.
bool TalkScene::playTvTalk(const std::string& route, const std::string& from) {
    std::vector<TalkDetailDTO> rows;
    if (route != "0")
        TalkTvData::getInstance()->getTalkDetail(route, rows);
    if (rows.empty()) {
        // A TV talk without lines would end at once and show the last talk's card again:
        // the player goes back to the room instead.
        engine::logAssertion(__FILE__, "setTalkTvData", __LINE__);
        engine::logError("TalkScene: TV talk[%s] route[%s] line[%s]: the TV talk has no lines; "
                         "back to the room",
                         route.c_str(), route.c_str(), route.c_str());
        // What follows is up to the caller: leadToTv goes to the room, while playOpening lets the
        // stand-by panel appear.
        return false;
    }
    talkBase->setTalkDetailData(rows, from.empty() ? route : from);
    // Set before the start, because nextTalk reads it at the end, and only when there are lines,
    // so a failed attempt leaves the state unchanged.
    isTvTalk = true;
    startTalk(true);
    return true;
}

// Only stores the request. It has to be called before the entering transition finishes, since that
// is when it is looked at.
void TalkScene::setOpening(const TalkEntity& talk, const std::string& from, bool tv) {
    hasOpening = true;
    openingTalk = talk;
    openingFrom = from;
    openingTv = tv;
}

// Returns false if nothing could be started, with the panel untouched so that the normal entry can
// go on.
bool TalkScene::playOpening() {
    if (!talkBase)
        return false;
    const std::string& route = openingTalk.routeId;
    // The panel is put away as a start press would, without being shown first.
    auto hideStandBy = [this] {
        if (TalkStandBy* standBy = talkBase->getTalkStandBy())
            standBy->hide(nullptr);
    };
    engine::log("TalkScene: opens %s %d, route[%s] from[%s]", openingTv ? "TV talk" : "talk",
                openingTalk.talkId, route.c_str(),
                openingFrom.empty() ? route.c_str() : openingFrom.c_str());
    if (openingTv) {
        if (!playTvTalk(route, openingFrom))
            return false;
        hideStandBy();
        return true;
    }
    // The route has to be last in the list for startTalk. If loading fails it is taken out again,
    // so later draws don't count it as played.
    playedRouteIds.push_back(route);
    if (!loadTalk(route, openingFrom)) {
        playedRouteIds.pop_back();
        return false;
    }
    hideStandBy();
    if (TalkEffect* effect = talkBase->getTalkEffect())
        effect->playAnimation([this] { startTalk(false); });
    else
        startTalk(false);
    return true;
}

// --- the ways out ------------------------------------------------------------------------------

void TalkScene::curtainToRoom() {
    // The room flag is set behind the finished white-in, just before the move, so the room is
    // entered from a white screen.
    talkBase->whiteIn([this] {
        gameData->needsRoomCurtain = true;
        moveScene(kMain);
    });
}

void TalkScene::leadToMain() {
    resumeVolume();
    curtainToRoom();
}

void TalkScene::leadToTalkStandby() {
    resumeVolume();
    talkBase->talkSceneReset([this] { showStandBy(); });
}

void TalkScene::leadToTv() {
    resumeVolume();
    // The TV talk is loaded only after the reset has finished. If there is none to play, the white
    // curtain leads to the room instead of leaving an empty stage.
    talkBase->talkSceneReset([this] {
        if (!setTalkTvData())
            curtainToRoom();
    });
}

// Leaves without the white-in; the fade in onMoveScene is the whole transition.
void TalkScene::leadToStory() {
    resumeVolume();
    moveScene(kStory);
}

// Undoes what a talk may have done to the sound: the music returns to the player's volume and the
// looping theatre effect stops. The ways out of the result card call it before anything else.
void TalkScene::resumeVolume() {
    soundManager->setBackgroundMusicVolume(getBGMVolume());
    if (talkBase)
        soundManager->stopEffect(talkBase->getSeTheaterLoop());
}

void TalkScene::showPopupTv() {
    BaseNode* base = getBaseNode();
    popupTv = PopupTv::create();
    // With no popup there is nothing to answer, so the player is sent to the room as if the offer
    // had been declined.
    if (!popupTv || !base) {
        curtainToRoom();
        return;
    }
    popupTv->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popupTv->setPosition(base->getPosMid());
    popupTv->setName(kPopupTvName);
    talkBase->addChild(popupTv, 3);
    popupTv->show([this](int choice) {
        // Kept in a member because it is needed later, when the popup has finished hiding.
        wantsVideo = choice == 1; // 1 watch, 0 not
        popupTv->hide([this] {
            // Removed by name from the talk view, and the pointer is cleared with it so that it
            // doesn't outlast the node.
            talkBase->removeChildByName(kPopupTvName);
            popupTv = nullptr;
            soundManager->stopEffect(talkBase->getSeTheaterLoop());
            if (wantsVideo) {
                NativeExt::CommonNativeBridge::sendEvent("talk tv", "watch", "", 1);
                // Read before showVideo, so the decision below rests on the state at the time of
                // the choice, whatever the call does to the flag.
                const bool unavailable = gameData->isAdstirVideoUnavailable;
                showVideo([this] { curtainToRoom(); });
                // No video to show: the message says so and the player goes back to the
                // room, as after a video.
                if (unavailable)
                    curtainToRoom();
            } else {
                NativeExt::CommonNativeBridge::sendEvent("talk tv", "cancel", "", 1);
                curtainToRoom();
            }
        });
    });
}

// Leaves from the panel directly, without the white-in and without raising needsRoomCurtain.
void TalkScene::pressedBackBtn() {
    moveScene(kMain);
}

void TalkScene::onMoveScene(long code) {
    // Only the room and a story can be reached from here. Any other code is logged and the move
    // cancelled before the cast, so the factory isn't asked for it.
    if (code != kMain && code != kStory) {
        engine::logAssertion(__FILE__, "onMoveScene", __LINE__);
        cancelMoveScene();
        return;
    }
    SceneVane* next = SceneFactory::create(static_cast<kSceneType>(code));
    if (!next) {
        cancelMoveScene();
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kSceneFade, next));
}

void TalkScene::rankingInfoCB(int rank, const std::string&) {
    // The rank is applied from an action of the scene, and the bar is fetched at that point
    // because it may be absent.
    runAction(engine::CallFunc::create([this, rank] {
        if (talkBase && talkBase->getRoomBarHelp())
            talkBase->getRoomBarHelp()->updateRank(rank);
    }));
}
