#pragma once
// The step before a script's first line: its id is the route of the script.
#include "Element/Talk/TalkComponent.h"

class Root final : public TalkComponent {
public:
    static Root* create();
    bool init() { return TalkComponent::init(false); }
    /// Goes on with the route's first line.
    void operation(TalkBase& talk) override;
};
