#pragma once
// The tutorial popup: a message of up to six lines a page that the player taps through.
// The tutorial explains itself with it, and the room shows its notices with it (a reward
// after a video, the event fever offer).
#include <functional>
#include <string>
#include <vector>

#include <engine/Node.h>
#include <engine/Widget.h>

class IconArrow;

namespace engine {
class Label;
}

class PopupTutorial final : public engine::Node {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/popup_tutorial.csb";
    static constexpr const char* kShowKey = "SCHEDULE_ONCE_SHOW_TUTORIAL_POPUP";
    /// Lines shown on one page (the layout's "text_01" .. "text_06").
    static constexpr int kMaxLines = 6;
    /// Time after the popup is in before a tap turns the page.
    static constexpr float kTouchDelay = 0.5f;
    using Callback = std::function<void()>;

    static PopupTutorial* create();
    bool init() override;
    ~PopupTutorial() override;

    virtual engine::ui::Widget* getTouchArea() const { return touchArea; }
    virtual void setTouchArea(engine::ui::Widget* area) { touchArea = area; }
    virtual IconArrow* getIconArrow() const { return iconArrow; }
    virtual void setIconArrow(IconArrow* arrow) { iconArrow = arrow; }

    /// "\n" (backslash and n) and "¥n" break lines as a newline does; the first page shows.
    void setText(const std::string& text);
    /// The next page of lines; labels left over are emptied.
    void setNextWord();
    /// Scales in; onShown runs at the end of the animation, and half a second later a tap
    /// turns the page, the last page closing the popup and then running onClosed.
    void show(Callback onShown, Callback onClosed);
    void hide(Callback callback);
    /// A touch on the message box.
    void onTouch(engine::Ref* sender, engine::ui::Widget::kTouchEventType type);

    engine::Node* getCsb() const { return csb; }
    const std::vector<std::string>& getPendingLines() const { return lines; }
    /// The text of the labels now, in order.
    std::vector<std::string> getShownLines() const;

private:
    std::vector<engine::Label*> labels; // retained
    std::vector<std::string> lines;
    engine::Node* csb = nullptr; // child
    engine::ui::Widget* touchArea = nullptr;
    IconArrow* iconArrow = nullptr; // child of the touch area
    Callback closeCB;
};
