/*
 * Switches the TV button between a lit and an off state according to the videos remaining. Both
 * states set the layout's loop, the badge and the widget's enabled flag together.
 */
#include "Element/Room/BtnTv.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconNoti.h"

#include <engine/Button.h>
#include <engine/Timeline.h>

BtnTv* BtnTv::create() {
    return engine::createAutoreleased<BtnTv>();
}

bool BtnTv::init() {
    if (!initWith(kCsb, "//btn_tv"))
        return false;
    if (csb)
        setButtonTv(dynamic_cast<engine::ui::Button*>(csb->findNode("//btn_tv")));
    return true;
}

void BtnTv::playTvAnimation(int remaining) {
    if (remaining <= 0)
        playTvOffAnimation();
    else
        playTvOnAnimation(remaining);
}

namespace {

// Whether the node's timeline is playing that animation (the off animation loops too, so
// "is playing" alone does not tell the lit loop from it).
bool playingAnimation(engine::Node* node, const std::string& name) {
    // Checked first because CsbUtil::timeline would start a timeline on a node that has none.
    if (!CsbUtil::hasTimeline(node) || !CsbUtil::isPlaying(node))
        return false;
    engine::Timeline* t = CsbUtil::timeline(node, BtnTv::kCsb);
    if (!t || !t->IsAnimationInfoExists(name))
        return false;
    const auto info = t->getAnimationInfo(name);
    // The playing animation is recognised by its frame range, so two animations with the same
    // range would count as one.
    return t->getStartFrame() == info.startIndex && t->getEndFrame() == info.endIndex;
}

} // namespace

void BtnTv::playTvOnAnimation(int remaining) {
    // When the count goes from 3 to 2 the loop runs on undisturbed and only the badge changes.
    if (csb && !playingAnimation(csb, "tv_on_loop"))
        CsbUtil::play(csb, kCsb, "tv_on_loop", true);
    if (getIconNoti())
        getIconNoti()->playAnimation(remaining);
    if (buttonTv) {
        buttonTv->setEnabled(true);
        buttonTv->setBright(true);
    }
}

void BtnTv::playTvOffAnimation() {
    if (csb) {
        // Removes the lit timeline, so the off animation starts on a new one each time.
        csb->stopAllActions();
        CsbUtil::play(csb, kCsb, "tv_off", true);
    }
    if (getIconNoti())
        getIconNoti()->playAnimation(0);
    if (buttonTv) {
        buttonTv->setEnabled(false);
        buttonTv->setBright(false);
    }
}
