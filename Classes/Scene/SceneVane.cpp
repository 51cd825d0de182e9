/*
 * Gives the scenes their shared behaviour, switched by sceneType: onEnter decides from it which
 * timer, ads, music and item spawning apply, and onExit stops the timers and the foreground
 * listeners. A scene change goes through moveScene, which guards against a second request and
 * leaves the real work to onMoveScene. A rewarded video runs from showVideo through the ad events
 * in customEventHandler to noticeVideoResult, which restores the sound and calls the stored
 * completion. Work from other threads passes through onMainThread, where the alive flag keeps it
 * from reaching a destroyed scene.
 */
#include "Scene/SceneVane.h"

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Share/PopupShare.h"
#include "Manager/RankingManager.h"
#include "Manager/SoundManager.h"
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/CommonNativeBridge.h"
#include "NativeExt/ImobileSdkAds.h"
#include "Utils/TimeUtil.h"

#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/Log.h>
#include <engine/Memory.h>
#include <engine/Scheduler.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>
#include <moravi/BuildSettings.h>

#include <climits>
#include <cmath>
#include <cstdlib>

const char* const SceneVane::kAdEvents[7] = {
    "adstirVideoOnLoad",           "adstirVideoOnFailed",   "adstirVideoOnStart",
    "adstirVideoOnStartFailed",    "adstirVideoOnFinished", "adstirVideoOnReward",
    "adstirVideoOnRewardCanceled",
};

namespace {
const char* const kForegroundPre = "EVENT_COME_TO_FOREGROUND_MAIN_PRE";
const char* const kForeground = "EVENT_COME_TO_FOREGROUND_MAIN";

// Relies on the order of the enum: kMain (4) to kSetting (8) count as the room, while kNoTimer
// (10) falls outside.
bool isRoomLike(SceneVane::kSceneType t) {
    return t >= SceneVane::kMain && t <= SceneVane::kSetting;
}
} // namespace

SceneVane::SceneVane(kSceneType type)
    : soundManager(SoundManager::getInstance()), gameData(GameData::getInstance()), sceneType(type),
      alive(std::make_shared<std::atomic<bool>>(true)) {}

SceneVane::~SceneVane() {
    // Cleared before anything else, so calls already queued by onMainThread find false, or no flag
    // at all, and skip their work.
    alive->store(false);
    // Waits for an ad event being delivered on another thread, then drops this scene's
    // listeners while the scene is still whole.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool SceneVane::init() {
    if (!engine::Scene::init())
        return false;
    initBaseNode();
    setSoundVolume();
    RankingManager::getInstance()->setRankSendCB(nullptr);
    RankingManager::getInstance()->setRankGetCB(nullptr);
    return true;
}

void SceneVane::initBaseNode() {
    BaseNode* node = BaseNode::create();
    setBaseNode(node);
    // One factor for both axes, taken from the width alone: a window twice as wide as the design
    // gives 2, and height plays no part.
    node->setScale(engine::Director::getInstance()->getWinSize().width / BaseNode::kDesignWidth);
    addChild(node);
}

void SceneVane::placeSharePopup(PopupShare* popup, int zOrder) {
    BaseNode* base = getBaseNode();
    engine::Node* layout = popup ? popup->getCsb() : nullptr;
    if (!base || !layout || layout->getParent())
        return;
    layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    layout->setPosition(base->getPosMid());
    layout->setVisible(false);
    base->addChild(layout, zOrder);
}

void SceneVane::moveScene(long arg) {
    if (isMovingScene)
        return;
    // Set before onMoveScene runs, so that an override can undo it with cancelMoveScene when the
    // move fails. An argument of 0 leaves it false, and further moves stay possible.
    isMovingScene = arg != 0;
    onMoveScene(arg);
}

void SceneVane::onResume() {
    if (resumeAction)
        resumeAction();
}

void SceneVane::onMainThread(std::function<void()> f) {
    // Only a weak reference travels with the call: the queued function does not prolong the flag's
    // life, and a failed lock means the scene is gone.
    std::weak_ptr<std::atomic<bool>> token = alive;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [token, f = std::move(f)] {
            auto flag = token.lock();
            if (flag && flag->load())
                f();
        });
}

// ---------------------------------------------------------------- life cycle

