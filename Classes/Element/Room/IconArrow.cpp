/*
 * Shows a looping hint arrow in one of several modes. The layout starts hidden; show restarts its
 * timeline and reveals it, and hide stops it again.
 */
#include "Element/Room/IconArrow.h"

#include "Element/Common/CsbUtil.h"

#include <engine/ParticleSystem.h>
#include <engine/Timeline.h>

IconArrow* IconArrow::create() {
    return engine::createAutoreleased<IconArrow>();
}

bool IconArrow::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    // A missing layout still counts as success; show and hide then do nothing.
    if (!csb)
        return true;
    csb->setVisible(false);
    setContentSize(csb->getContentSize());
    addChild(csb);
    setParticle(dynamic_cast<engine::ParticleSystem*>(csb->findNode("//particle")));
    return true;
}

void IconArrow::show(int mode) {
    if (!csb)
        return;
    // Removes the previous mode's timeline, so the one fetched next starts afresh.
    csb->stopAllActions();
    engine::Timeline* timeline = CsbUtil::timeline(csb, kCsb);
    if (timeline)
        timeline->setTimeSpeed(1.0f);
    if (mode == kTurned) {
        csb->setRotation(60);
        CsbUtil::play(csb, kCsb, "arrow_loop", true);
    } else if (mode == kSwipe) {
        CsbUtil::play(csb, kCsb, "arrow_swipe", true);
        // Half speed makes a 30-frame swipe last as long as 60 frames would.
        if (timeline)
            timeline->setTimeSpeed(0.5f);
    } else {
        CsbUtil::play(csb, kCsb, "arrow_loop", true);
    }
    csb->setVisible(true);
}

void IconArrow::hide() {
    if (!csb)
        return;
    csb->setVisible(false);
    csb->stopAllActions();
}
