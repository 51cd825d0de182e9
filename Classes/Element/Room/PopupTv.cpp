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
    CsbUtil::play(csb, kCsb, "popup_in", false, [this] {
        addBtnDefaultInfo(kWatch, csb, "//btn_01");
        addBtnDefaultInfo(kCancel, csb, "//btn_02");
        registerBtnFuncEnded(kWatch, [this](engine::Ref*, ButtonVane::TouchType) { pushWatch(); });
        registerBtnFuncEnded(kCancel,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushCancel(); });
    });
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
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    engine::RefPtr<PopupTv> keep(this);
    CsbUtil::play(csb, kCsb, "popup_out", false, [this, callback] {
        engine::RefPtr<PopupTv> self(this);
        csb->setVisible(false);
        clearButtons();
        if (callback)
            callback();
    });
}
