/*
 * Builds a panel that covers the screen around a web page, laid out in units where the width is
 * 960. init puts the layout, header, close button and web view together; show requests the page
 * and slides the panel in. The load callbacks then either run the ordering script or put up the
 * failure panel, whose button requests the page again. pageRequested keeps later openings from
 * loading the page again, and pageLoaded, once set, makes later failures count for nothing. The
 * web view has a visible flag of its own, which is switched along with the wall's.
 */
#include "Brisvane/HouseWall.h"

#include "Element/Common/CsbUtil.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Scene/LogoScene.h"

#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/EaseExponentialOut.h>
#include <engine/LayoutLoader.h>
#include <engine/Log.h>
#include <engine/MoveTo.h>
#include <engine/Sequence.h>
#include <engine/Sprite.h>
#include <engine/Timeline.h>
#include <engine/WebView.h>
#include <moravi/BuildSettings.h>

namespace Brisvane {

namespace {

// The class name goes between the head, which ends right after the dot, and the tail, which starts
// with the closing quote: "girl" gives the selector '#js-service .girl'. Entries are prepended one
// at a time, so they end up in reverse order among themselves: A, B becomes B, A.
const char* const kScriptHead = "        var hotApps = $('#js-service .";
const char* const kScriptTail =
    "');        var services = $('#js-service');        for (var i = 0; i < hotApps.length; "
    "i++) {            services.prepend(hotApps[i]);        }        ";
const char* const kScriptHottest =
    "        var hotApps = $('#js-service .hottest');        var services = "
    "$('#js-service');        for (var i = 0; i < hotApps.length; i++) {            "
    "services.prepend(hotApps[i]);        }        ";

} // namespace

std::string HouseWall::_wallUrl;

HouseWall* HouseWall::create(engine::Node* parent, kCategory category) {
    HouseWall* wall = engine::createAutoreleased<HouseWall>();
    if (!wall)
        return nullptr;
    // The category may be set after init because nothing there depends on it; it is read when the
    // ordering script is built.
    wall->setCategory(category);
    wall->setName(kName);
    wall->setVisible(false);
    if (wall->webView)
        wall->webView->setVisible(false);
    // The wall is autoreleased, so with a null parent the caller has to add or retain it soon or
    // it is freed.
    if (parent)
        parent->addChild(wall);
    return wall;
}

bool HouseWall::init() {
    if (!engine::ui::Widget::init())
        return false;
    const engine::Size base = getBaseWinSize();

    engine::Node* inner = CsbUtil::load(kCsb);
    if (!inner) {
        // Without its layout the wall still takes the screen and shows the page.
        inner = engine::Node::create();
        inner->setContentSize(engine::Size(960, base.height));
    }
    const float layoutWidth = inner->getContentSize().width;
    // Scale from the layout file's own width to 960 units: a layout 640 wide gives 1.5. A width of
    // 0 falls back to 1 instead of dividing by it.
    const float s = layoutWidth > 0 ? 960.0f / layoutWidth : 1.0f;
    engine::log("base[%f] wall[%f]", base.width, layoutWidth);

    // The layout's width has to be read before this line, which overwrites it.
    inner->setContentSize(base);
    // The wall slides between (0, 0) and below the screen by its bottom-left corner.
    setAnchorPoint(engine::Vec2(0, 0));
    setTouchEnabled(true);
    // Keeps touches on the wall from also reaching the scene beneath it.
    setSwallowTouches(true);
    setContentSize(base);
    inner->setName("wallInner");
    addChild(inner);
    wallInner = inner;

    float headerHeight = 0;
    if (engine::Sprite* header = engine::Sprite::create(kHeaderImage)) {
        header->setAnchorPoint(engine::Vec2(0, 1));
        header->setPosition(0, base.height);
        header->setScale(s);
        inner->addChild(header);
        // This is the unscaled height, so it is multiplied by s where the web view is sized. With
        // a base height of 1704, a header of 100 and s at 1.5, the page gets 1704 - 150 = 1554.
        // Without a header picture it gets the full height.
        headerHeight = header->getContentSize().height;
    }

    if (engine::Node* mask = inner->getChildByName("mask"))
        mask->setContentSize(base);

    if (engine::Node* close = CsbUtil::load(kCloseCsb)) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(close->getChildByName("Button_1"))) {
            // Anchored at its top right corner, the button hangs inward from the position given
            // below, which lies near the screen's top right corner.
            button->setAnchorPoint(engine::Vec2(1, 1));
            button->addTouchEventListener(
                [this](engine::Ref* sender, TouchEventType type) { onCloseWall(sender, type); });
        }
        close->setPosition(base.width - 10 * s, base.height - 13 * s);
        close->setScale(s);
        inner->addChild(close);
    }

    failedPanel = inner->getChildByName("failed");
    if (failedPanel)
        failedPanel->setVisible(false);
    loadingIcon = inner->getChildByName("icon_loadhing");
    if (loadingIcon) {
        if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kLoadingCsb)) {
            loadingIcon->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    }

    webView = engine::ui::WebView::create();
    if (webView) {
        webView->setName("webView");
        webView->setAnchorPoint(engine::Vec2(0, 0));
        webView->setContentSize(engine::Size(base.width, base.height - s * headerHeight));
        addChild(webView);
        // Links with this scheme go to the callback set next and from there to the device browser,
        // instead of being loaded in the page.
        webView->setJavascriptInterfaceScheme(kScheme);
        webView->setOnJSCallback([](engine::ui::WebView*, const std::string& url) {
            NativeExt::CommonNativeBridge::launchBrowser(url);
        });
        webView->setOnDidFailLoading(
            [this](engine::ui::WebView*, const std::string&) { onLoadFailed(); });
        webView->setOnDidFinishLoading(
            [this](engine::ui::WebView*, const std::string&) { onLoadFinished(); });
    }

    if (failedPanel) {
        if (auto* button =
                dynamic_cast<engine::ui::Widget*>(failedPanel->getChildByName("btn_reload"))) {
            button->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
                if (type == TouchEventType::kEnded)
                    reload();
            });
        }
    }
    return true;
}

