#pragma once
// The base of every scene: its type, the base node for popups, the loading overlay, the
// one-second timer that saves the game and spawns room items, interstitial and
// rewarded-video ads, the room music and the reaction to the app's return.
//
// Ad events may arrive on the ad SDK's thread: there the handler changes only flags and
// hands everything else to the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <engine/Scene.h>

class BaseNode;
class GameData;
class PopupShare;
class SoundManager;

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine

class SceneVane : public engine::Scene {
public:
    enum kSceneType {
        kLogo = 0,
        kPrologue = 1,
        kTutorialRoom = 2,
        kTutorialTalk = 3,
        kMain = 4,
        kTalk = 5,
        kStory = 6,
        kAlbum = 7,
        kSetting = 8,
        kNoTimer = 10,
    };

    ~SceneVane() override;

    /// Scene set-up: base node, sound volumes, ranking completions cleared.
    bool init() override;

    virtual kSceneType getSceneType() const { return sceneType; }
    virtual void setSceneType(kSceneType type) { sceneType = type; }
    virtual void onResume();
    /// Replaces the scene; the argument means what the scene says it means.
    virtual void onMoveScene(long arg) = 0;
    virtual void cancelMoveScene() { isMovingScene = false; }
    virtual void rankingInfoCB(int rank, const std::string& name) = 0;
    virtual void sendScore(std::function<void()> completion);
    virtual BaseNode* getBaseNode() const { return baseNode; }
    virtual void setBaseNode(BaseNode* node) { baseNode = node; }
    virtual engine::Node* getLoadingNode() const { return loadingNode; }
    virtual void setLoadingNode(engine::Node* node) { loadingNode = node; }

    /// Ignored while a move with a non-zero argument is under way.
    void moveScene(long arg);
    bool getIsMovingScene() const { return isMovingScene; }
    void initBaseNode();
    void setLoadingVisible(bool visible);
    void updateTimer(float dt);
    float getBGMVolume() const;
    void setSoundVolume();
    void textureCacheClear();
    void registerAd();
    void showInterstitialAd();
    void showTalkInterstitialAd();
    void showFeverInterstitialAd();
    void showVideo(std::function<void()> completion);
    void showAdstirVideo();
    void noticeVideoResult();
    void initRankingInfo();
    void customEventHandler(engine::EventCustom* event);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void setResumeAction(std::function<void()> f) { resumeAction = std::move(f); }
    void setItemAddedAction(std::function<void()> f) { itemAddedAction = std::move(f); }

    static constexpr const char* kLoadingCsb = "csb/zuno_UI/res/loading_light.csb";
    static constexpr const char* kUpdateTimerKey = "updateTimer";
    static constexpr const char* kFirstInterstitialKey = "delayFirstInterstitialAd";
    static constexpr const char* kRoomMusic = "bgm_main.mp3";
    static const char* const kAdEvents[7];

protected:
    explicit SceneVane(kSceneType type);
    /// Draws r in 0..99 for the interstitial rolls (lrand48 scaled to [0, 1)).
    static int rollPercent();
    /// Puts the share popup's layout, hidden, in the middle of the base node at zOrder: the
    /// popup keeps its layout out of any tree and the scene shows it. Does nothing without a
    /// popup, a layout or a base node, or when the layout has a parent already.
    void placeSharePopup(PopupShare* popup, int zOrder);

    bool isMovingScene = false;
    SoundManager* soundManager = nullptr;
    GameData* gameData = nullptr;
    kSceneType sceneType;
    std::function<void()> resumeAction;
    std::function<void()> itemAddedAction;
    std::function<void()> videoResultAction;
    engine::EventListenerCustom* foregroundPreListener = nullptr;
    engine::EventListenerCustom* foregroundListener = nullptr;
    int saveTick = 5;
    int itemRefreshTick = 60;
    BaseNode* baseNode = nullptr;
    engine::Node* loadingNode = nullptr;

private:
    void delayFirstInterstitialAd();
    /// Runs f on the main thread at the next frame, unless the scene has died by then.
    void onMainThread(std::function<void()> f);

    /// Cleared when the scene dies; work handed to the main thread checks it first.
    std::shared_ptr<std::atomic<bool>> alive;
};
