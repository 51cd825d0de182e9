#pragma once
// The end of a script: the window goes quiet and the engine sends its end event.
#include "Element/Talk/TalkComponent.h"

class End final : public TalkComponent {
public:
    static End* create();
    bool init() { return TalkComponent::init(false); }
    void operation(TalkBase& talk) override;
};