void HouseWall::onLoadFailed() {
    // Once the page has been shown, a failing picture or link keeps the page up.
    if (pageLoaded)
        return;
    if (webView)
        webView->setVisible(false);
    if (loadingIcon)
        loadingIcon->setVisible(false);
    if (failedPanel)
        failedPanel->setVisible(true);
}

void HouseWall::onLoadFinished() {
    pageLoaded = true;
    if (loadingIcon)
        loadingIcon->setVisible(false);
    if (webView)
        webView->evaluateJS(getScriptToOrderByCategory());
}

void HouseWall::reload() {
    if (webView) {
        // pageLoaded is still false if the page has never come up, so a second failure brings the
        // failure panel back through onLoadFailed.
        webView->loadURL(getWallUrl());
        webView->setVisible(true);
    }
    if (failedPanel)
        failedPanel->setVisible(false);
}

void HouseWall::show() {
    // The flag is set only when a web view exists to take the request. After a failed first load
    // it stays true, so reopening the wall does not retry; the reload button does.
    if (!pageRequested && webView) {
        webView->loadURL(getWallUrl());
        pageRequested = true;
    }
    setVisible(true);
    if (webView)
        webView->setVisible(true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setPosition(0, -win.height);
    // Also drops a closing slide that is still running. Its final step would otherwise hide the
    // wall just after it was opened again.
    stopAllActions();
    runAction(engine::EaseExponentialOut::create(
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0))));
}

void HouseWall::onCloseWall(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != TouchEventType::kEnded)
        return;
    // Ends an opening slide that is still running, so that two moves do not pull at the position
    // together.
    stopAllActions();
    const engine::Size base = getBaseWinSize();
    runAction(engine::Sequence::create(engine::EaseExponentialOut::create(engine::MoveTo::create(
                                           kSlideSeconds, engine::Vec2(0, -base.height))),
                                       engine::CallFunc::create([this] {
                                           // Hiding waits for the end of the slide; done earlier,
                                           // the wall would vanish before moving.
                                           setVisible(false);
                                           if (webView)
                                               webView->setVisible(false);
                                       })));
}

std::string HouseWall::getScriptToOrderByCategory() const {
    // The hottest block runs second and therefore ends up in front: with one girl entry g and one
    // hottest entry h, the page begins h, g.
    return std::string(kScriptHead) + classNameOf(category) + kScriptTail + kScriptHottest;
}

engine::Size HouseWall::getBaseWinSize() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Without a window width there is nothing to scale by, and the division below would be by
    // zero.
    if (win.width <= 0)
        return engine::Size(960, 0);
    // A window of 480 by 800 has a factor of 0.5 and becomes 960 by 1600.
    return engine::Size(960, win.height / (win.width / 960.0f));
}

const char* HouseWall::classNameOf(kCategory category) {
    switch (category) {
    case kGirl:
        return "girl";
    case kAction:
        return "action";
    case kHouchi:
        return "houchi";
    // Covers kOthers and also values outside the enum, so the script always gets a class name.
    default:
        return "others";
    }
}

void HouseWall::setWallUrl(const std::string& url) {
    _wallUrl = url;
}

std::string HouseWall::getWallUrl() {
    if (!_wallUrl.empty())
        return _wallUrl;
    const std::string built = moravi::settings::kWallUrl;
    if (!built.empty())
        return built;
    // Trailing slashes are stripped first, so a server text with none, one or several gives a
    // single slash before "wall". An empty server text leaves just "/wall/".
    std::string server = LogoScene::getMasterServer();
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server + "/wall/";
}

} // namespace Brisvane
