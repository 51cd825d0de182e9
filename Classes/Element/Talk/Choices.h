#pragma once
// The answers of a line: they slide in over the talk, and the one tapped leads to the
// route of its letter (.A, .B, .C).
#include "Element/Talk/TalkComponent.h"

class Choices final : public TalkComponent {
public:
    static Choices* create();
    bool init() { return TalkComponent::init(false); }
    void operation(TalkBase& talk) override;
    int getChoicesIdx() const { return choicesIdx; }
    void setChoicesIdx(int idx) { choicesIdx = idx; }
    /// The route the answer of an index leads to: id + ".A", ".B" or ".C"; the id itself
    /// (logged) for any other index.
    static std::string routeOfAnswer(const std::string& id, int idx);

private:
    int choicesIdx = 0;
};
