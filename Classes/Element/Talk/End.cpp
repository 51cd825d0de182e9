#include "Element/Talk/End.h"

#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkWindow.h"

End* End::create() {
    return engine::createAutoreleased<End>();
}

void End::operation(TalkBase& talk) {
    talk.setIsSkipping(false);
    if (TalkWindow* window = talk.getTalkWindow()) {
        window->setTouchEnable(false);
        window->setTapCallback(nullptr);
        window->setWords("");
        // The script is over: nothing is left to skip to.
        window->setSkipButtonEnable(false);
    }
    talk.dispatchEvent(TalkBase::kSeqEnd);
}
