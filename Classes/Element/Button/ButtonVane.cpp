/*
 * Turns the touch events of one layout button into a pressed look, a tap sound and calls to the
 * owner's handlers. setBaseProc must succeed first: it hooks the widget's listener and records its
 * resting look, which action and unlock later put back. From then on each touch enters through
 * pushBtn, which changes the look, checks the shared gate, runs the handler for the phase and
 * hands over to releaseBtn. The gate, _ended, is static, so a tap on one button holds back the
 * ended and canceled handlers of the others until openGate runs.
 */
#include "Element/Button/ButtonVane.h"

#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"

#include <engine/Action.h>
#include <engine/Button.h>
#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/LayoutLoader.h>
#include <engine/Sequence.h>
#include <engine/Timeline.h>

bool ButtonVane::_ended = false;
int ButtonVane::_pushID = 0;

namespace {
constexpr float kPressedDrop = 10.0f;
}

ButtonVane* ButtonVane::create() {
    return engine::createAutoreleased<ButtonVane>();
}

// Empties the shared cell, so a listener that still holds a link to it finds null instead of a
// destroyed controller.
ButtonVane::~ButtonVane() {
    if (self)
        *self = nullptr;
}

void ButtonVane::openGate() {
    _ended = false;
    _pushID = 0;
}

void ButtonVane::initBtn() {
    openGate();
}

// Looks the widget up before touching any field, so a failed call leaves an earlier binding as it
// was.
bool ButtonVane::setBaseProc(engine::Node* rootNode, const std::string& name,
                             const std::string& file, const std::string& push,
                             const std::string& release, bool simple, bool) {
    if (!rootNode)
        return false;
    auto* button = dynamic_cast<engine::ui::Button*>(rootNode->findNode(name));
    if (!button)
        return false;
    if (!self)
        self = std::make_shared<ButtonVane*>(this);
    // The listener captures the weak link and not this, because the widget belongs to the layout
    // and may live longer than the controller.
    std::weak_ptr<ButtonVane*> link = self;
    button->addTouchEventListener([link](engine::Ref* sender, TouchType type) {
        if (auto alive = link.lock(); alive && *alive)
            (*alive)->pushBtn(sender, type);
    });
    // The resting look is read at this moment, so bind while the button is neither pressed nor
    // locked; otherwise the altered values become the ones restored later.
    baseOpacity = button->getOpacity();
    baseColor = button->getColor();
    baseY = button->getPositionY();
    root = rootNode;
    buttonName = name;
    actionFile = file;
    pushAction = push;
    releaseAction = release;
    simplePress = simple;
    return true;
}

void ButtonVane::setPushSE(const std::string& soundName) {
    pushSE = soundName;
    if (!soundManager)
        soundManager = SoundManager::getInstance();
    // Loaded ahead, so the first tap need not wait for the file.
    if (soundManager)
        soundManager->preloadEffect(soundName);
}

void ButtonVane::attachCallafunc(TouchType phase, Handler handler) {
    switch (phase) {
    case TouchType::kBegan:
        began = std::move(handler);
        break;
    case TouchType::kMoved:
        moved = std::move(handler);
        break;
    case TouchType::kEnded:
        ended = std::move(handler);
        break;
    case TouchType::kCanceled:
        canceled = std::move(handler);
        break;
    }
}

// Replaces all four handlers at once; a null one leaves its phase without a call, while the look
// and the gate still work.
void ButtonVane::setCallFunc(Handler b, Handler m, Handler e, Handler c) {
    began = std::move(b);
    moved = std::move(m);
    ended = std::move(e);
    canceled = std::move(c);
}

engine::ui::Button* ButtonVane::getButton() const {
    if (!root)
        return nullptr;
    return dynamic_cast<engine::ui::Button*>(root->findNode(buttonName));
}

void ButtonVane::lock(bool dim) {
    engine::ui::Button* button = getButton();
    if (!button)
        return;
    // The shift halves each channel of the recorded colour, not the current one, so locking twice
    // gives the same result: 255 becomes 127 both times.
    button->setColor(engine::Color3B(baseColor.r >> 1, baseColor.g >> 1, baseColor.b >> 1));
    button->setEnabled(false);
    if (dim) {
        button->setBright(false);
        button->setTouchEnabled(false);
    }
}

void ButtonVane::unlock() {
    engine::ui::Button* button = getButton();
    if (!button)
        return;
    button->setColor(baseColor);
    button->setEnabled(true);
    button->setBright(true);
    button->setTouchEnabled(true);
}

void ButtonVane::action(kPushType type) {
    engine::ui::Button* button = getButton();
    if (!button)
        return;
    if (simplePress) {
        if (type == kPressed) {
            // Computed from the resting values, so repeated presses do not add up: an opacity of
            // 255 gives 127, and a baseY of 300 gives 290.
            button->setOpacity(static_cast<uint8_t>(baseOpacity / 2));
            button->setPositionY(baseY - kPressedDrop);
        } else {
            button->setOpacity(baseOpacity);
            button->setPositionY(baseY);
        }
        return;
    }
    const std::string& name = type == kPressed ? pushAction : releaseAction;
    if (actionFile.empty() || name.empty())
        return;
    // One timeline per button, started on the first press and played again afterwards (a
    // timeline never ends on its own, so a new one per press would pile up).
    CsbUtil::play(button, actionFile, name, false);
}

void ButtonVane::pushBtn(engine::Ref* sender, TouchType type) {
    switch (type) {
    case TouchType::kBegan:
        action(kPressed);
        if (began)
            began(sender, type);
        break;
    case TouchType::kMoved:
        if (moved)
            moved(sender, type);
        break;
    case TouchType::kEnded: {
        // The look is restored before the gate is checked, so a button whose tap is refused does
        // not stay pressed.
        action(kReleased);
        if (_ended)
            return;
        // Closed before the handler runs, so a tap arriving while the handler works is already
        // refused.
        _ended = true;
        if (!pushSE.empty() && soundManager)
            soundManager->playSE(pushSE);
        // The handler may close the screen that owns this controller and its layout: keep
        // both alive until the release timer is set (on a detached root it never runs).
        engine::RefPtr<ButtonVane> keepVane(this);
        engine::RefPtr<engine::Node> keepRoot(root);
        if (ended)
            ended(sender, type);
        releaseBtn();
        break;
    }
    case TouchType::kCanceled: {
        action(kReleased);
        if (_ended)
            return;
        engine::RefPtr<ButtonVane> keepVane(this);
        engine::RefPtr<engine::Node> keepRoot(root);
        if (canceled)
            canceled(sender, type);
        releaseBtn();
        break;
    }
    }
}

// With no interval or no root there is nothing to wait for or to run the timer on, so the gate
// opens at once.
void ButtonVane::releaseBtn() {
    if (releaseInterval <= 0 || !root) {
        openGate();
        return;
    }
    root->runAction(engine::Sequence::create({engine::DelayTime::create(releaseInterval),
                                              engine::CallFunc::create([] { openGate(); })}));
}
