/*
 * Holds a popup's layout, plays its animations and turns the close and share buttons into one
 * callback. A layout enters through adoptLayout; initUI does that first, then finds the panel,
 * wires the buttons and leaves the timeline waiting on frame 0 for show. Without a layout, show
 * and hide return and their callback does not run.
 */
#include "Element/Album/AlbumPopupBase.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Timeline.h>
#include <engine/Widget.h>

// Gives back the reference taken in adoptLayout.
AlbumPopupBase::~AlbumPopupBase() {
    if (csb)
        csb->release();
}

void AlbumPopupBase::adoptLayout(engine::Node* layout, const std::string& file) {
    csbFile = file;
    csb = layout;
    if (!csb)
        return;
    // The popup's own reference, besides the one its child list holds: csb stays valid until the
    // destructor even if the layout is taken out of the tree.
    csb->retain();
    setContentSize(csb->getContentSize());
    addChild(csb);
}

bool AlbumPopupBase::initUI(const std::string& file) {
    adoptLayout(CsbUtil::load(file), file);
    if (!csb)
        return false;
    // Off by default; a modal popup turns the mask on again after initUI.
    if (auto* mask = dynamic_cast<engine::ui::Widget*>(csb->getChildByName("mask")))
        mask->setTouchEnabled(false);
    popupBase = csb->getChildByName("popup_base");
    if (popupBase) {
        if (auto* close = dynamic_cast<engine::ui::Widget*>(popupBase->getChildByName("btn_01")))
            close->setSwallowTouches(false);
        iconScrollLeft = popupBase->getChildByName("icon_scroll_left");
        iconScrollRight = popupBase->getChildByName("icon_scroll_right");
    }
    // Needs popupBase: without a panel no button is registered.
    initButtonEvent();
    if (engine::Timeline* t = CsbUtil::timeline(csb, csbFile))
        t->gotoFrameAndPause(0);
    return true;
}

void AlbumPopupBase::registerEnded(int key, engine::Node* root, const std::string& path,
                                   std::function<void()> handler) {
    addBtnDefaultInfo(key, root, path);
    registerBtnFuncEnded(key, [handler](engine::Ref*, ButtonVane::TouchType) { handler(); });
}

void AlbumPopupBase::initButtonEvent() {
    initBtn();
    if (!popupBase)
        return;
    // pushBtn and pushShareBtn are virtual, so a subclass's override is what the press reaches.
    registerEnded(kClose, popupBase, "//btn_01", [this] { pushBtn(); });
    registerEnded(kShare, popupBase, "//btn_00", [this] { pushShareBtn(); });
}

void AlbumPopupBase::pushBtn() {
    if (btnCallback)
        btnCallback(kClose);
}

void AlbumPopupBase::pushShareBtn() {
    if (btnCallback)
        btnCallback(kShare);
}

void AlbumPopupBase::show(std::function<void()> callback) {
    if (!csb)
        return;
    // Ends the actions still running on the layout, so that the entrance does not overlap them;
    // hide does not do this.
    csb->stopAllActions();
    CsbUtil::playThen(csb, csbFile, "popup_in", std::move(callback));
}

void AlbumPopupBase::hide(std::function<void()> callback) {
    if (!csb)
        return;
    CsbUtil::playThen(csb, csbFile, "popup_out", std::move(callback));
}

void AlbumPopupBase::setScrollIcon(bool left, bool right) {
    if (iconScrollLeft)
        iconScrollLeft->setVisible(left);
    if (iconScrollRight)
        iconScrollRight->setVisible(right);
}

void AlbumPopupBase::setBalloonVisible(bool visible) {
    engine::Node* balloon = popupBase ? popupBase->getChildByName("balloon") : nullptr;
    if (!balloon)
        return;
    balloon->setVisible(visible);
    // The balloon has a timeline of its own, looked up by its own file and not by csbFile.
    if (visible)
        if (engine::Timeline* t = CsbUtil::timeline(balloon, kBalloonCsb))
            t->gotoFrameAndPlay(0, true);
}
