/*
 * Wires the two footer buttons of the layout to one callback and shows the talk count and recovery
 * time. A tap goes through the button adapter to pushTalk or pushAlbum, which pass the button's
 * tag to the callback. The count, the fever and the tutorial each change the buttons, and
 * tutorialMode settles who may enable the talk button. Widgets absent from the layout stay null
 * and are skipped.
 */
#include "Element/Room/RoomFooter.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/Log.h>

RoomFooter* RoomFooter::create() {
    return engine::createAutoreleased<RoomFooter>();
}

bool RoomFooter::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true;
    setContentSize(csb->getContentSize());
    addChild(csb);
    setButtonTalk(dynamic_cast<engine::ui::Button*>(csb->findNode("//btn_talk")));
    setButtonAlbum(dynamic_cast<engine::ui::Button*>(csb->findNode("//btn_album")));
    // Both labels are looked up inside the talk button, so without that button they stay null too.
    if (buttonTalk) {
        setTextTalkCount(dynamic_cast<engine::Label*>(buttonTalk->findNode("//btn_talk_text")));
        setTextTalkRemain(
            dynamic_cast<engine::Label*>(buttonTalk->findNode("//btn_talk_recovery_time")));
    }
    initBtn();
    addBtnDefaultInfo(kTalk, csb, "//btn_talk");
    registerBtnFuncEnded(kTalk, [this](engine::Ref*, ButtonVane::TouchType) { pushTalk(); });
    addBtnDefaultInfo(kAlbum, csb, "//btn_album");
    registerBtnFuncEnded(kAlbum, [this](engine::Ref*, ButtonVane::TouchType) { pushAlbum(); });
    CsbUtil::play(csb, kCsb, "baloon_loop", true);
    return true;
}

void RoomFooter::pushTalk() {
    if (buttonCB)
        buttonCB(kTalk);
}

void RoomFooter::pushAlbum() {
    if (buttonCB)
        buttonCB(kAlbum);
}

// During the tutorial a count of 0 still greys the button, but whether it can be pressed stays as
// setTutorialMode left it.
void RoomFooter::setTalkCount(int count) {
    if (buttonTalk) {
        if (!tutorialMode)
            buttonTalk->setEnabled(count > 0);
        buttonTalk->setOpacity(count < 1 ? kGreyedOpacity : 255);
    }
    if (textTalkCount)
        textTalkCount->setString(std::to_string(count));
}

// 3725 seconds give 1:02:05: 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 5 are left. Hours
// do not wrap into days, so 90000 shows 25:00:00.
void RoomFooter::setCountDown(long seconds) {
    if (textTalkRemain)
        textTalkRemain->setString(engine::stringFormat("%ld:%02ld:%02ld", seconds / 3600,
                                                       seconds % 3600 / 60, seconds % 60));
}

// Only visibility changes, so the enabled state and the opacity survive the fever.
void RoomFooter::setFeverMode(bool on) {
    if (buttonTalk)
        buttonTalk->setVisible(!on);
    if (buttonAlbum)
        buttonAlbum->setVisible(!on);
}

// The flag is set whatever the argument is and nothing here clears it: false means a blocked talk
// button, not the end of the tutorial.
void RoomFooter::setTutorialMode(bool enabled) {
    tutorialMode = true;
    if (buttonTalk)
        buttonTalk->setEnabled(enabled);
    if (buttonAlbum)
        buttonAlbum->setEnabled(false);
}
