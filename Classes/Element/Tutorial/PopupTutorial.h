#pragma once
// The guide's message box of the tutorial: a few lines of a word text at a time, a tap on
// the box for the next page, and a tap on the last page closes it. Touches are taken only
// from half a second after the box has come in, so a tap meant for the room just before
// it appeared does not skip a page.
#include <functional>
#include <string>
#include <vector>

#include <engine/Node.h>

class IconArrow;
class SoundManager;

namespace engine {
class Label;
class Ref;
namespace ui {
class Widget;
} // namespace ui
} // namespace engine

class PopupTutorial : public engine::Node {
public:
    using Callback = std::function<void()>;

    static constexpr const char* kCsb = "csb/zuno_UI/res/popup_tutorial.csb";
    static constexpr const char* kShowKey = "SCHEDULE_ONCE_SHOW_TUTORIAL_POPUP";
    static constexpr const char* kTapSound = "se_tap.mp3";
    static constexpr int kMaxLabels = 6;
    /// Seconds after the in-animation before a tap counts.
    static constexpr float kTouchDelay = 0.5f;

    static PopupTutorial* create();
    ~PopupTutorial() override;
    bool init() override;

    /// Takes "\n" (the two characters) and "¥n" as line breaks, then shows the first page.
    void setText(const std::string& text);
    /// The next lines, one per label in order; labels left over are emptied.
    void setNextWord();
    /// Plays the in-animation; onShown runs at its end, onClosed once the player has read
    /// every page and the box has gone. Without a layout (or a box to tap) both run at once,
    /// so the tutorial never waits for a popup nobody can close.
    void show(Callback onShown, Callback onClosed);
    void hide(Callback callback);
    void onTouch(engine::Ref* sender, int type);

    engine::ui::Widget* getTouchArea() const { return touchArea; }
    void setTouchArea(engine::ui::Widget* area) { touchArea = area; }
    IconArrow* getIconArrow() const { return iconArrow; }
    void setIconArrow(IconArrow* arrow) { iconArrow = arrow; }
    engine::Node* getCsb() const { return csb; }
    const std::vector<engine::Label*>& getLabels() const { return labels; }
    const std::vector<std::string>& getPendingLines() const { return pendingLines; }
    /// The text of the labels now, in order.
    std::vector<std::string> getShownLines() const;
    /// True from the moment the box takes taps until the last page is tapped.
    bool isTouchable() const { return touchable; }

    /// The text with both spellings of a line break made newlines, split at newlines.
    static std::vector<std::string> splitLines(const std::string& text);

private:
    std::vector<engine::Label*> labels; // retained
    std::vector<std::string> pendingLines;
    engine::Node* csb = nullptr;             // child
    engine::ui::Widget* touchArea = nullptr; // inside csb
    IconArrow* iconArrow = nullptr;          // child of the touch area
    Callback closedCB;
    bool touchable = false;
    bool closing = false;
    SoundManager* soundManager = nullptr;
};
