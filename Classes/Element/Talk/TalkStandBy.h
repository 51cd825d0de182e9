#pragma once
// The panel between talks: the talks left, a start button and a cancel button. Each show
// takes one press: the first of start or cancel counts, later ones are ignored until the
// panel is shown again.
#include <functional>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class TalkStandBy : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/talk_standby.csb";
    enum kBtnTag { kStart = 0, kCancel = 1 };
    using Callback = std::function<void()>;

    static TalkStandBy* create();
    bool init() override;

    /// Slides the panel in; the buttons work from the end of the animation, when the
    /// callback runs.
    void show(Callback callback);
    /// Slides the panel out and hides it; with a callback the buttons are dropped and the
    /// callback runs.
    void hide(Callback callback);
    /// The talks left ("//label_count"); a negative count shows 0.
    void setTalkCount(int count);
    void pushStartEvent();
    void pushCancel();

    void setStartCallback(Callback callback) { startCallback = std::move(callback); }
    void setCancelCallback(Callback callback) { cancelCallback = std::move(callback); }
    bool isPressed() const { return pressed; }
    engine::Node* getCsb() const { return csb; }

private:
    void press(const Callback& callback);

    engine::Node* csb = nullptr; // child
    Callback startCallback;
    Callback cancelCallback;
    bool pressed = false;
};
