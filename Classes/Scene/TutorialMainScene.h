#pragma once
// The first play-through: the room driven by a fixed script of phases (deal with items,
// clear the room, start a talk, the first fever), each made of numbered steps. A step sets
// the room up, shows the guide's popup and waits for it to close, points at something, or
// waits for the player to do one thing. The phase is stored, so an interrupted tutorial
// starts its phase again; no listeners arrive on their own and no story starts here.
//
// No step waits for something the player cannot do: a swipe step without the item it
// points at, or whose listener popup will not come (the listener was met before), moves on
// by itself.
#include <string>

#include "Scene/MainScene.h"

class IconArrow;

class TutorialMainScene final : public MainScene {
public:
    /// Stored tutorial phases, in the order the script visits them: 0, 2, 1, 3, then 5.
    enum kTutorialPhase {
        kPhaseItem = 0,
        kPhaseTalk = 1,
        kPhaseMood = 2,
        kPhaseFever = 3,
        kPhaseLeave = 4,
        kPhaseFinished = 5,
    };
    static constexpr const char* kStartPhaseKey = "SCHEDULE_START_TURTORIAL_PHASE";
    static constexpr const char* kPopupDelayKey = "SCHEDULE_TUTORIAL_POPUP_DELAY";
    static constexpr float kSwipeItemX = 650;
    static constexpr int kWordItem = 0;
    static constexpr int kWordMood = 1;
    static constexpr int kWordTalk = 2;
    static constexpr int kWordFever = 4;
    static constexpr int kWordFinish = 5;

    static TutorialMainScene* createScene();
    static TutorialMainScene* create();
    bool init() override;

    void initUI();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    /// The tutorial's own per-frame checks in place of the room's.
    void update(float dt) override;

    void startPhase();
    void setNextSubPhase();
    /// A new start of the item phase: points, counts and room items cleared.
    void setPhaseStartStatus();
    void showBigIconArrow();
    void hideBigIconArrow();

    void operationItem();
    void operationMood();
    void operationTalk();
    void operationFever();

    void showPopupListenerIfPossible() override;
    void closePopupListener() override;
    void moveToStoryScene() override {}
    void pressedFooter(RoomFooter::kBtnTag button) override;
    void feverItemTimer(float dt) override;
    /// 3 the tutorial talk, 4 the room, 8 the settings; anything else stays (logged).
    void onMoveScene(long type) override;

    int getSubPhase() const { return subPhase; }
    IconArrow* getBigIconArrow() const { return bigIconArrow; }
    void setBigIconArrow(IconArrow* arrow) { bigIconArrow = arrow; }
    /// The tag of the item the swipe step points at (-1 before, or when there is none).
    int getSwipeItemTag() const { return swipeItemTag; }

    /// The eight places of the first items, in the order they are filled.
    static const engine::Vec2 kFirstItemPlaces[8];

private:
    TutorialMainScene() : MainScene(kTutorialRoom) {}
    /// After `delay`, the guide's popup with the word; the next step once it has closed.
    void popupStep(float delay, int word);
    void setItemsTouchable(bool touchable);
    void storePhase(int phase);

    int subPhase = 0;
    IconArrow* bigIconArrow = nullptr; // on the base node
    int swipeItemTag = -1;
};
