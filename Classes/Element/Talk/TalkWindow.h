#pragma once
// The message window at the bottom of a talk: up to four lines of a talk line, three looks
// by speaker role, sliding in and out, taps passed on to the script engine, and the skip
// button. Taps count only while the window's touch is on, so the engine switches it off
// during animations and taps then are ignored.
#include <functional>
#include <string>
#include <vector>

#include <engine/Node.h>
#include <engine/Types.h>
#include <engine/Widget.h>

#include "Element/Button/ButtonVaneAdapter.h"

namespace engine {
class Label;
namespace ui {
class Button;
class Layout;
} // namespace ui
} // namespace engine
class SoundManager;

class TalkWindow : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/talk_window.csb";
    /// Window looks by speaker role (the script row's gender).
    enum kWindow { kGuide = 1, kTalk = 2, kGuideFinal = 3 };
    enum kBtnTag { kSkip = 0 };
    static constexpr int kLineCount = 4;
    static constexpr engine::Color3B kTalkColor{255, 255, 255};
    static constexpr engine::Color3B kGuideColor{200, 80, 0};
    using Callback = std::function<void()>;

    static TalkWindow* create();
    bool init() override;
    ~TalkWindow() override;

    /// Writes a talk line: "\n" (backslash, n), "¥n" and real line breaks split it; the
    /// first four pieces fill the four lines, the rest is dropped. Empty blanks them all.
    void setWords(const std::string& text);
    /// Shows the look of a kWindow and colours the text for it; other values change nothing.
    void setWindowType(int type);
    /// Slides the window in (touch area on); at the end the next-line marker loops and
    /// the callback runs.
    void playWindowIn(Callback callback);
    /// Slides the window out; the callback runs at the end.
    void playWindowOut(Callback callback);
    /// The hidden look, looped.
    void playNoWindow();
    /// The next-line marker's idle loop.
    void playTextNext();

    void setTouchAreaSize(const engine::Size& size);
    /// Enables or disables the registered skip button (dimmed while disabled).
    void setSkipButtonEnable(bool enable);
    /// Switches touch on the skip button node itself.
    void setBtnSkipEnabled(bool enable);
    /// (Re)registers the skip button under key kSkip, with pushSkip on release.
    void registerBtn();
    void pushSkip();
    /// The touch area's listener: a beginning touch while touch is on plays the tap sound
    /// and runs the tap callback.
    void onTouchWindow(engine::Ref* sender, engine::ui::Widget::kTouchEventType type);

    void setTapCallback(Callback callback) { tapCallback = std::move(callback); }
    const Callback& getTapCallback() const { return tapCallback; }
    void setSkipCallback(Callback callback) { skipCallback = std::move(callback); }
    const Callback& getSkipCallback() const { return skipCallback; }

    bool getTouchEnable() const { return touchEnable; }
    void setTouchEnable(bool enable) { touchEnable = enable; }
    bool getCanShowSkipBtn() const { return canShowSkipBtn; }
    void setCanShowSkipBtn(bool can) { canShowSkipBtn = can; }
    engine::ui::Layout* getWindowTouch() const { return windowTouch; }
    void setWindowTouch(engine::ui::Layout* node) { windowTouch = node; }
    engine::ui::Layout* getTouchArea() const { return touchArea; }
    void setTouchArea(engine::ui::Layout* node) { touchArea = node; }
    engine::ui::Button* getBtnSkip() const { return btnSkip; }
    void setBtnSkip(engine::ui::Button* node) { btnSkip = node; }
    engine::Node* getTapIndicator() const { return tapIndicator; }
    void setTapIndicator(engine::Node* node) { tapIndicator = node; }

    /// The four text lines, top first.
    const std::vector<engine::RefPtr<engine::Label>>& getLines() const { return lines; }
    engine::Node* getCsb() const { return csb; }

    /// The pieces a talk line shows, at most kLineCount.
    static std::vector<std::string> splitLines(const std::string& text);

private:
    engine::Node* csb = nullptr;               // child
    engine::ui::Layout* windowTouch = nullptr; // in csb
    engine::ui::Layout* touchArea = nullptr;   // child of windowTouch
    engine::ui::Button* btnSkip = nullptr;     // in csb
    engine::Node* tapIndicator = nullptr;      // in windowTouch
    std::vector<engine::RefPtr<engine::Label>> lines;
    bool touchEnable = true;
    bool canShowSkipBtn = false;
    Callback tapCallback;
    Callback skipCallback;
    SoundManager* soundManager = nullptr;
};
