/*
 * Builds a badge from a layout and puts a count or a fixed text into its label; without the layout
 * or the label the setters do nothing, so callers need no check.
 */
#include "Element/Room/IconNoti.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Label.h>

IconNoti* IconNoti::create() {
    return engine::createAutoreleased<IconNoti>();
}

bool IconNoti::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true; // an empty badge rather than no room
    setContentSize(csb->getContentSize());
    addChild(csb);
    if (engine::Node* bubble = csb->findNode("//icon_noti"))
        setTextDegital(dynamic_cast<engine::Label*>(bubble->getChildByName("dejital")));
    return true;
}

void IconNoti::setNumber(int n) {
    if (textDegital)
        textDegital->setString(std::to_string(n));
}

void IconNoti::setText(const std::string& text) {
    if (textDegital)
        textDegital->setString(text);
}

void IconNoti::playAnimation(int n) {
    setVisible(n > 0);
    if (n > 0)
        setNumber(n);
    // A loop that already plays is left alone, so repeated updates do not restart the bobbing.
    if (csb && !CsbUtil::isPlaying(csb))
        CsbUtil::play(csb, kCsb, "noti_loop", true);
}
