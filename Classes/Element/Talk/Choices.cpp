/*
 * Puts the answers of a line on the screen and turns the tapped one into the next route. operation
 * adds a TalkAnswer to the base node and returns; the rest happens in callbacks, from the tap
 * through the hide animation to next. As the talk may have moved on by then, the callbacks hold a
 * reference to this step and check that it is still the current one.
 */
#include "Element/Talk/Choices.h"

#include "Element/Common/BaseNode.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkWindow.h"

#include <engine/Log.h>

Choices* Choices::create() {
    return engine::createAutoreleased<Choices>();
}

// The id "r1" with index 2 gives "r1.C".
std::string Choices::routeOfAnswer(const std::string& id, int idx) {
    switch (idx) {
    case 0:
        return id + ".A";
    case 1:
        return id + ".B";
    case 2:
        return id + ".C";
    default:
        engine::logAssertion(__FILE__, __func__, __LINE__);
        return id;
    }
}

void Choices::operation(TalkBase& talk) {
    BaseNode* base = talk.getBaseNode();
    TalkAnswer* answer = TalkAnswer::create(row);
    if (!base || !answer)
        return;
    answer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    answer->setPosition(base->getPosMid());
    // The tag matters: the end of the hide animation removes the answers by it.
    base->addChild(answer, 18, TalkBase::kTagAnswer);

    TalkBase* owner = &talk;
    engine::RefPtr<Choices> keep(this);
    // Runs when the answers have slid in and their handlers are registered.
    answer->show([owner] {
        owner->setIsSkipping(false);
        if (TalkWindow* window = owner->getTalkWindow())
            window->setSkipButtonEnable(true);
    });
    engine::RefPtr<Choices> self(this);
    answer->setAnswerCallback([this, self, owner, answer](TalkAnswer::kBtnTag tag) {
        // The answers belong to this step; one that is no longer current does nothing.
        if (owner->getTalkComponent() != this)
            return;
        setChoicesIdx(tag);
        owner->setAnswerBtn(tag);
        answer->hide([this, self, owner] {
            // Checked again because the talk can change its step while the animation plays.
            if (owner->getTalkComponent() != this)
                return;
            const std::string target = routeOfAnswer(getId(), getChoicesIdx());
            if (BaseNode* b = owner->getBaseNode())
                b->removeChildByTag(TalkBase::kTagAnswer);
            if (TalkWindow* window = owner->getTalkWindow())
                window->registerBtn();
            // A target with neither words nor choices is only reported; next is called with it all
            // the same.
            if (!TalkBase::hasWords(owner->getRecord(target)) &&
                !TalkBase::hasChoices(owner->getRecord(target)))
                engine::logError("TalkBase: talk[%s] route[%s] line[%s]: the answer \"%s\" leads "
                                 "to a route with no line; the talk ends here",
                                 owner->getTalkRouteId().c_str(), target.c_str(), getId().c_str(),
                                 getChoicesIdx() == 0   ? row.choice_a.c_str()
                                 : getChoicesIdx() == 1 ? row.choice_b.c_str()
                                                        : row.choice_c.c_str());
            next(*owner, target, false);
        });
    });
}
