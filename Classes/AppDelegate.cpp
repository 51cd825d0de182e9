/*
 * Takes the app through launch, the move to the background and the return. Launch sets up the
 * database before GameData is first asked for, then starts the logo scene. Ad result codes come in
 * through a static callback, become flags on GameData and go out as custom events; an atomic flag
 * decides whether this happens on the calling thread or is queued for the main one. Leaving stores
 * the play time and schedules the recovery notices. Returning cancels them at once, but the game
 * itself resumes only when the server time request has answered.
 */
#include "AppDelegate.h"

#include "AssetPaths.h"
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "Data/WordData.h"
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/NotificationNativeBridge.h"
#include "Scene/LogoScene.h"
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/Log.h>
#include <engine/Memory.h>
#include <engine/Scene.h>
#include <engine/Scheduler.h>
#include <engine/UserDefault.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Set once the launch has created the game state. An ad result that arrives earlier (the
// SDK may answer its first load while the launch is still running) is handled on the main
// thread instead, so that the game state is never created on the SDK's thread.
std::atomic<bool> gameStateCreated{false};

// The first event goes out as soon as the app returns, before the server time is known. The second
// follows from the time request's callback, so listeners that depend on corrected time belong on
// the second.
const char* const kForegroundPre = "EVENT_COME_TO_FOREGROUND_MAIN_PRE";
const char* const kForeground = "EVENT_COME_TO_FOREGROUND_MAIN";

// Entry and exit lines of the delegate's operations.
struct Trace {
    explicit Trace(const char* signature) : signature(signature) {
        engine::log("[%s] --->", signature);
    }
    // Running in the destructor, the exit line is written on early returns too.
    ~Trace() { engine::log("[%s] <---", signature); }
    // The pointer is kept without a copy, so the text must outlive the object. __PRETTY_FUNCTION__
    // has static storage and meets that.
    const char* signature;
};

// One recovery notice: scheduled when the switch is on, some of the count is used and
// the recovery lies ahead.
void scheduleNotice(bool enabled, int used, int left, int word, int id) {
    if (!enabled || used <= 0 || left <= 0)
        return;
    const std::string text = WordData::getInstance()->getWord(word);
    // The seconds are split into hours, minutes and seconds: 3725 is logged as 01:02:05.
    engine::log("registerNotificationOnce[通知まで 残り%02d:%02d:%02d][%s]", left / 3600,
                (left % 3600) / 60, left % 60, text.c_str());
    NativeExt::NotificationNativeBridge::registerNotificationOnce(static_cast<float>(left), text,
                                                                  id);
}

} // namespace

AppDelegate::AppDelegate() {
    Trace trace(__PRETTY_FUNCTION__);
    // The same generator later picks the event banner in GameData. The seed has a resolution of
    // one second, so two starts within the same second draw the same sequence.
    srand48(static_cast<long>(std::time(nullptr)));
    for (int i = 0; i < 10; ++i)
        lrand48();
}

AppDelegate::~AppDelegate() {
    Trace trace(__PRETTY_FUNCTION__);
    // From here on a late ad result takes the queued path again instead of being handled on the
    // caller's thread.
    gameStateCreated = false;
}

void AppDelegate::initGLContextAttrs() {
    Trace trace(__PRETTY_FUNCTION__);
    engine::GLView::ContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::GLView::setContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Trace trace(__PRETTY_FUNCTION__);
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A view that is already set is kept; a new one is made only when there is none.
    if (!view) {
        view = engine::GLView::create("My Game");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 30);
    // With the fixed-width policy the design is 960 units across and its height follows the shape
    // of the screen, so layout code must not count on 1704.
    view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);

    initSqlite();
    // The receiver is registered before initAdstirVideo below, so that a first load result already
    // finds it.
    setAdCB();
    NativeExt::NotificationNativeBridge::initNotification();

    GameData* game = GameData::getInstance();
    // Set only after getInstance has returned, so a callback that reads true finds the object in
    // place. If the allocation failed the flag stays false and results go on being queued.
    gameStateCreated = game != nullptr;
    if (game && !game->isFirstGame())
        NativeExt::AdNativeBridge::registerTextPopup();
    NativeExt::AdNativeBridge::initAdstirVideo();

    engine::Scene* root = engine::Scene::create();
    if (LogoScene* logo = LogoScene::create())
        root->addChild(logo);
    director->runWithScene(root);

    // This comes after LogoScene::create, so a path list set while that scene was being built is
    // replaced by the full one.
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    return true;
}

void AppDelegate::initSqlite() {
    Trace trace(__PRETTY_FUNCTION__);
    DatabaseSetup::initSqlite();
}

