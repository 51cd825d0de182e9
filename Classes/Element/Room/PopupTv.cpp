/*
 * Offers two buttons and reports the choice as 1 or 0, but does not close itself: the owner calls
 * hide. Closing only makes the layout invisible and clears the buttons, so the popup can be shown
 * again, when show wires them anew.
 */
#include "Element/Room/PopupTv.h"

#include "Element/Common/CsbUtil.h"

PopupTv* PopupTv::create() {
    return engine::createAutoreleased<PopupTv>();
}

void PopupTv::show(ChoiceCallback callback) {
    choiceCB = std::move(callback);
    if (!csb)
        return;
    initBtn();
    auto opened = [this] {
        addBtnDefaultInfo(kWatch, csb, "//btn_01");
        addBtnDefaultInfo(kCancel, csb, "//btn_02");
        registerBtnFuncEnded(kWatch, [this](engine::Ref*, ButtonVane::TouchType) { pushWatch(); });
        registerBtnFuncEnded(kCancel,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushCancel(); });
    };
    // A layout without the animation (logged by play) opens at once.
    if (!CsbUtil::play(csb, kCsb, "popup_in", false, opened))
        opened();
    csb->setVisible(true);
}

void PopupTv::pushWatch() {
    if (choiceCB)
        choiceCB(1);
}

void PopupTv::pushCancel() {
    if (choiceCB)
        choiceCB(0);
}

void PopupTv::hide(std::function<void()> callback) {
    // Without a layout there is no animation to wait for, so the caller is answered at once.
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    // A second hide while the first still runs waits for the same end: both callbacks run.
    if (callback)
        hideCallbacks.push_back(std::move(callback));
    if (hiding)
        return;
    hiding = true;
    auto closed = [this] {
        engine::RefPtr<PopupTv> keep(this);
        // The flag is reset and the list moved out before the callbacks run, so one that calls
        // hide again starts a new closing and does not alter the list being walked.
        hiding = false;
        csb->setVisible(false);
        clearButtons();
        auto callbacks = std::move(hideCallbacks);
        hideCallbacks.clear();
        for (auto& cb : callbacks)
            cb();
    };
    if (!CsbUtil::play(csb, kCsb, "popup_out", false, closed))
        closed();
}
