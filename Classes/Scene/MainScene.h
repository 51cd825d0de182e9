#pragma once
// The player's room: the chara's room with the dust box, the status bar, the footer and
// the listeners that arrive over time. Swiping a listener into the dust box earns care
// points; the room answers with care words, the new-listener popup, fevers, the in-feed
// suggestion, the review and TV popups, and moves to the story by itself when the gauge
// is full. The tutorial room derives from it and overrides its hooks.
#include <functional>
#include <string>
#include <vector>

#include <engine/Types.h>

#include "DataModel/DAO/ItemEntity.h"
#include "Element/Room/RoomFooter.h"
#include "Scene/SceneVane.h"

class AlbumPopupItem;
class BtnSetting;
class BtnShare;
class BtnTv;
class IconArrow;
class MainSceneItemData;
class PopupReview;
class PopupShare;
class PopupTv;
class RoomBarHelp;
class RoomDustBox;
class RoomFever;
class RoomSpeech;
class TalkCurtain;

namespace engine {
class Sprite;
}

class MainScene : public SceneVane {
public:
    /// Drawing order of the room's nodes; getZorder turns a kind into a z-order.
    enum kZOrder {
        kZBG = 1,
        kZDustBox = 2,
        kZSpeech = 4,
        kZSwipingItem = 6,
        kZFever = 7,
        kZBtnTv = 8,
        kZBtnShare = 10,
        kZBtnSetting = 11,
        kZFooter = 13,
        kZIconArrow = 14,
        kZBarHelp = 15,
        kZTalkCurtain = 16,
        kZPopupListener = 18,
        kZPopup = 19,
        kZBigIconArrow = 20,
    };
    /// Tags of nodes under the base node.
    enum kTag { kTagCurtain = 4, kTagPopupListener = 5 };
    /// Tags of the room items: the first free one from here, below kItemTagEnd.
    static constexpr int kItemTagFirst = 1000;
    static constexpr int kItemTagEnd = 1100;

    static constexpr const char* kBgCsb = "csb/zuno_UI/res/room_bg.csb";
    static constexpr const char* kBgFolder = "csb/material/bg_room/";
    static constexpr const char* kCharaFolder = "csb/zuno_UI/res/chara/";
    static constexpr const char* kFeverMusic = "quirma-inst.m4a";
    static constexpr const char* kFeverTimerKey = "feverTimer";
    static constexpr const char* kRoomTimerKey = "MainScene::updateTimer";
    static constexpr const char* kFeverItemTimerKey = "feverItemTimer";
    static constexpr const char* kFeverEndKey = "SCHEDULE_ONCE_FEVER";
    static constexpr const char* kRemoveTutorialPopupKey = "REMOVE_TUTORIAL_POPUP";
    static constexpr const char* kSuggestInfeedKey = "suggestInfeed";
    static constexpr const char* kShowReviewKey = "showPopupReview";
    static constexpr const char* kEventFeverKey = "startEventFeverIfPossible";
    static constexpr const char* kRankingInfoKey = "rankingInfoCB";
    static constexpr const char* kPopupTvName = "popupTv";
    static constexpr const char* kPopupTutorialName = "popupTutorial";
    static constexpr float kMoveFadeSeconds = 0.25f;
    static constexpr float kReviewDelay = 0.5f;

    /// A new room scene.
    static MainScene* createScene();
    static MainScene* create();
    bool init() override;
    ~MainScene() override;

    /// k itself up to 3, k + 1804 above: in front of every room item.
    static int getZorder(int k) { return k <= 3 ? k : k + 1804; }

    // --- hooks of the tutorial room ----------------------------------------------------
    virtual void moveToStoryScene();
    virtual void showPopupListenerIfPossible();
    virtual void closePopupListener();
    virtual void pressedFooter(RoomFooter::kBtnTag button);
    virtual void feverItemTimer(float dt);
    virtual void deployItem(const ItemEntity& row, const engine::Vec2& position, int zOrder,
                            int tag, int rId);

    // --- widgets ---------------------------------------------------------------------
    virtual engine::Sprite* getBGSprite() const { return bgSprite; }
    virtual void setBGSprite(engine::Sprite* s) { bgSprite = s; }
    virtual RoomBarHelp* getRoomBarHelp() const { return roomBarHelp; }
    virtual void setRoomBarHelp(RoomBarHelp* w) { roomBarHelp = w; }
    virtual RoomFooter* getRoomFooter() const { return roomFooter; }
    virtual void setRoomFooter(RoomFooter* w) { roomFooter = w; }
    virtual RoomDustBox* getRoomDustBox() const { return roomDustBox; }
    virtual void setRoomDustBox(RoomDustBox* w) { roomDustBox = w; }
    virtual RoomSpeech* getRoomSpeech() const { return roomSpeech; }
    virtual void setRoomSpeech(RoomSpeech* w) { roomSpeech = w; }
    virtual RoomFever* getRoomFever() const { return roomFever; }
    virtual void setRoomFever(RoomFever* w) { roomFever = w; }
    virtual IconArrow* getIconArrow() const { return iconArrow; }
    virtual void setIconArrow(IconArrow* w) { iconArrow = w; }
    virtual TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    virtual void setTalkCurtain(TalkCurtain* w) { talkCurtain = w; }
    virtual engine::Node* getIconNotiShare() const { return iconNotiShare; }
    virtual void setIconNotiShare(engine::Node* w) { iconNotiShare = w; }
    virtual BtnSetting* getBtnSetting() const { return btnSetting; }
    virtual void setBtnSetting(BtnSetting* w) { btnSetting = w; }
    virtual BtnShare* getBtnShare() const { return btnShare; }
    virtual void setBtnShare(BtnShare* w) { btnShare = w; }
    virtual BtnTv* getBtnTv() const { return btnTv; }
    virtual void setBtnTv(BtnTv* w) { btnTv = w; }
    virtual PopupTv* getPopupTv() const { return popupTv; }
    virtual void setPopupTv(PopupTv* w) { popupTv = w; }
    virtual AlbumPopupItem* getPopupListener() const { return popupListener; }
    virtual void setPopupListener(AlbumPopupItem* w) { popupListener = w; }
    virtual PopupShare* getPopupShare() const { return popupShare; }
    /// Retains the new popup and releases the old one.
    virtual void setPopupShare(PopupShare* w);
    virtual PopupReview* getPopupReview() const { return popupReview; }
    /// Retains the new popup and releases the old one.
    virtual void setPopupReview(PopupReview* w);

