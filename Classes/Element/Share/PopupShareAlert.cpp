/*
 * Shows a share prompt made of two layers: a layout node in the scene and a text field drawn by
 * the native side. init takes the node out of the popup; the caller adds it to a parent, and show
 * then fills it, wires the buttons and starts the entry animation. A tap goes through pushSend or
 * pushCancel to hide, then to closeField for the native field. selfHeld is shared by show, the
 * node's exit callback and hide, so that the reference show takes is dropped once, by whichever
 * end comes first.
 */
#include "Element/Share/PopupShareAlert.h"

#include "Data/WordData.h"
#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"
#include "NativeExt/CommonNativeBridge.h"
#include "NativeExt/ShareNativeBridge.h"

#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/Director.h>
#include <engine/ImageView.h>
#include <engine/Scheduler.h>
#include <engine/Sequence.h>
#include <engine/TextureCache.h>
#include <engine/Widget.h>

#include <boost/format.hpp>

namespace {
using NativeExt::CommonNativeBridge;

// Share message words: the three pieces of the Twitter text.
constexpr int kTwitterWords[] = {11, 12, 14};
const char* const kTapSound = "se_tap.mp3";
constexpr int kShowActionTag = 0x5A1E;

// Only the width counts: 960 gives 1.0, and a window 1280 wide gives about 1.33.
float windowScale() {
    return engine::Director::getInstance()->getWinSize().width / 960.0f;
}

// A null panel and a node that is not a widget both give nullptr, so callers test a single
// pointer.
engine::ui::Widget* widgetIn(engine::Node* panel, const char* name) {
    return panel ? dynamic_cast<engine::ui::Widget*>(panel->findNode(std::string("//") + name))
                 : nullptr;
}
} // namespace

PopupShareAlert* PopupShareAlert::create(const std::string& file) {
    return engine::createAutoreleased<PopupShareAlert>(file);
}

bool PopupShareAlert::init(const std::string& file) {
    if (!Popup::init(file))
        return false;
    if (csb) {
        // Only the layout node enters the scene (under the share popup's parent).
        csb->retain();
        csb->removeFromParent();
    }
    return true;
}

PopupShareAlert::~PopupShareAlert() {
    if (!csb)
        return;
    // The delayed action, the exit callback and the button listeners all capture this, and the
    // node may live on if something else holds it, so they are cut first. The exit callback must
    // go before removeFromParent, which would otherwise call into an alert being destroyed.
    csb->stopAllActions();
    csb->setOnExitCallback(nullptr);
    engine::Node* panel = csb->getChildByName("alert_panel");
    for (const char* name : {"alert_button_send", "alert_button_cancel"})
        if (auto* button = widgetIn(panel, name))
            button->addClickEventListener(nullptr);
    csb->removeFromParent();
    csb->release();
}

// For Twitter the three words are joined by spaces: "a", "b" and "c" give "a b c". Other types
// start with an empty message.
std::string PopupShareAlert::initialMessage(kShareType type) {
    if (type != kTwitter)
        return std::string();
    WordData* words = WordData::getInstance();
    return (boost::format("%s %s %s") % words->getWord(kTwitterWords[0]) %
            words->getWord(kTwitterWords[1]) % words->getWord(kTwitterWords[2]))
        .str();
}

void PopupShareAlert::showWithFilename(const std::string& path, kShareType type) {
    filePath = path;
    shareType = type;
    show(nullptr);
}

