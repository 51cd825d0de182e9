#pragma once
// A story of the player's chara and stage, played by the talk script engine behind a
// white curtain, with the transformation. When it ends the story is recorded as watched,
// the next chara is released (once, and only after the tutorial), and the scene moves on:
// to the tutorial room after the first story, straight to the next story, or to the
// release card and from there to the room.
#include <string>

#include "DataModel/DAO/Player/PlayerEntity.h"
#include "DataModel/DAO/StoryEntity.h"
#include "Element/Button/ButtonVaneAdapter.h"
#include "Scene/SceneVane.h"

class PopupShare;
class TalkBase;

class StoryScene final : public SceneVane, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kJingle = "jingle_evolution.mp3";
    static constexpr const char* kResumeBgmKey = "resumeBGM";
    static constexpr const char* kStartPrologueKey = "SCHEDULE_ONCE_DELAY_START_PROLOGUE";
    static constexpr float kResumeBgmDelay = 4.0f;
    /// The reset story's type: after it the game starts again with the prologue.
    static constexpr const char* kResetStoryType = "Z";

    static StoryScene* create();
    static StoryScene* createScene() { return create(); }
    /// A story scene that plays this story in place of the player's (the desktop
    /// program's --open), from the line of route `from`, or from its first line when it is
    /// empty; the rest is the scene's own.
    static StoryScene* createWithStory(const StoryEntity& story, const std::string& from);
    ~StoryScene() override;

    void initUI();
    void initTalkBase();
    void initPopupShare();
    void startTalk();
    /// The script has ended.
    void storyEnd();

    void onEnter() override;
    /// 1 the prologue (after the reset story), 2 the tutorial room, 4 the room, 6 another
    /// story, 7 the album; anything else is a fault, logged.
    void onMoveScene(long code) override;
    void rankingInfoCB(int rank, const std::string& name) override;

    TalkBase* getTalkBase() const { return talkBase; }
    void setTalkBase(TalkBase* node) { talkBase = node; }
    PopupShare* getPopupShare() const { return popupShare; }
    void setPopupShare(PopupShare* popup);
    const StoryEntity& getStory() const { return story; }
    bool isReleasePending() const { return releasePending; }

private:
    StoryScene() : SceneVane(kStory) {}
    bool initStory();
    /// The white-in over the story, then f.
    void whiteIn(std::function<void()> f);

    TalkBase* talkBase = nullptr;     // on the base node
    PopupShare* popupShare = nullptr; // retained; its layout is on the base node
    StoryEntity story;
    PlayerEntity player;
    bool releasePending = true;
    int nextStageArg = 0;
    /// createWithStory's story is played, not the player's.
    bool hasPreset = false;
    std::string presetFrom;
};
