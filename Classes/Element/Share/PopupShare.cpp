/*
 * Runs the share popup from screenshot to fever request. show hides the layout and captures the
 * screen; onCaptured puts the picture in, plays "popup_in" and then connects the buttons. A share
 * button first registers a result handler for the first open offer and then opens the alert under
 * the parent given to show. The result comes back through the bridge to the main thread, where the
 * popup hides and the offer's flag in gameData is turned into feverRequest.
 */
#include "Element/Share/PopupShare.h"

#include "Data/GameData.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Share/PopupShareAlert.h"
#include "Manager/SoundManager.h"
#include "NativeExt/ShareNativeBridge.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Scheduler.h>
#include <engine/ScreenCapture.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>
#include <engine/Widget.h>

namespace {
// Child names of the layout, also compared in registerButtons. The last one has no comparison of
// its own: a name added here without a branch there would act as cancel.
const char* const kButtons[] = {"btn_facebook", "btn_twitter", "btn_save", "btn_cancell"};
const char* const kTapSound = "se_tap.mp3";

// Passes null through, so that lookups can be chained without checking each step.
engine::Node* childOf(engine::Node* node, const char* name) {
    return node ? node->getChildByName(name) : nullptr;
}
} // namespace

PopupShare* PopupShare::create() {
    return engine::createAutoreleased<PopupShare>();
}

bool PopupShare::init() {
    if (!Popup::init(kCsb))
        return false;
    // The shared cell holds a plain pointer and adds no reference to the popup, so it cannot keep
    // the popup alive; it expires with it.
    self = std::make_shared<PopupShare*>(this);
    if (!csb)
        return true;
    // The owner places the layout node in its own tree; the popup only keeps it.
    csb->retain();
    // Must follow the retain: removal drops the parent's reference, which could be the last one.
    csb->removeFromParent();
    // Measured while the layout's own picture is still in place; onCaptured scales each screenshot
    // to this width.
    if (engine::Node* capture = childOf(childOf(csb, "popup_base"), "capture_sample_1"))
        captureWidth = capture->getContentSize().width;
    return true;
}

PopupShare::~PopupShare() {
    if (!csb)
        return;
    // The node may stay in the owner's tree: nothing of it may call back into this popup.
    csb->stopAllActions();
    for (const char* name : kButtons)
        if (auto* button = dynamic_cast<engine::ui::Widget*>(csb->getChildByName(name)))
            button->addTouchEventListener(nullptr);
    csb->removeFromParent();
    csb->release();
}

void PopupShare::show(engine::Node* parentNode) {
    parent = parentNode;
    if (!csb)
        return;
    // Not in the picture.
    csb->setVisible(false);
    soundManager->playSE("common_camera.mp3");
    // The capture answers later; this reference travels in its callback, so the popup lives until
    // then even if the owner lets go.
    engine::RefPtr<PopupShare> keep(this);
    engine::captureScreen(
        [keep](bool succeeded, const std::string& path) { keep->onCaptured(succeeded, path); },
        kScreenshotFile);
}

// A failed capture ends here, with the layout still hidden by show.
void PopupShare::onCaptured(bool succeeded, const std::string& path) {
    if (!succeeded) {
        engine::log("スクリーンショットの取得に失敗。");
        return;
    }
    engine::Node* base = childOf(csb, "popup_base");
    if (auto* capture = dynamic_cast<engine::Sprite*>(childOf(base, "capture_sample_1"))) {
        // Every shot reuses the file name: the cached picture is the previous one.
        engine::TextureCache::getInstance()->removeTextureForKey(path);
        capture->setTexture(path);
        const float width = capture->getContentSize().width;
        // With a captureWidth of 480, a shot 1920 wide gets scale 0.25. The check keeps an empty
        // texture from dividing by zero.
        if (width > 0)
            capture->setScale(captureWidth / width);
        capture->setVisible(true);
    }
    if (engine::Node* balloon = childOf(base, "baloon_popup_share")) {
        // Any open offer is enough for the balloon, but it stays hidden until the tutorial is
        // finished.
        const bool offer = canStartDailyFever() || gameData->canNewTalkFever ||
                           gameData->canNewListenerFever || gameData->canEvolutionFever;
        balloon->setVisible(offer && gameData->isTutorialFinish());
    }
    csb->setVisible(true);
    // The listeners are set again after each opening, since they carry the path of that shot. The
    // plain this is covered by the destructor, which stops the layout's actions.
    CsbUtil::playThen(csb, kCsb, "popup_in", [this, path] { registerButtons(path); });
}

