/*
 * Plays the "in" and "out" animations of one loaded layout and runs the owner's callbacks at their
 * ends. The three public plays go through playOnce, which makes the layout visible first, and show
 * chains two of them so that the owner's change falls between closing and opening.
 */
#include "Element/Talk/TalkCurtain.h"

#include "Element/Common/CsbUtil.h"

TalkCurtain* TalkCurtain::create(int kind) {
    return engine::createAutoreleased<TalkCurtain>(kind);
}

bool TalkCurtain::init(int kind) {
    if (!engine::Node::init())
        return false;
    csbName = kind == kTalk ? kCsbTalk : kCsbWhite;
    csb = CsbUtil::load(csbName);
    if (csb) {
        setContentSize(csb->getContentSize());
        addChild(csb);
        // Hidden until the first play, so an idle curtain covers nothing.
        csb->setVisible(false);
    }
    return true;
}

void TalkCurtain::playOnce(const std::string& animation, Callback callback) {
    if (!csb) {
        // No layout: the owner's steps still run, without the curtain.
        if (callback)
            callback();
        return;
    }
    csb->setVisible(true);
    engine::RefPtr<TalkCurtain> keep(this);
    CsbUtil::replay(csb, csbName, animation, false, [this, callback] {
        engine::RefPtr<TalkCurtain> self(this); // the callback may remove the curtain
        if (callback)
            callback();
    });
}

void TalkCurtain::show(Callback atClosed, Callback atDone) {
    if (csb)
        csb->stopAllActions();
    playOnce("in", [this, atClosed, atDone] {
        // atClosed returns before "out" starts, so what it changes synchronously is in place when
        // the curtain opens.
        if (atClosed)
            atClosed();
        playOnce("out", atDone);
    });
}

void TalkCurtain::whiteOut(Callback callback) {
    playOnce("out", std::move(callback));
}

void TalkCurtain::whiteIn(Callback callback) {
    playOnce("in", std::move(callback));
}

void TalkCurtain::hide() {
    if (!csb)
        return;
    csb->stopAllActions();
    csb->setVisible(false);
}