void AppDelegate::setAdCB() {
    Trace trace(__PRETTY_FUNCTION__);
    NativeExt::AdNativeBridge::setAdCallBack(&AppDelegate::onAdResult);
}

void AppDelegate::onAdResult(int code) {
    if (!gameStateCreated) {
        // The code is captured by value because this call returns before the queued function runs.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [code] { handleAdResult(code); });
        return;
    }
    handleAdResult(code);
}

void AppDelegate::handleAdResult(int code) {
    GameData* game = GameData::getInstance();
    if (!game)
        return;
    // Cases that break have set a name; code 200 and unknown codes return first, so a null name
    // never reaches the dispatcher.
    const char* event = nullptr;
    switch (code) {
    case 100:
        game->isAdstirVideoIdle = true;
        game->isAdstirVideoUnavailable = false;
        event = "adstirVideoOnLoad";
        break;
    case 101:
        // A failed load sets the idle flag just as a successful one does. Only the unavailable
        // flag tells the two apart, so readers have to look at both.
        game->isAdstirVideoIdle = true;
        game->isAdstirVideoUnavailable = true;
        event = "adstirVideoOnFailed";
        break;
    case 102:
        game->isAdstirVideoUnavailable = false;
        event = "adstirVideoOnStart";
        break;
    case 103:
        game->isAdstirVideoUnavailable = true;
        event = "adstirVideoOnStartFailed";
        break;
    case 104:
        // The finish and the two reward results change no flag; listeners learn of them through
        // the event alone.
        event = "adstirVideoOnFinished";
        break;
    case 105:
        event = "adstirVideoOnReward";
        break;
    case 106:
        event = "adstirVideoOnRewardCanceled";
        break;
    case 200:
        return;
    default:
        ENGINE_ASSERT_LINE();
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

void AppDelegate::applicationDidEnterBackground() {
    Trace trace(__PRETTY_FUNCTION__);
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();

    // Read once, so the stored play time and both recovery times are measured from the same
    // moment.
    const long now = BVUtils::TimeUtil::getNow();
    GameData* game = GameData::getInstance();
    if (!game)
        return;
    if (game->getReady()) {
        engine::log("バックグラウンド移行時の時刻: %ld", now);
        // The time is set before backgroundSaveData is called, so the save runs with the new value
        // already in place.
        game->setLastPlayedAt(now);
        game->backgroundSaveData();
    }
    // Out of sight, the game should hold no more of the phone's memory than it uses.
    engine::Memory::releaseFreePages();
    // Returning here leaves notices that are already scheduled as they are.
    if (!game->canPush())
        return;
    // Old notices are cleared before new ones are set, so a notice whose switch is now off, or
    // whose count has recovered, does not stay behind.
    NativeExt::NotificationNativeBridge::cancelAll();
    scheduleNotice(game->playerSetting.noticeTalkCout, game->player.talkCount,
                   game->getTalkCountRecoverTimeLeft(now), WordData::kNoticeTalk,
                   kTalkNotificationId);
    scheduleNotice(game->playerSetting.noticeTvCount, game->player.tvCount,
                   game->getTvCountRecoverTimeLeft(now), WordData::kNoticeTv, kTvNotificationId);
}

void AppDelegate::applicationWillEnterForeground() {
    Trace trace(__PRETTY_FUNCTION__);
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();

    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int status = store->getIntegerForKey(kLaunchStatusKey, 0);
    // A missing key reads as 0, so successive returns store 1, 2 and 3. From 3 on, and for
    // negative values, the entry is left alone.
    if (status >= 0 && status < kLaunchStatusMax)
        store->setIntegerForKey(kLaunchStatusKey, status + 1);

    NativeExt::NotificationNativeBridge::cancelAll();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->dispatchCustomEvent(kForegroundPre);

    BVServerTimeUtil::getInstance()->getDiffFromServerTime(
        [](bool isSuccess, long diff) {
            engine::log("getDiffFromServerTime : isSuccess[%d] diff[%ld]", isSuccess ? 1 : 0, diff);
            // Stored before getNow is called for onResume below. A failed request puts 0 here, so
            // a difference from an earlier request does not stay in force.
            BVUtils::TimeUtil::_diffTimeFromServer = isSuccess ? diff : 0;
            GameData* game = GameData::getInstance();
            if (game) {
                game->isServerTimeFailed = !isSuccess;
                if (game->getReady())
                    game->onResume(BVUtils::TimeUtil::getNow());
            }
            // Sent after success and failure alike, and even without game state, so that scenes
            // waiting for it are not left hanging when the network is down.
            engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kForeground);
        },
        5);
}