void PopupShare::registerButtons(const std::string& path) {
    using Type = engine::ui::Widget::TouchEventType;
    for (const char* name : kButtons) {
        auto* button = dynamic_cast<engine::ui::Widget*>(csb->getChildByName(name));
        if (!button)
            continue;
        const std::string which = name;
        // The name and the path are copied into the listener because it outlives this call.
        button->addTouchEventListener([this, button, which, path](engine::Ref*, Type type) {
            // A press ends in either kCanceled or kEnded, and both restore the look, so each
            // 10-point shift is undone once.
            if (type == Type::kBegan) {
                respondToAction(button, true);
            } else if (type == Type::kCanceled) {
                respondToAction(button, false);
            } else if (type == Type::kEnded) {
                // The look is restored before the action, which may start hiding the popup.
                respondToAction(button, false);
                soundManager->playSE(kTapSound);
                if (which == "btn_facebook")
                    shareFB(path);
                else if (which == "btn_twitter")
                    shareTwitter(path);
                else if (which == "btn_save")
                    saveScreenshot(path);
                else
                    cancelShare();
            }
        });
    }
}

// Works from the current values and remembers no original, so presses and releases must alternate.
// Opacity 200 goes to 100 and back to 200, but a release without a press would turn 200 into 400,
// which wraps to 144.
void PopupShare::respondToAction(engine::ui::Widget* button, bool pressed) {
    if (!button)
        return;
    engine::Vec2 p = button->getPosition();
    const unsigned opacity = button->getOpacity();
    if (pressed) {
        button->setPosition(p.x, p.y - 10);
        button->setOpacity(static_cast<uint8_t>(opacity >> 1));
    } else {
        // Doubled within 8 bits: 127 comes back as 254.
        button->setPosition(p.x, p.y + 10);
        button->setOpacity(static_cast<uint8_t>((opacity << 1) & 0xFE));
    }
}

// keep holds the popup for the length of this call; alive does the same while closeCallback runs,
// since the owner may drop its reference there. The layout is already invisible when the owner is
// told.
void PopupShare::hide(std::function<void()>) {
    if (!csb)
        return;
    engine::RefPtr<PopupShare> keep(this);
    auto done = [this] {
        engine::RefPtr<PopupShare> alive(this);
        csb->setVisible(false);
        if (closeCallback)
            closeCallback();
    };
    CsbUtil::playThen(csb, kCsb, "popup_out", done);
}

bool PopupShare::canStartDailyFever() {
    return gameData->getDailyShareFlg() && isInMain;
}

void PopupShare::shareTwitter(const std::string& path) {
    startShare(kService::kTwitter, path);
}

void PopupShare::shareFB(const std::string& path) {
    startShare(kService::kFacebook, path);
}

// The evolution offer is the one entry without a tutorial condition. Each row pairs the handlers
// of both services, and the service picks one of them.
void PopupShare::startShare(kService service, const std::string& path) {
    const bool twitter = service == kService::kTwitter;
    const bool tutorialDone = gameData->isTutorialFinish();
    // The fever offers in their order of priority: the first open one is granted.
    const struct {
        bool open;
        ShareHandler onTwitter, onFacebook;
    } offers[] = {
        {gameData->canEvolutionFever, &PopupShare::callbackTwitterEvolutionShare,
         &PopupShare::callbackFBEvolutionShare},
        {gameData->canNewTalkFever && tutorialDone, &PopupShare::callbackTwitterNewTalkShare,
         &PopupShare::callbackFBNewTalkShare},
        {gameData->canNewListenerFever && tutorialDone,
         &PopupShare::callbackTwitterNewListenerShare, &PopupShare::callbackFBNewListenerShare},
        {canStartDailyFever() && tutorialDone, &PopupShare::callbackTwitterDailyShare,
         &PopupShare::callbackFBDailyShare},
    };
    for (const auto& offer : offers) {
        if (offer.open) {
            // Registered before the alert appears, so the handler is in place when the share
            // finishes. The break leaves the lower offers open for later shares.
            registerShareHandler(twitter ? offer.onTwitter : offer.onFacebook);
            break;
        }
    }

    PopupShareAlert* alert = PopupShareAlert::create(kAlertCsb);
    // Without a parent from show there is nowhere to put the alert.
    if (!alert || !alert->getCsb() || !parent)
        return;
    engine::Node* node = alert->getCsb();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    node->setPosition(win.width / 2, win.height / 2);
    // The alert is scaled by window width: 960 gives 1, 1920 gives 2.
    node->setScale(win.width / 960.0f);
    parent->addChild(node, kAlertZOrder);
    alert->showWithFilename(path, twitter ? PopupShareAlert::kTwitter : PopupShareAlert::kFacebook);
}

