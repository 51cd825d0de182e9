/*
 * Plays an animation in two parts on one loaded layout: playAnimation runs the first part once,
 * and its end starts the loop and then the callback. If the layout cannot be loaded, the node
 * stays empty and the play methods do nothing.
 */
#include "Element/Talk/StoryEffect.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Timeline.h>

StoryEffect* StoryEffect::create() {
    return engine::createAutoreleased<StoryEffect>();
}

bool StoryEffect::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (csb) {
        setContentSize(csb->getContentSize());
        addChild(csb);
    }
    return true;
}

void StoryEffect::playAnimation(int kind, Callback callback) {
    done = false;
    const char* first = kind == kStart ? "lvup_start" : kind == kEnd ? "lvup_end" : nullptr;
    const char* loop = kind == kStart ? "lvup_loop" : "lvup_end_loop";
    if (!first || !csb)
        return;
    CsbUtil::play(csb, kCsb, first, false, [this, loop, callback] {
        // The callback may remove this node; the reference keeps it alive until the lambda
        // returns.
        engine::RefPtr<StoryEffect> self(this);
        CsbUtil::play(csb, kCsb, loop, true);
        if (callback && !done) {
            done = true;
            callback();
        }
    });
}

void StoryEffect::playAnimLightLoop() {
    if (!csb)
        return;
    engine::Node* light = csb->findNode("//light_effect");
    if (!light)
        return;
    // The light is a nested layout with a timeline of its own, so it loops independently of the
    // parts above.
    if (engine::Timeline* timeline = CsbUtil::timeline(light, kCsbLight))
        timeline->gotoFrameAndPlay(0, true);
}