void SceneVane::onEnter() {
    engine::Scene::onEnter();
    // A scene that is entered again must be able to move; the flag may still be set from the move
    // that left it.
    isMovingScene = false;

    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The two foreground events form a pair: the first covers the screen with the loading overlay,
    // the second takes it away and then runs the resume action.
    foregroundPreListener = engine::EventListenerCustom::create(
        kForegroundPre, [this](engine::EventCustom*) { setLoadingVisible(true); });
    dispatcher->addEventListenerWithSceneGraphPriority(foregroundPreListener, this);
    foregroundListener =
        engine::EventListenerCustom::create(kForeground, [this](engine::EventCustom*) {
            setLoadingVisible(false);
            onResume();
        });
    dispatcher->addEventListenerWithSceneGraphPriority(foregroundListener, this);

    // The 2 seconds run under a key that onExit unschedules, so leaving the room earlier cancels
    // this ad.
    if (gameData->isFirstInterstitial && !gameData->canStartEventFever() && sceneType == kMain &&
        gameData->canShowInterstitialAd())
        scheduleOnce([this](float) { delayFirstInterstitialAd(); }, 2.0f, kFirstInterstitialKey);

    if (sceneType == kAlbum || sceneType == kSetting ||
        (sceneType == kMain && !gameData->canNextStage()))
        showInterstitialAd();

    // kNoTimer matches neither branch, so item spawning stays as the previous scene left it.
    if (isRoomLike(sceneType))
        gameData->resumeAddNextItem();
    else if (sceneType >= kLogo && sceneType <= kTutorialTalk)
        gameData->pauseAddNextItem();

    if (sceneType != kLogo && sceneType != kNoTimer) {
        schedule([this](float dt) { updateTimer(dt); }, 1.0f, kUpdateTimerKey);
        sendScore(nullptr);
    }

    // The logo and the prologue never start the room music. For the later types the currentBgm
    // test lets the track play on from scene to scene instead of starting over.
    if (sceneType > kPrologue && gameData->currentBgm != kRoomMusic) {
        soundManager->fadeOutBackgroundMusic(
            [this] { soundManager->fadeInBackgroundMusic(kRoomMusic, true, 0.0f, getBGMVolume()); },
            0.0f);
    }

    // Only the newest scene reacts to ad events.
    for (const char* name : kAdEvents)
        dispatcher->removeCustomEventListeners(name);
    engine::log("SceneVane::removeCustomEventListner");
    // Must follow the removal by name above, which would otherwise take these new listeners as
    // well.
    for (const char* name : kAdEvents) {
        auto* listener = engine::EventListenerCustom::create(
            name, [this](engine::EventCustom* event) { customEventHandler(event); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
    engine::log("SceneVane::addCustomEventListener");
}

void SceneVane::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    if (sceneType == kMain)
        NativeExt::AdNativeBridge::showImobileNative();
    // Runs once the transition is over, because during it the pictures of both scenes may still be
    // in use.
    textureCacheClear();
}

void SceneVane::onExitTransitionDidStart() {
    engine::Scene::onExitTransitionDidStart();
    if (sceneType == kMain)
        NativeExt::AdNativeBridge::hideImobileNative();
}

// The ad listeners are left alone here: removing them by name could take those of a next scene
// that has already entered. The destructor or the next onEnter drops them.
void SceneVane::onExit() {
    unschedule(kUpdateTimerKey);
    unschedule(kFirstInterstitialKey);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListener(foregroundPreListener);
    dispatcher->removeEventListener(foregroundListener);
    foregroundPreListener = foregroundListener = nullptr;
    engine::Scene::onExit();
}

// ---------------------------------------------------------------- one-second timer

void SceneVane::updateTimer(float) {
    const long now = BVUtils::TimeUtil::getNow();
    // saveTick starts at 5, so the first tick saves at once and sets it to 0. Four ticks then
    // count 1 to 4, and the next one saves again: one save every 5 seconds. itemRefreshTick works
    // the same way from 60, which gives a refresh on the first tick and then every 60 seconds.
    if (saveTick + 1 > 4) {
        saveTick = 0;
        gameData->updatePlayerInfo();
    } else {
        ++saveTick;
    }
    // The prologue and tutorial scenes run this timer too, but only for the saving above.
    if (!isRoomLike(sceneType))
        return;
    if (itemRefreshTick + 1 > 59) {
        itemRefreshTick = 0;
        gameData->updateAvailableItemEntityList();
    } else {
        ++itemRefreshTick;
    }
    // addNextItem stands first because it must run on every tick, even when no action is set.
    if (gameData->addNextItem(now, false) && itemAddedAction)
        itemAddedAction();
}

// ---------------------------------------------------------------- loading overlay

void SceneVane::setLoadingVisible(bool visible) {
    // The logo and the prologue have no overlay. Showing twice keeps the first node, and hiding
    // without one does nothing, so the calls need not be balanced.
    if (sceneType <= kPrologue || !baseNode)
        return;
    if (visible) {
        if (loadingNode)
            return;
        engine::Node* node = CsbUtil::load(kLoadingCsb);
        if (!node)
            return;
        setLoadingNode(node);
        // INT_MAX keeps the overlay above everything else on the base node, popups included.
        baseNode->addChild(node, INT_MAX);
        CsbUtil::play(node, kLoadingCsb, "loading", false);
    } else if (loadingNode) {
        loadingNode->removeFromParent();
        setLoadingNode(nullptr);
    }
}

// ---------------------------------------------------------------- sound

float SceneVane::getBGMVolume() const {
    // A negative player id means silence. Otherwise the level is volume_bgm, or 0.5 while
    // settingId is below 1, and the player's own switch can still bring it to 0.
    if (gameData->playerSetting.id < 0)
        return 0.0f;
    const float base = gameData->setting.settingId >= 1 ? gameData->setting.volume_bgm : 0.5f;
    return gameData->playerSetting.bgm ? base : 0.0f;
}

// Computes every level afresh from gameData, so it also serves to undo the muting that
// showAdstirVideo does. With a player id of 0 or less only the effect volume is set to 0 and the
// SE volume is not touched.
void SceneVane::setSoundVolume() {
    if (gameData->playerSetting.id <= 0) {
        soundManager->setEffectVolume(0.0f);
    } else {
        soundManager->setEffectVolume(0.7f);
        if (!gameData->playerSetting.se)
            soundManager->setVolumeSE(0.0f);
        else
            soundManager->setVolumeSE(gameData->setting.settingId >= 1 ? gameData->setting.volume_se
                                                                       : 0.7f);
    }
    soundManager->setBackgroundMusicVolume(getBGMVolume());
}

void SceneVane::textureCacheClear() {
    // Frames go before textures: a cached frame holds on to its texture, which would then still
    // count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    // The scene left behind has just gone with its pictures: their pages go back too.
    engine::Memory::releaseFreePages();
}

// ---------------------------------------------------------------- ads

void SceneVane::registerAd() {
    // The flag lives in gameData, not in the scene, so the spots are registered once however many
    // scenes ask.
    if (gameData->isAdRegistered)
        return;
    gameData->isAdRegistered = true;
    const char* publisher = moravi::settings::kAdPublisherId;
    const ImobileIdEntity& ids = gameData->adSpotIds;
    NativeExt::ImobileSdkAds::registerSpotInline(publisher, ids.mediaId, ids.bannerSpotId);
    NativeExt::ImobileSdkAds::show(ids.bannerSpotId, 1, 1, 0, true);
    // Both full-screen spots are only registered here; the interstitial methods show them later by
    // spot id.
    NativeExt::ImobileSdkAds::registerSpotFullScreen(publisher, ids.mediaId,
                                                     ids.interstitialSpotId);
    NativeExt::ImobileSdkAds::registerSpotFullScreen(publisher, ids.mediaId,
                                                     ids.feverInterstitialSpotId);
}

void SceneVane::delayFirstInterstitialAd() {
    unschedule(kFirstInterstitialKey);
    if (sceneType != kMain)
        return;
    NativeExt::ImobileSdkAds::show(gameData->adSpotIds.interstitialSpotId);
    gameData->setLastAdDisplayedAt(BVUtils::TimeUtil::getNow());
}

int SceneVane::rollPercent() {
    // The largest lrand48 value, 2147483647, gives 99.99..., which floors to 99, so 100 is never
    // drawn.
    return static_cast<int>(std::floor(static_cast<double>(lrand48()) / 2147483648.0 * 100));
}

void SceneVane::showInterstitialAd() {
    if (!gameData->canShowInterstitialAd())
        return;
    NativeExt::ImobileSdkAds::show(gameData->adSpotIds.interstitialSpotId);
    gameData->setLastAdDisplayedAt(BVUtils::TimeUtil::getNow());
}

void SceneVane::showTalkInterstitialAd() {
    // With a rate of 30 the rolls 0 to 29 go on and 30 to 99 stop here. A rate of 0 never shows
    // the ad, and a rate of 100 leaves the decision to canShowInterstitialAd.
    if (rollPercent() % 100 >= gameData->setting.interstitial_ad_rate_talk)
        return;
    showInterstitialAd();
}

void SceneVane::showFeverInterstitialAd() {
    if (rollPercent() % 100 >= gameData->setting.interstitial_ad_rate_fever)
        return;
    if (!gameData->canShowInterstitialAd())
        return;
    // The fever has its own spot, which is why this does not go through showInterstitialAd; the
    // display time is recorded all the same.
    NativeExt::ImobileSdkAds::show(gameData->adSpotIds.feverInterstitialSpotId);
    gameData->setLastAdDisplayedAt(BVUtils::TimeUtil::getNow());
}

void SceneVane::showVideo(std::function<void()> completion) {
    // Replaces a completion that is still waiting. Within this class it is run by
    // noticeVideoResult, which only the finished event triggers.
    videoResultAction = std::move(completion);
    gameData->isTvVideoUnrewarded = false;
    showAdstirVideo();
}

void SceneVane::showAdstirVideo() {
    if (gameData->isAdstirVideoUnavailable) {
        NativeExt::CommonNativeBridge::showMsgBox(
            WordData::getInstance()->getWord(WordData::kVideoUnavailable), nullptr);
        return;
    }
    // The music is silenced for the length of the video; noticeVideoResult or the start-failed
    // branch brings it back through setSoundVolume.
    soundManager->setBackgroundMusicVolume(0.0f);
    NativeExt::AdNativeBridge::showAdstirVideo();
}

void SceneVane::noticeVideoResult() {
    setSoundVolume();
    // Moved out and cleared before the call, so a completion that starts another video can store a
    // new one without losing it afterwards.
    std::function<void()> action = std::move(videoResultAction);
    videoResultAction = nullptr;
    if (action)
        action();
}

// Of the seven events four are acted on; the load, failed and reward-canceled events are only
// logged.
void SceneVane::customEventHandler(engine::EventCustom* event) {
    const std::string name = event->getEventName();
    engine::log("SceneVane::eventHandler > %s", name.c_str());
    if (name == "adstirVideoOnStart") {
        gameData->isAdstirVideoIdle = false;
    } else if (name == "adstirVideoOnStartFailed") {
        onMainThread([this] {
            setSoundVolume();
            NativeExt::CommonNativeBridge::showMsgBox(
                WordData::getInstance()->getWord(WordData::kVideoUnavailable), nullptr);
        });
    } else if (name == "adstirVideoOnReward") {
        // The reward is noted for the place where the video was watched, the talk or the room; the
        // counters wait for the main thread.
        if (sceneType == kTalk)
            gameData->isTvRewardInTalk = true;
        else
            gameData->isTvRewardInRoom = true;
        onMainThread([this] {
            gameData->resetTalkCount();
            gameData->decreaseTvCount();
        });
    } else if (name == "adstirVideoOnFinished") {
        // Worked out before the result is posted, so the completion can read it. After a reward
        // event one of the two flags is true, and this becomes false.
        gameData->isTvVideoUnrewarded = !gameData->isTvRewardInTalk && !gameData->isTvRewardInRoom;
        onMainThread([this] { noticeVideoResult(); });
        gameData->isAdstirVideoIdle = true;
    }
}

// ---------------------------------------------------------------- ranking

void SceneVane::sendScore(std::function<void()> completion) {
    RankingManager::getInstance()->sendRanking(gameData->player.totalCarePoint,
                                               std::move(completion));
}

void SceneVane::initRankingInfo() {
    std::weak_ptr<std::atomic<bool>> token = alive;
    RankingManager::getInstance()->getRank([this, token](int rank, const std::string& name) {
        // The answer may come on the service's thread: the scene hears it at the next frame.
        auto flag = token.lock();
        // Checked before onMainThread is called, since that is itself a member of the scene; it
        // checks again when the queued call runs.
        if (!flag || !flag->load())
            return;
        onMainThread([this, rank, name] { rankingInfoCB(rank, name); });
    });
}