void PopupShare::registerShareHandler(ShareHandler handler) {
    std::weak_ptr<PopupShare*> weak = self;
    // The result may come on the activity's thread: the popup is touched on the main
    // thread only, and only while it lives.
    NativeExt::ShareNativeBridge::setCallFunc([weak, handler](int code) {
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [weak, handler, code] {
                // Locked here and not when the result arrives, because the popup may be destroyed
                // while the function waits for the main thread.
                if (auto popup = weak.lock())
                    ((*popup)->*handler)(code);
            });
    });
}

void PopupShare::saveScreenshot(const std::string& path) {
    NativeExt::ShareNativeBridge::saveImageToPhotos(path);
    soundManager->playSE(kTapSound);
}

// Touches no offer flag, so an open offer is still there at the next opening.
void PopupShare::cancelShare() {
    hide(nullptr);
    soundManager->playSE(kTapSound);
}

// Testing and clearing the flag lets a repeated result grant nothing more. feverRequest is set,
// not counted, so two grants before it is read make one request.
void PopupShare::grantEvolution() {
    if (!gameData->canEvolutionFever)
        return;
    gameData->canEvolutionFever = false;
    gameData->feverRequest = 1;
}

void PopupShare::grantNewTalk() {
    if (!gameData->canNewTalkFever)
        return;
    gameData->canNewTalkFever = false;
    gameData->feverRequest = 1;
}

void PopupShare::grantNewListener() {
    if (!gameData->canNewListenerFever)
        return;
    gameData->canNewListenerFever = false;
    gameData->feverRequest = 1;
}

// Tests the flag alone; whether the room opened the popup was settled when startShare chose the
// handler.
void PopupShare::grantDaily() {
    if (!gameData->getDailyShareFlg())
        return;
    gameData->setDailyShareFlg(false);
    gameData->feverRequest = 1;
}

// The grant does not wait for the hide animation, so feverRequest is set by the time the
// animation's end calls closeCallback.
void PopupShare::startEvolutionFever(int) {
    hide(nullptr);
    grantEvolution();
}

void PopupShare::startNewTalkFever(int) {
    hide(nullptr);
    grantNewTalk();
}

void PopupShare::startNewListenerFever(int) {
    hide(nullptr);
    grantNewListener();
}

void PopupShare::startDailyFever(int) {
    hide(nullptr);
    grantDaily();
}

// Both services lead to the same grant; the separate methods are what the offers table in
// startShare points to.
void PopupShare::callbackTwitterEvolutionShare(int code) {
    startEvolutionFever(code);
}
void PopupShare::callbackFBEvolutionShare(int code) {
    startEvolutionFever(code);
}
void PopupShare::callbackTwitterNewTalkShare(int code) {
    startNewTalkFever(code);
}
void PopupShare::callbackFBNewTalkShare(int code) {
    startNewTalkFever(code);
}
void PopupShare::callbackTwitterNewListenerShare(int code) {
    startNewListenerFever(code);
}
void PopupShare::callbackFBNewListenerShare(int code) {
    startNewListenerFever(code);
}
void PopupShare::callbackTwitterDailyShare(int code) {
    startDailyFever(code);
}
void PopupShare::callbackFBDailyShare(int code) {
    startDailyFever(code);
}
