/*
 * Asks for a review and turns the pressed button into an outcome: a status and the store page, a
 * status alone, or nothing recorded. The buttons are wired only when the opening animation has
 * ended, and each of the three choices finishes in hide. Closing then clears the buttons, tells
 * the owner and takes the popup out of its parent.
 */
#include "Element/Room/PopupReview.h"

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/Common/CsbUtil.h"
#include "NativeExt/CommonNativeBridge.h"

#include <engine/Label.h>

PopupReview* PopupReview::create() {
    return engine::createAutoreleased<PopupReview>();
}

bool PopupReview::init() {
    if (!Popup::init(kCsb))
        return false;
    setData();
    return true;
}

void PopupReview::setData() {
    engine::Node* base = csb ? csb->findNode("//popup_base") : nullptr;
    auto* text = base ? dynamic_cast<engine::Label*>(base->getChildByName("text")) : nullptr;
    if (text)
        text->setString(WordData::getInstance()->getWord(WordData::kReviewText));
}

void PopupReview::show(Callback callback) {
    if (!csb)
        return;
    initBtn();
    // The callback is captured by value because the animation can end after show has returned.
    auto opened = [this, callback] {
        addBtnDefaultInfo(kReview, csb, "//btn_0");
        addBtnDefaultInfo(kNotNow, csb, "//btn_1");
        addBtnDefaultInfo(kNotReview, csb, "//btn_2");
        registerBtnFuncEnded(kReview,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushReview(); });
        registerBtnFuncEnded(kNotNow,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushNotNow(); });
        registerBtnFuncEnded(kNotReview,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushNotReview(); });
        CsbUtil::play(csb, kCsb, "popup_loop", true);
        if (callback)
            callback();
    };
    // A layout without the animation (logged by play) opens at once.
    if (!CsbUtil::play(csb, kCsb, "popup_in", false, opened))
        opened();
    csb->setVisible(true);
    setVisible(true);
}

void PopupReview::pushReview() {
    GameData::getInstance()->setReviewStatus(GameData::kReviewed);
    NativeExt::CommonNativeBridge::launchBrowser(
        WordData::getInstance()->getWord(WordData::kReviewStore));
    hide();
}

void PopupReview::pushNotReview() {
    GameData::getInstance()->setReviewStatus(GameData::kDeclined);
    hide();
}

void PopupReview::pushNotNow() {
    hide();
}

void PopupReview::hide() {
    // The flag is not reset once set, so further presses during the closing animation change
    // nothing here and the owner is told once.
    if (!csb || hiding)
        return;
    hiding = true;
    auto closed = [this] {
        // The owner's callback or the removal may release the last reference to the popup; this
        // one holds it until the closing step is done.
        engine::RefPtr<PopupReview> keep(this);
        clearButtons();
        if (hideCB)
            hideCB();
        removeFromParent();
    };
    if (!CsbUtil::play(csb, kCsb, "popup_out", false, closed))
        closed();
}
