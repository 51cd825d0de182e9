#pragma once
// The scene where the player spends talks with the chara: a stand-by panel with the talks
// left; its start button draws a talk, shows its title card and plays it; the reward is
// paid when the result card shows, and closing the card leads back to the stand-by panel,
// to the room, to the next story, or to a TV talk (and after a TV talk to the video offer).
#include <string>
#include <vector>

#include "DataModel/DAO/TalkEntity.h"
#include "Scene/SceneVane.h"

class PopupShare;
class PopupTv;
class TalkBase;
class TalkEvent;

class TalkScene final : public SceneVane {
public:
    static TalkScene* create();
    /// The scene the director runs (the talk scene itself).
    static engine::Scene* createScene();
    bool init() override;
    ~TalkScene() override;

    void initUI();
    void initTalkEvent();
    void initTalkBase();
    void initPopupShare();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    /// The stand-by panel's start button.
    void pressedStartBtn();
    /// The stand-by panel's cancel button: back to the room.
    void pressedBackBtn();
    /// Draws the next talk and loads it; false when there is none to play.
    bool setNextTalkData();
    /// Draws a TV talk and plays it; false when it has no lines.
    bool setTalkTvData();
    /// Plays this talk as soon as the scene has come in, in place of the stand-by panel
    /// and a drawn talk (the desktop program's --open): an ordinary talk with its title
    /// card, a TV talk (tv) as after a video; from the line of route `from`, or from the
    /// first line when it is empty. The rest of the visit goes on as usual.
    void setOpening(const TalkEntity& talk, const std::string& from, bool tv);
    void startTalk(bool isTv);
    /// The script has ended: the result card, or the video offer after a TV talk.
    void nextTalk();
    void addTouchEventToResultPopup();
    void showPopupTv();
    void leadToMain();
    void leadToTalkStandby();
    void leadToTv();
    void leadToStory();
    void resumeVolume();
    void rankingInfoCB(int rank, const std::string& name) override;
    /// 4 the room, 6 the story; any other code stays (logged).
    void onMoveScene(long code) override;

    /// The care points a talk pays: earnedCount, or for an event talk ("E") that percentage
    /// of the total care points.
    static int64_t rewardOf(const TalkEntity& talk, int64_t totalCarePoint);

    TalkBase* getTalkBase() const { return talkBase; }
    void setTalkBase(TalkBase* node) { talkBase = node; }
    PopupTv* getPopupTv() const { return popupTv; }
    void setPopupTv(PopupTv* node) { popupTv = node; }
    PopupShare* getPopupShare() const { return popupShare; }
    void setPopupShare(PopupShare* popup);
    TalkEvent* getTalkEvent() const { return talkEvent; }
    void setTalkEvent(TalkEvent* node) { talkEvent = node; }
    bool getIsTvTalk() const { return isTvTalk; }
    bool getWantsVideo() const { return wantsVideo; }
    const std::vector<std::string>& getPlayedRouteIds() const { return playedRouteIds; }
    /// Talks paid in this visit (each at most once).
    int getPaidCount() const { return paidCount; }

    static constexpr const char* kPopupTvName = "popupTv";

private:
    TalkScene();
    /// The reward of the talk now on the card, once.
    void payReward(const TalkEntity& talk);
    /// The stand-by panel again, with the event banner while the event runs.
    void showStandBy();
    /// White curtain, then the room.
    void curtainToRoom();
    /// Loads a talk's script (started at `from` when it is not empty), its card and title;
    /// uses one talk. False when the script has no lines.
    bool loadTalk(const std::string& route, const std::string& from);
    /// Loads a TV talk's script and plays it; false when it has no lines.
    bool playTvTalk(const std::string& route, const std::string& from);
    /// The talk of setOpening; false (logged) when it cannot be played.
    bool playOpening();

    TalkBase* talkBase = nullptr;     // on the base node
    PopupTv* popupTv = nullptr;       // on talkBase while it shows
    PopupShare* popupShare = nullptr; // retained; its layout is on the base node
    TalkEvent* talkEvent = nullptr;   // on the base node
    bool isTvTalk = false;
    bool wantsVideo = false;
    std::vector<std::string> playedRouteIds;
    /// The talk whose card is up and whether its reward has been paid.
    int cardTalkId = -1;
    bool cardPaid = true;
    int paidCount = 0;
    /// setOpening's talk, played once.
    bool hasOpening = false;
    bool openingTv = false;
    TalkEntity openingTalk;
    std::string openingFrom;
};
