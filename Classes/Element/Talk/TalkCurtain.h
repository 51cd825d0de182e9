#pragma once
// The curtain that hides a change of scene or picture: closes, lets the owner change what
// is behind it, and opens again; or only fades from white (white-out) or to white
// (white-in). The talk scene's curtain is the theatre's; every other one is white.
#include <functional>
#include <string>

#include <engine/Node.h>

class TalkCurtain : public engine::Node {
public:
    static constexpr const char* kCsbTalk = "csb/zuno_UI/res/talk_curtain_02.csb";
    static constexpr const char* kCsbWhite = "csb/zuno_UI/res/talk_curtain_01.csb";
    enum kCurtain { kTalk = 0, kWhite = 1 };
    using Callback = std::function<void()>;

    static TalkCurtain* create(int kind);
    bool init(int kind);

    /// Closes ("in"), runs atClosed, opens ("out"), runs atDone.
    void show(Callback atClosed, Callback atDone);
    /// Opens from closed ("out"); the callback runs at the end.
    void whiteOut(Callback callback);
    /// Closes ("in"); the callback runs at the end.
    void whiteIn(Callback callback);
    /// Stops the curtain where it is and hides it.
    void hide();

    const std::string& getCsbName() const { return csbName; }
    void setCsbName(const std::string& name) { csbName = name; }
    engine::Node* getCsb() const { return csb; }

private:
    void playOnce(const std::string& animation, Callback callback);

    std::string csbName;
    engine::Node* csb = nullptr; // child
};
