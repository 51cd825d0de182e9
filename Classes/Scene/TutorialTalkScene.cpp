/*
 * Runs the tutorial's single talk: stand-by panel, title animation, script, result card, then back
 * to the tutorial room. TalkBase owns the visible pieces, and this scene links them with
 * callbacks, each stage starting the next when it ends. Showing the card pays the reward and, a
 * second later, brings up the guide's popup. Only when that popup closes is kPhaseAfterTalk stored
 * and the card's close button given its way out. Leaving earlier keeps the old phase, so the room
 * starts it again.
 */
#include "Scene/TutorialTalkScene.h"

#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "Data/WordData.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkEffect.h"
#include "Element/Talk/TalkStandBy.h"
#include "Element/Talk/TalkWindow.h"
#include "Element/Tutorial/PopupTutorial.h"
#include "Manager/RankingManager.h"
#include "Manager/SoundManager.h"
#include "Scene/SceneFactory.h"
#include "Scene/TalkScene.h"
#include "Utils/MasterUtil.h"

#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/Log.h>

#include <new>

TutorialTalkScene* TutorialTalkScene::create() {
    auto* s = new (std::nothrow) TutorialTalkScene();
    if (s && s->initTutorialTalk()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// Balances the retain taken in setPopupShare.
TutorialTalkScene::~TutorialTalkScene() {
    if (popupShare)
        popupShare->release();
}

bool TutorialTalkScene::initTutorialTalk() {
    if (!SceneVane::init())
        return false;
    initUI();
    return true;
}

// TalkBase has to come first: the help bar is borrowed from it and setNextTalkData does nothing
// without it.
void TutorialTalkScene::initUI() {
    initTalkBase();
    initRoomBarHelp();
    initPopupShare();
    initRankingInfo();
    // Fills the card and title before the first start. pressedStartBtn draws again, so by the time
    // a talk plays drawnRoutes holds two entries and the last one is played.
    setNextTalkData();
    if (talkBase && talkBase->getTalkStandBy())
        talkBase->getTalkStandBy()->setStartCallback([this] { pressedStartBtn(); });
    if (roomBarHelp)
        roomBarHelp->initView(gameData->getCarePointGuagePercent());
}

void TutorialTalkScene::initRoomBarHelp() {
    // The talk engine shows the bar over its pieces already; this scene drives that one.
    if (talkBase)
        setRoomBarHelp(talkBase->getRoomBarHelp());
    if (roomBarHelp)
        roomBarHelp->setRankingCallback([] { RankingManager::getInstance()->presentRanking(); });
}

void TutorialTalkScene::initTalkBase() {
    BaseNode* base = getBaseNode();
    talkBase = TalkBase::create();
    if (!talkBase || !base)
        return;
    // The talk pieces sit at z 1, the share layout at 2 and the guide's popup at 3, so each covers
    // the one before.
    base->addChild(talkBase, 1);
    talkBase->initUI(TalkBase::kTalk, gameData->getTalkCharaEntity(gameData->player.charaId));
    talkBase->setEndCallback([this] { nextTalk(); });
    talkBase->setBackCallback([this] { pressedBackBtn(); });
}

// Retaining before releasing matters when the same popup is passed again: the other order could
// destroy it in between. Null just lets go of the old one.
void TutorialTalkScene::setPopupShare(PopupShare* popup) {
    if (popup)
        popup->retain();
    if (popupShare)
        popupShare->release();
    popupShare = popup;
}

void TutorialTalkScene::initPopupShare() {
    BaseNode* base = getBaseNode();
    setPopupShare(PopupShare::create());
    if (!popupShare || !base || !popupShare->getCsb())
        return;
    engine::Node* layout = popupShare->getCsb();
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(base->getPosMid());
    layout->setVisible(false);
    // A layout that already has a parent is left there, because a node can have only one.
    if (!layout->getParent())
        base->addChild(layout, 2);
}

void TutorialTalkScene::onEnterTransitionDidFinish() {
    SceneVane::onEnterTransitionDidFinish();
    // The arrow to the start button waits until the panel has finished showing.
    if (talkBase && talkBase->getTalkStandBy())
        talkBase->getTalkStandBy()->show([this] {
            if (talkBase)
                talkBase->showIconArrow();
        });
}

// Draws a route and fills the frame, title and result card from it. Route "0" stands for no talk:
// the lookups are skipped, the empty script is logged, and the pieces are still set up with
// default values.
void TutorialTalkScene::setNextTalkData() {
    if (!talkBase)
        return;
    const PlayerEntity& player = gameData->getPlayerInfo();
    const std::string route =
        TalkData::getInstance()->getRouteId(player.charaId, player.stageId, drawnRoutes);
    // The list is handed to getRouteId on the next draw, and startTalk plays its last entry, so
    // the route is added even when it is "0".
    drawnRoutes.push_back(route);
    std::vector<TalkDetailDTO> rows;
    if (route != "0")
        TalkData::getInstance()->getTalkDetail(route, rows);
    if (rows.empty())
        engine::logAssertion(__FILE__, "setNextTalkData", __LINE__);
    talkBase->setTalkDetailData(rows, route);
    PopupResult* card = talkBase->getPopupResult();
    if (card)
        card->setRouteId(route);

    TalkEntity talk;
    if (route != "0")
        TalkData::getInstance()->getTalkInfo(route, talk);
    const bool rare = BVUtils::MasterUtil::isSpecialType(talk.type, "R");
    if (card)
        card->setRareState(rare);
    talkBase->initTalkFrame(rare);
    const bool isNew = !TalkData::getInstance()->isFirstTimeToPlay(talk.talkId);
    if (card)
        card->setNewState(isNew);
    if (TalkEffect* effect = talkBase->getTalkEffect())
        effect->setTitle(talk.title);
    if (card) {
        // Called after the route, rare and new states have been set on the card.
        card->setData();
        // The talk is captured by value because the card shows long after this local is gone.
        card->setShowPopupCB([this, talk] { award(talk); });
    }
}

void TutorialTalkScene::pressedStartBtn() {
    if (!talkBase)
        return;
    talkBase->hideIconArrow();
    setNextTalkData();
    TalkStandBy* standBy = talkBase->getTalkStandBy();
    // The title animation leads into startTalk; without an effect node the script starts directly.
    // The same chain runs at once when there is no panel to hide.
    auto play = [this] {
        if (TalkEffect* effect = talkBase->getTalkEffect())
            effect->playAnimation([this] { startTalk(); });
        else
            startTalk();
    };
    if (standBy)
        standBy->hide(play);
    else
        play();
}

void TutorialTalkScene::startTalk() {
    if (talkBase)
        talkBase->startTalk(drawnRoutes.empty() ? "0" : drawnRoutes.back(), false);
}

void TutorialTalkScene::nextTalk() {
    if (!talkBase)
        return;
    // The window is silenced and hidden first, so further taps cannot reach the ended script
    // behind the card.
    if (TalkWindow* window = talkBase->getTalkWindow()) {
        window->setTouchEnable(false);
        window->setVisible(false);
    }
    PopupResult* card = talkBase->getPopupResult();
    // Without a card award is not reached through it, so the phase has to be stored here;
    // otherwise the room would send the player to the talk again.
    if (!card) {
        // No card to explain: the talk still counts, and the tutorial goes on to the fever.
        gameData->setTutorialPhase(kPhaseAfterTalk);
        gameData->needsRoomCurtain = true;
        moveScene(kTutorialRoom);
        return;
    }
    talkBase->showResultPopup();
    if (AlbumPopupTalk* talkCard = card->getPopupTalk())
        talkCard->initBtnInTalk();
    // Sharing stays shut until the guide's popup has closed, because that is when kPhaseAfterTalk
    // is stored.
    card->setPressShareBtnCB([this] {
        if (gameData->getTutorialPhase() >= kPhaseAfterTalk && popupShare)
            popupShare->show(this);
    });
}

// Pays once per scene, however often the card shows.
void TutorialTalkScene::award(const TalkEntity& talk) {
    if (awarded)
        return;
    awarded = true;
    // Worked out from the total before the payment. For an event talk of 10 percent and a total of
    // 500 that is 50 points: a carePoint of 30 becomes 80 and the total becomes 550.
    const int64_t points = TalkScene::rewardOf(talk, gameData->getPlayerInfo().totalCarePoint);
    PlayerEntity player = gameData->getPlayerInfo();
    player.carePoint += points;
    player.totalCarePoint += points;
    // A negative id means no talk was loaded, so there is nothing to record.
    if (talk.talkId >= 0)
        gameData->saveTalkHistory(talk.talkId);
    gameData->setPlayerInfo(player);
    // Follows setPlayerInfo because the percentage is read back from gameData.
    if (roomBarHelp)
        roomBarHelp->updateView(gameData->getCarePointGuagePercent());

    scheduleOnce(
        [this](float) {
            showPopupTutorial(kWordResult, [this] {
                // Stored only after the player has closed the explanation. The share and close
                // buttons both test this phase.
                gameData->setTutorialPhase(kPhaseAfterTalk);
                if (talkBase) {
                    talkBase->showIconArrow();
                    if (IconArrow* arrow = talkBase->getIconArrow())
                        arrow->setPositionY(arrow->getPositionY() + 50);
                }
                PopupResult* card = talkBase ? talkBase->getPopupResult() : nullptr;
                if (!card)
                    return;
                // The close button gets this scene's handler only now, after the explanation.
                card->setPressCloseBtnCB([this] {
                    if (gameData->getTutorialPhase() < kPhaseAfterTalk)
                        return;
                    if (talkBase) {
                        talkBase->hideIconArrow();
                        // The looping effect does not end by itself, so it is stopped before the
                        // white fade; the move waits until the fade is complete.
                        soundManager->stopEffect(talkBase->getSeTheaterLoop());
                        talkBase->whiteIn([this] {
                            gameData->needsRoomCurtain = true;
                            moveScene(kTutorialRoom);
                        });
                    }
                });
            });
        },
        1.0f, kPopupDelayKey);
}

// The callback is kept in a member until the popup closes, so only one guide popup can be pending
// at a time.
void TutorialTalkScene::showPopupTutorial(int word, std::function<void()> callback) {
    tutorialPopupCallback = std::move(callback);
    PopupTutorial* popup = PopupTutorial::create();
    auto finish = [this] {
        // Moved out and cleared before it is called, so a callback that opens another popup can
        // store its own without losing it.
        std::function<void()> pending = std::move(tutorialPopupCallback);
        tutorialPopupCallback = nullptr;
        if (pending)
            pending();
    };
    // If no popup can be made the callback still runs, so the tutorial does not get stuck.
    if (!popup) {
        finish();
        return;
    }
    getBaseNode()->addChild(popup, 3, kPopupName);
    popup->setText(WordData::getInstance()->getWord(word));
    popup->show(nullptr, [this, finish] {
        // Removal waits for the next scheduler tick, so the popup is not taken away inside its own
        // callback. It also comes before finish: a callback that opened a new popup under the same
        // name first could have that one removed instead.
        scheduleOnce(
            [this, finish](float) {
                getBaseNode()->removeChildByName(kPopupName);
                finish();
            },
            0.0f, kRemovePopupKey);
    });
}

void TutorialTalkScene::pressedBackBtn() {
    // The phase is left alone, so going back before the talk is done makes the room start the
    // stored phase again.
    moveScene(kTutorialRoom);
}

void TutorialTalkScene::onMoveScene(long code) {
    // The tutorial room is the only way out. A refused code or a failed creation cancels the move
    // and this scene keeps running.
    if (code != kTutorialRoom) {
        engine::logAssertion(__FILE__, "onMoveScene", __LINE__);
        cancelMoveScene();
        return;
    }
    SceneVane* next = SceneFactory::create(kTutorialRoom);
    if (!next) {
        cancelMoveScene();
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

void TutorialTalkScene::rankingInfoCB(int rank, const std::string&) {
    // The update runs as an action of this scene instead of directly in the caller, and the bar is
    // checked again at that moment.
    runAction(engine::CallFunc::create([this, rank] {
        if (roomBarHelp)
            roomBarHelp->updateRank(rank);
    }));
}
