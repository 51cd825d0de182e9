#pragma once
// The opening of a new game: the prologue animation with the theatre's loop playing, then
// a white curtain and the first story. There is no skip.
#include <string>

#include "Scene/SceneVane.h"

class TalkCurtain;

class PrologueScene final : public SceneVane {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/prologue.csb";
    static constexpr const char* kAnimation = "prologue";
    static constexpr const char* kTheaterLoop = "se_theater_loop.wav";
    static constexpr const char* kNoOpeningKey = "SCHEDULE_ONCE_PROLOGUE_WITHOUT_OPENING";
    static constexpr int kCsbTag = 1;

    static PrologueScene* create();
    static PrologueScene* createScene() { return create(); }

    void initUI();
    void onEnter() override;
    void onExit() override;
    /// 6: the white-in, then the story scene. Anything else is a fault, logged.
    void onMoveScene(long arg) override;
    void rankingInfoCB(int, const std::string&) override {}
    void whiteInCurtain(std::function<void()> callback);

    TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    void setTalkCurtain(TalkCurtain* curtain) { talkCurtain = curtain; }
    unsigned getTheaterLoopId() const { return theaterLoopId; }

private:
    PrologueScene() : SceneVane(kPrologue) {}
    bool initPrologue();

    unsigned theaterLoopId = 0;
    TalkCurtain* talkCurtain = nullptr; // child of the base node
};
