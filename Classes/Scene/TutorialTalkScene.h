#pragma once
// The first talk the player ever plays, entered from the tutorial room's talk phase: the
// talk engine with its stand-by panel, one talk, its points, the guide's explanation of
// the result card, and back to the tutorial room for the fever. No talk is used up and no
// advertising is shown.
#include <functional>
#include <string>
#include <vector>

#include "DataModel/DAO/TalkEntity.h"
#include "Scene/SceneVane.h"

class PopupShare;
class RoomBarHelp;
class TalkBase;

class TutorialTalkScene final : public SceneVane {
public:
    static constexpr const char* kPopupDelayKey = "SCHEDULE_TUTORIAL_POPUP_DELAY";
    static constexpr const char* kRemovePopupKey = "REMOVE_TUTORIAL_POPUP";
    static constexpr const char* kPopupName = "popupTutorial";
    static constexpr int kWordResult = 3;
    /// The tutorial phase this scene hands on: the fever.
    static constexpr int kPhaseAfterTalk = 3;

    static TutorialTalkScene* create();
    static TutorialTalkScene* createScene() { return create(); }
    ~TutorialTalkScene() override;

    void initUI();
    void initRoomBarHelp();
    void initTalkBase();
    void initPopupShare();
    void onEnterTransitionDidFinish() override;

    void setNextTalkData();
    void pressedStartBtn();
    void startTalk();
    /// The talk has ended: the result card.
    void nextTalk();
    void pressedBackBtn();
    /// 2: back to the tutorial room; anything else stays (logged).
    void onMoveScene(long code) override;
    void rankingInfoCB(int rank, const std::string& name) override;
    void showPopupTutorial(int word, std::function<void()> callback);

    TalkBase* getTalkBase() const { return talkBase; }
    void setTalkBase(TalkBase* node) { talkBase = node; }
    RoomBarHelp* getRoomBarHelp() const { return roomBarHelp; }
    void setRoomBarHelp(RoomBarHelp* bar) { roomBarHelp = bar; }
    PopupShare* getPopupShare() const { return popupShare; }
    void setPopupShare(PopupShare* popup);
    const std::vector<std::string>& getDrawnRoutes() const { return drawnRoutes; }

private:
    TutorialTalkScene() : SceneVane(kTutorialTalk) {}
    bool initTutorialTalk();
    /// The talk's points, its play record, then the guide's explanation.
    void award(const TalkEntity& talk);

    TalkBase* talkBase = nullptr;       // on the base node
    RoomBarHelp* roomBarHelp = nullptr; // the talk engine's bar
    PopupShare* popupShare = nullptr;   // retained; its layout is on the base node
    std::vector<std::string> drawnRoutes;
    std::function<void()> tutorialPopupCallback;
    bool awarded = false;
};