void PopupShareAlert::show(engine::Node*) {
    if (!csb)
        return;
    // A second show while the alert is open skips this block, so there is still one reference to
    // drop.
    if (!selfHeld) {
        retain(); // the node's handlers refer to the alert until it has closed
        selfHeld = true;
        // A screen that goes while the alert is open takes its node away: nothing can
        // close the alert any more, so it lets itself go with the frame's pool.
        csb->setOnExitCallback([this] {
            if (!selfHeld)
                return;
            // Cleared before letting go, so that a hide animation ending later finds nothing left
            // to release.
            selfHeld = false;
            autorelease();
        });
    }
    // hide leaves this set, and an alert shown again could not be closed without the reset.
    hiding = false;
    engine::Node* panel = csb->getChildByName("alert_panel");
    csb->setScale(windowScale());
    csb->setVisible(false);
    if (panel) {
        CsbUtil::setText(panel->findNode("//alert_title"),
                         shareType == kTwitter ? "Twitter" : "Facebook");
        if (engine::Node* text = panel->getChildByName("alert_text"))
            text->setVisible(false);
    }
    CommonNativeBridge::initTextField(20, 80, 200, 150, kPlaceholder);
    CommonNativeBridge::setTextFieldString(initialMessage(shareType));

    if (auto* shot = dynamic_cast<engine::ui::ImageView*>(widgetIn(panel, "alert_screenshot"))) {
        // Textures are cached by path. A new screenshot saved under the same name would show the
        // old picture if the entry stayed.
        engine::TextureCache::getInstance()->removeTextureForKey(filePath);
        shot->loadTexture(filePath);
    }
    if (auto* send = widgetIn(panel, "alert_button_send")) {
        // pushSend and pushCancel switch off their own button, so each show has to switch both on
        // again.
        send->setTouchEnabled(true);
        send->addClickEventListener([this](engine::Ref*) { pushSend(); });
    }
    if (auto* cancel = widgetIn(panel, "alert_button_cancel")) {
        cancel->setTouchEnabled(true);
        cancel->addClickEventListener([this](engine::Ref*) { pushCancel(); });
    }

    // The node stays invisible until this action runs, and the native field is made visible only
    // after "alert_show" has played. If the layout's own tag is 0x5A1E, the action takes 0x5A1F
    // instead.
    auto* delayed = engine::Sequence::create(
        {engine::DelayTime::create(0.01f), engine::CallFunc::create([this] {
             csb->setVisible(true);
             csb->setScale(windowScale());
             CsbUtil::playThen(csb, getCsbFile(), "alert_show",
                               [] { CommonNativeBridge::setTextFieldVisible(true); });
         })});
    // Not the tag the layout's timeline is found by.
    delayed->setTag(csb->getTag() == kShowActionTag ? kShowActionTag + 1 : kShowActionTag);
    csb->runAction(delayed);
}

void PopupShareAlert::closeField() {
    CommonNativeBridge::deleteKeyboard();
    CommonNativeBridge::setTextFieldVisible(false);
    soundManager->playSE(kTapSound);
}

// The text is read before closeField shuts the keyboard and hides the field.
void PopupShareAlert::pushSend() {
    const std::string text = CommonNativeBridge::getTextFieldString();
    if (shareType == kTwitter)
        NativeExt::ShareNativeBridge::shareTwitterRun(text, filePath);
    else
        NativeExt::ShareNativeBridge::shareFacebookRun(text, filePath);
    hide(nullptr);
    // The release that hide leads to is queued on the main loop, so the alert and its node can
    // still be used here.
    if (auto* send = widgetIn(csb->getChildByName("alert_panel"), "alert_button_send"))
        send->setTouchEnabled(false);
    closeField();
}

void PopupShareAlert::pushCancel() {
    hide(nullptr);
    if (auto* cancel = widgetIn(csb->getChildByName("alert_panel"), "alert_button_cancel"))
        cancel->setTouchEnabled(false);
    closeField();
}

// hiding stays set after the animation has ended, until the next show, so a repeated call neither
// restarts the animation nor queues a second release.
void PopupShareAlert::hide(std::function<void()>) {
    if (!csb || hiding)
        return;
    hiding = true;
    CsbUtil::playThen(csb, getCsbFile(), "alert_hide", [this] {
        csb->setVisible(false);
        if (!selfHeld)
            return;
        // The exit callback tests the same flag: if the node leaves the scene before the queued
        // release runs, the reference is not dropped twice.
        selfHeld = false;
        // Let go on the next turn of the main loop, outside the timeline that calls here.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [this] { release(); });
    });
}
