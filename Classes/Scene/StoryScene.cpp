/*
 * Builds a talk view for one story, plays its lines and turns the end of the script into a choice
 * of the next scene. The story is picked first, because both the chara shown and the lines come
 * from it. Entering lifts the white curtain and starts the script, whose end callback leads to
 * storyEnd; that records the result and either moves on or shows the result card, whose close
 * button moves on. onMoveScene then builds the target scene, under a white-in except for the
 * prologue. The player member is a copy taken at creation, while storyEnd reads the current data
 * from gameData.
 */
#include "Scene/StoryScene.h"

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkWindow.h"
#include "Manager/SoundManager.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Utils/TimeUtil.h"

#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Scene.h>

#include <new>
#include <vector>

StoryScene* StoryScene::create() {
    auto* s = new (std::nothrow) StoryScene();
    if (s && s->initStory()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

StoryScene* StoryScene::createWithStory(const StoryEntity& preset, const std::string& from) {
    auto* s = new (std::nothrow) StoryScene();
    if (!s)
        return nullptr;
    // The preset must be in place before initStory, because initUI tests hasPreset there; set any
    // later, the player's own story would be loaded and played.
    s->hasPreset = true;
    s->story = preset;
    s->presetFrom = from;
    if (s->initStory()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

StoryScene::~StoryScene() {
    if (popupShare)
        popupShare->release();
}

bool StoryScene::initStory() {
    if (!SceneVane::init())
        return false;
    // Copied before initUI, which looks the story up by this chara and stage.
    player = gameData->getPlayerInfo();
    initUI();
    return true;
}

void StoryScene::initUI() {
    initPopupShare();
    if (!hasPreset)
        StoryData::getInstance()->getStoryData(player.charaId, player.stageId, story, false);
    // Has to follow the choice of the story: the talk view is set up with the chara entity of that
    // story.
    initTalkBase();
    std::vector<TalkDetailDTO> rows;
    // A negative storyId means that no story was found. The rows then stay empty, and storyEnd
    // also skips the watched record for it.
    if (story.storyId >= 0)
        StoryData::getInstance()->getTalkDetail(story.storyId, story.storyType, story.talkRouteId,
                                                TalkDetailDTO::kTalkScene::kStory, rows, false);
    else
        engine::log("StoryScene: no story for chara %d, stage %d; it ends at once", player.charaId,
                    player.stageId);
    if (talkBase)
        talkBase->setTalkDetailData(rows, presetFrom.empty() ? story.talkRouteId : presetFrom);
    if (gameData->isTutorialFinish())
        initRankingInfo();
}

void StoryScene::setPopupShare(PopupShare* popup) {
    // Retained before the old one is released, so that passing the popup already held doesn't
    // destroy it in between.
    if (popup)
        popup->retain();
    if (popupShare)
        popupShare->release();
    popupShare = popup;
}

void StoryScene::initPopupShare() {
    BaseNode* base = getBaseNode();
    setPopupShare(PopupShare::create());
    if (!popupShare || !base || !popupShare->getCsb())
        return;
    engine::Node* layout = popupShare->getCsb();
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(base->getPosMid());
    layout->setVisible(false);
    // Only the layout joins the node tree, above the talk view (2 over 1). The popup object itself
    // isn't added, so the retain in setPopupShare is what keeps it alive for the share button.
    if (!layout->getParent())
        base->addChild(layout, 2);
}

void StoryScene::initTalkBase() {
    BaseNode* base = getBaseNode();
    talkBase = TalkBase::create();
    if (!talkBase || !base)
        return;
    talkBase->initUI(TalkBase::kStory, gameData->getStoryCharaEntity(story));
    base->addChild(talkBase, 1);
}

void StoryScene::onEnter() {
    SceneVane::onEnter();
    // Without a talk view no script can report its end, so the end is run directly; the story is
    // still recorded and the player isn't stuck here.
    if (!talkBase) {
        storyEnd();
        return;
    }
    talkBase->whiteOut([this] { startTalk(); });
}

void StoryScene::startTalk() {
    talkBase->setEndCallback([this] { storyEnd(); });
    talkBase->startTalk(story.talkRouteId, false);
}

void StoryScene::storyEnd() {
    if (talkBase)
        talkBase->setEndCallback(nullptr); // the end is taken once
    if (story.storyId >= 0)
        StoryData::getInstance()->saveWatchedStory(story.storyId);
    // The three figures are taken before setNextStage, so the release and the result card get the
    // same values.
    const PlayerEntity& now = gameData->getPlayerInfo();
    const long elapsed = BVUtils::TimeUtil::getNow() - now.firstPlayedAt;
    const int64_t care = now.totalCarePoint;
    const int64_t talks = static_cast<int64_t>(gameData->getPlayerTotalTalkCount());

    const bool finished = gameData->isTutorialFinish();
    if (finished) {
        soundManager->playSE(kJingle);
        scheduleOnce(
            [this](float) {
                soundManager->fadeInBackgroundMusic(kRoomMusic, true, 0.0f, getBGMVolume());
            },
            kResumeBgmDelay, kResumeBgmKey);
    }
    // During the tutorial the flag stays set and nothing is released. Afterwards it is cleared
    // before the call, so a second storyEnd can't release another chara.
    if (releasePending && finished) {
        releasePending = false;
        gameData->setNextStage(nextStageArg, false, elapsed, care, talks);
    }
    // The stage is read again, since the release above may have changed the player's data. Stage 1
    // shows no card: with the tutorial finished the next story follows, otherwise the tutorial
    // room. At stage 3, say, the code goes on to the card.
    if (gameData->getPlayerInfo().stageId == 1) {
        moveScene(finished ? kStory : kTutorialRoom);
        return;
    }
    PopupResult* card = talkBase ? talkBase->getPopupResult() : nullptr;
    if (!card) {
        // No card to close: the player goes back to the room as after closing it.
        moveScene(kMain);
        return;
    }
    if (TalkWindow* window = talkBase->getTalkWindow()) {
        window->setTouchEnable(false);
        window->setVisible(false);
    }
    card->setData(elapsed, care, talks);
    // The close and share handlers are attached when the card reports that it is shown, so they
    // have to be set up before showResultPopup.
    card->setShowPopupCB([this, card] {
        card->setPressCloseBtnCB([this] { moveScene(kMain); });
        card->setPressShareBtnCB([this] {
            if (popupShare)
                popupShare->show(this);
        });
    });
    talkBase->showResultPopup();
}

void StoryScene::whiteIn(std::function<void()> f) {
    if (talkBase)
        talkBase->whiteIn(std::move(f));
    else
        f();
}

void StoryScene::onMoveScene(long code) {
    engine::Director* director = engine::Director::getInstance();
    // If the factory gives no scene, the move is cancelled and this scene stays on stage.
    auto replace = [this, director](kSceneType type) {
        SceneVane* next = SceneFactory::create(type);
        if (!next) {
            cancelMoveScene();
            return;
        }
        director->replaceScene(next);
    };
    switch (code) {
    case kPrologue:
        // The event reports the ids from the copy made at creation, so they are those the story
        // was started with.
        if (story.storyType == kResetStoryType)
            NativeExt::CommonNativeBridge::sendEvent(
                "dataReset",
                engine::stringFormat("stageId:%d / charaId:%d / nextCharaId:%d", player.stageId,
                                     player.charaId, player.nextCharaId),
                "", 1);
        scheduleOnce(
            [this, director](float) {
                SceneVane* next = SceneFactory::create(kPrologue);
                if (!next) {
                    cancelMoveScene();
                    return;
                }
                director->replaceScene(engine::TransitionFade::create(1.0f, next));
            },
            0.0f, kStartPrologueKey);
        return;
    case kTutorialRoom:
        // The flag is raised once the screen is white and before the factory builds the room, so
        // the room can already read it while it is being created.
        whiteIn([this, replace] {
            gameData->needsRoomCurtain = true;
            replace(kTutorialRoom);
        });
        return;
    case kMain:
        whiteIn([this, replace] {
            gameData->needsRoomCurtain = true;
            replace(kMain);
        });
        return;
    case kStory:
        whiteIn([replace] { replace(kStory); });
        return;
    case kAlbum:
        whiteIn([this, replace] {
            gameData->isAlbumAfterStory = true;
            replace(kAlbum);
        });
        return;
    default:
        engine::logAssertion(__FILE__, "onMoveScene", __LINE__);
        cancelMoveScene();
        return;
    }
}

void StoryScene::rankingInfoCB(int rank, const std::string&) {
    // Runs as an action of the scene and looks the bar up at that moment, so a missing talk view
    // or bar is skipped.
    runAction(engine::CallFunc::create([this, rank] {
        if (talkBase && talkBase->getRoomBarHelp())
            talkBase->getRoomBarHelp()->updateRank(rank);
    }));
}
