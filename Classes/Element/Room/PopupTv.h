#pragma once
// The TV popup: watch a rewarded video (1) or not (0). The owner hides the popup and
// starts the video.
#include <functional>
#include <vector>

#include "Element/Common/Popup.h"

#include "Element/Button/ButtonVaneAdapter.h"

class PopupTv : public Popup, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/popup_tv.csb";
    enum kBtnTag { kWatch = 0, kCancel = 1 };
    using ChoiceCallback = std::function<void(int)>;

    static PopupTv* create();
    bool init() override { return Popup::init(kCsb); }

    virtual void show(engine::Node* unused) {}
    /// Scales in; the buttons work once the animation has ended.
    virtual void show(ChoiceCallback callback);
    virtual void hide(std::function<void()> callback);
    virtual void pushWatch();
    virtual void pushCancel();

private:
    ChoiceCallback choiceCB;
    std::vector<std::function<void()>> hideCallbacks;
    bool hiding = false;
};
