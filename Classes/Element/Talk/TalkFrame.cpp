/*
 * Loads a frame layout and plays one of its four animations, picked by direction and by isRare.
 * The flag is read at each play, so it must be set before kIn and stay the same until kOut for the
 * two to match.
 */
#include "Element/Talk/TalkFrame.h"

#include "Element/Common/CsbUtil.h"

TalkFrame* TalkFrame::create() {
    return engine::createAutoreleased<TalkFrame>();
}

bool TalkFrame::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (csb) {
        setContentSize(csb->getContentSize());
        addChild(csb);
    }
    return true;
}

void TalkFrame::playAnimation(int kind, Callback callback) {
    setVisible(true);
    const char* name = nullptr; // the layout's names, "nomal" as it is spelled there
    if (kind == kIn)
        name = isRare ? "rare_in" : "nomal_in";
    else if (kind == kOut)
        name = isRare ? "rare_out" : "nomal_out";
    if (!name || !csb)
        return;
    CsbUtil::play(csb, kCsb, name, false, [this, callback] {
        engine::RefPtr<TalkFrame> self(this);
        if (callback)
            callback();
    });
}