    // --- scene base --------------------------------------------------------------------
    void onMoveScene(long type) override;
    void rankingInfoCB(int rank, const std::string& name) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    // --- buttons -----------------------------------------------------------------------
    void pressedSettingBtn();
    void pressedShareBtn();
    void pressedTvBtn();

    // --- operations the tutorial room reuses --------------------------------------------
    /// Places the room list's entries (only the new ones, tag -1, when onlyNew).
    void deployAllItem(bool onlyNew);
    /// The area new items are placed in, lower during a fever.
    void setItemAddRect(bool fever);
    /// The gauge, the ranking request and the share notice.
    void recoverStatus();
    /// A notice in the tutorial popup; the callback runs once it has closed and gone.
    void showPopupTutorial(int word, std::function<void()> callback);
    void whiteInCurtain(std::function<void()> callback);
    void whiteOutCurtain(std::function<void()> callback);
    void showInfeedAd();
    void hideInfeed();

    // --- the room's own steps ----------------------------------------------------------
    void updateTimer(float dt);
    void feverTimer(float dt);
    void removeNormalItemCB(const ItemEntity& row, int tag, int rId, bool startedLeft);
    void removeNormalItemAnimCB(int tag);
    void removeUnUseItem();
    int getUnUseItemTag() const;
    void setSpecialItemVisible(bool visible);
    void showPopupListener(const ItemEntity& row);
    void registPopupListenerEvent();
    void startEventFeverIfPossible();
    void startFever();
    void endFever();
    void showPopupTv();
    void showPopupReviewIfPossible();
    void initPopupReview();
    void showPopupReview();
    void suggestInfeedIfPossible();
    void suggestInfeed();

    // --- state (read by tests and the tutorial room) -------------------------------------
    bool getIsEntered() const { return isEntered; }
    bool getIsSwipeLocked() const { return isSwipeLocked; }
    bool getIsListenerPopupOpen() const { return isListenerPopupOpen; }
    const std::vector<int>& getRemovedItemTags() const { return removedItemTags; }
    int getGarbageCount() const { return garbageCount; }
    const engine::Rect& getBlockedArea() const { return blockedArea; }
    const engine::Rect& getDustBoxArea() const { return dustBoxArea; }
    const engine::Rect& getItemArea() const { return itemArea; }

protected:
    explicit MainScene(kSceneType type = kMain);

    void initUI();
    void initBG();
    void initRoomBarHelp();
    void initRoomFooter();
    void initRoomDustBox();
    void initRoomSpeech();
    void initRoomFever();
    void initBtnSetting();
    void initBtnShare();
    void initBtnTv();
    void initIconArrow();
    void initPopupShare();
    /// After the white-out of an entry from another scene: the pending reward notices.
    void roomEntryCallback();
    /// After a rewarded video started from the room's TV popup.
    void afterVideoCallback();
    /// Replaces this scene with a new one of the type; false when there is none yet.
    bool replaceWith(kSceneType type);

    bool isEntered = false;
    std::vector<int> removedItemTags;
    int garbageCount = 0;
    std::function<void()> tutorialPopupCallback;
    engine::Rect blockedArea{30, 360, 400, 200};
    engine::Rect dustBoxArea;
    engine::Rect itemArea;
    bool wantsVideo = false;
    bool isSwipeLocked = false;
    bool isListenerPopupOpen = false;
    MainSceneItemData* itemData = nullptr;

private:
    engine::Sprite* bgSprite = nullptr;
    RoomBarHelp* roomBarHelp = nullptr;
    RoomFooter* roomFooter = nullptr;
    RoomDustBox* roomDustBox = nullptr;
    RoomSpeech* roomSpeech = nullptr;
    RoomFever* roomFever = nullptr;
    IconArrow* iconArrow = nullptr;
    TalkCurtain* talkCurtain = nullptr;
    engine::Node* iconNotiShare = nullptr;
    BtnSetting* btnSetting = nullptr;
    BtnShare* btnShare = nullptr;
    BtnTv* btnTv = nullptr;
    PopupTv* popupTv = nullptr;
    AlbumPopupItem* popupListener = nullptr;
    PopupShare* popupShare = nullptr;   // retained
    PopupReview* popupReview = nullptr; // retained
};
