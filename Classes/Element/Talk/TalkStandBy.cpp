/*
 * Runs a panel with two buttons through a cycle of show, one press and hide. show registers the
 * buttons at the end of its slide, a press passes through press() to the callback the owner has
 * set, and hide with a callback drops the registrations before telling the owner. The pressed flag
 * is cleared only by show.
 */
#include "Element/Talk/TalkStandBy.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Label.h>
#include <engine/Timeline.h>

#include <string>

TalkStandBy* TalkStandBy::create() {
    return engine::createAutoreleased<TalkStandBy>();
}

bool TalkStandBy::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true;
    setContentSize(csb->getContentSize());
    addChild(csb);
    // Holds the layout on its first frame until show plays it.
    if (engine::Timeline* timeline = CsbUtil::timeline(csb, kCsb))
        timeline->gotoFrameAndPause(0);
    return true;
}

void TalkStandBy::setTalkCount(int count) {
    if (!csb)
        return;
    if (auto* label = dynamic_cast<engine::Label*>(csb->findNode("//label_count")))
        label->setString(std::to_string(count < 0 ? 0 : count));
}

void TalkStandBy::show(Callback callback) {
    pressed = false;
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    CsbUtil::play(csb, kCsb, "window_in", false, [this, callback] {
        engine::RefPtr<TalkStandBy> self(this);
        // Cleared first, because a hide without a callback leaves the old registrations in place.
        clearButtons();
        initBtn();
        addBtnDefaultInfo(kStart, csb, "//btn_start");
        addBtnDefaultInfo(kCancel, csb, "//btn_cancel");
        registerBtnFuncEnded(kStart,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushStartEvent(); });
        registerBtnFuncEnded(kCancel,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushCancel(); });
        if (callback)
            callback();
    });
    // Needed on every show after a hide, which switched the layout off.
    csb->setVisible(true);
}

void TalkStandBy::hide(Callback callback) {
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    CsbUtil::replay(csb, kCsb, "window_out", false, [this, callback] {
        engine::RefPtr<TalkStandBy> self(this);
        csb->setVisible(false);
        if (callback) {
            clearButtons();
            initBtn();
            callback();
        }
    });
}

void TalkStandBy::press(const Callback& callback) {
    // A press with no callback set is not counted, so a later one can still go through.
    if (pressed || !callback)
        return;
    // Set before the callback runs, so a press made from inside it is ignored.
    pressed = true;
    engine::RefPtr<TalkStandBy> keep(this);
    Callback run = callback; // the owner may set new callbacks from here
    run();
}

void TalkStandBy::pushStartEvent() {
    press(startCallback);
}

void TalkStandBy::pushCancel() {
    press(cancelCallback);
}
