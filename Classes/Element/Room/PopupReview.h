#pragma once
// The review popup offered after a chara release: review now (the store page opens),
// not now, or never.
#include <functional>

#include "Element/Common/Popup.h"

#include "Element/Button/ButtonVaneAdapter.h"

class PopupReview : public Popup, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/popup_rev.csb";
    enum kBtnTag { kReview = 0, kNotNow = 1, kNotReview = 2 };
    using Callback = std::function<void()>;

    static PopupReview* create();
    bool init() override;
    /// The question text (word 17).
    void setData();

    /// Scales in; the buttons work once the animation has ended.
    virtual void show(Callback callback);
    virtual void hide();
    virtual void pushReview();
    virtual void pushNotNow();
    virtual void pushNotReview();
    virtual Callback getHideCB() const { return hideCB; }
    virtual void setHideCB(Callback callback) { hideCB = std::move(callback); }

private:
    Callback hideCB;
    bool hiding = false;
};
