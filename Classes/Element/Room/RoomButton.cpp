/*
 * Loads a layout with one button and an optional badge slot, and sends the button's release
 * through pressed, which a subclass can override, to the owner's callback.
 */
#include "Element/Room/RoomButton.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconNoti.h"

bool RoomButton::initWith(const std::string& file, const std::string& buttonPath) {
    if (!engine::Node::init())
        return false;
    csbFile = file;
    csb = CsbUtil::load(file);
    if (!csb)
        return true;
    setContentSize(csb->getContentSize());
    addChild(csb);
    if (engine::Node* slot = csb->findNode("//noti")) {
        IconNoti* icon = IconNoti::create();
        slot->addChild(icon);
        setIconNoti(icon);
        // A count of 0 keeps the badge hidden until the owner sets another.
        icon->playAnimation(0);
    }
    initBtn();
    addBtnDefaultInfo(kButton, csb, buttonPath);
    registerBtnFuncEnded(kButton, [this](engine::Ref*, ButtonVane::TouchType) { pressed(); });
    return true;
}

void RoomButton::pressed() {
    if (pressCallback)
        pressCallback();
}
