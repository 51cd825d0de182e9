// The cross-promotion wall over the headless director, its page served by a local server:
// it starts hidden, asks for the page at its first opening only, runs the reordering
// script once per finished load, hands store links to the browser, shows the "failed"
// panel for a page that never loaded (and recovers through its reload button), ignores
// failures after a load, slides up and down, and keeps taps from the scene under it.
#include "Brisvane/HouseWall.h"
#include "AssetPaths.h"
#include "Scene/LogoScene.h"

#include "HeadlessFixture.h"

#include <engine/FileUtils.h>
#include <engine/HtmlPage.h>
#include <engine/JniHelper.h>
#include <engine/WebView.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <moravi/BuildSettings.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using Brisvane::HouseWall;

namespace {

// Runs the wall against a real HTTP round trip: a listener thread answers on a loopback port while
// the test thread steps frames. Opening the wall sends its web view to the /wall/ handler, and the
// result is read back from isPageLoaded(), the visibility of nodes and the scripts the view
// evaluated. Links leave through a stubbed static Java method that appends to browsed. SetUp must
// bind the port before it can publish the wall's address, and TearDown must clear that address and
// the page factory because both are static and outlive a test.
const char* const kActivity = "jp/co/brisvane/quirma/AppActivity";

// The framework builds a new instance for each test, so the server, the port, the hit count and
// the recorded links start afresh.
class HouseWallTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
        engine::JniHelper::registerStaticMethod(
            kActivity, "onLaunchBrowser", "(Ljava/lang/String;)V",
            [this](const engine::JniHelper::Args& args) {
                // A call without arguments is recorded as an empty string, so it still counts in
                // browsed instead of reading past the end.
                browsed.push_back(args.empty() ? "" : std::get<std::string>(args[0]));
                return engine::Value();
            });
        server.Get("/wall/", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the wallUp check, so refused requests count too: a 503 followed by a
            // good reload gives 2.
            ++wallHits;
            if (!wallUp) {
                res.status = 503;
                res.set_content("down", "text/plain");
                return;
            }
            // one entry, a block link filling the top of the page
            res.set_content("<html><body style=\"margin:0\"><ul id=\"js-service\" "
                            "style=\"margin:0;padding:0\"><li class=\"girl\"><a "
                            "style=\"display:block;height:300px\" "
                            "href=\"market://details?id=a\">a</a></li></ul></body></html>",
                            "text/html");
        });
        port = server.bind_to_any_port("127.0.0.1");
        // bind_to_any_port() returns a negative number when it fails. This assertion then leaves
        // SetUp before the thread starts, which is why TearDown asks joinable() first.
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        // The server starts listening on its own thread, so wait for it, at most 1000 rounds of 2
        // ms or about 2 seconds.
        for (int i = 0; i < 1000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        HouseWall::setWallUrl(address("/wall/"));
    }
    void TearDown() override {
        HouseWall::setWallUrl("");
        // Drops whatever factory a test put in place, or the web views of the next test would get
        // it as well.
        engine::ui::WebView::setPageFactory(nullptr);
        // stop() makes listen_after_bind() return, so it has to precede the join, which would
        // otherwise wait forever. Destroying a thread that is still joinable would end the
        // process.
        server.stop();
        if (thread.joinable())
            thread.join();
        HeadlessFixture::TearDown();
    }

    std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    /// Steps frames until `done` holds (or about ten seconds passed).
    template <typename F> void waitFor(F done) {
        // Up to 2000 rounds with 5 ms of real sleep, which gives the server thread time to answer
        // between frames. Running out of rounds is not reported, so a test that depends on the
        // condition has to assert it again afterwards.
        for (int i = 0; i < 2000 && !done(); ++i) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    HouseWall* makeWall(HouseWall::kCategory category = HouseWall::kGirl) {
        // The scene holds the wall as a child from here on, so the returned pointer is borrowed
        // and must not be released by the test.
        HouseWall* wall = HouseWall::create(scene(), category);
        // EXPECT rather than ASSERT, because ASSERT returns nothing and cannot be used in a
        // function with a return value.
        EXPECT_NE(wall, nullptr);
        return wall;
    }
    // Searches just the direct children of "wallInner" and gives null when the layout or the child
    // is missing. A node nested deeper needs findNode(), as the close button does.
    static engine::Node* inner(HouseWall* wall, const char* name) {
        engine::Node* layout = wall->getChildByName("wallInner");
        return layout ? layout->getChildByName(name) : nullptr;
    }
    /// Where a finger presses a node (its centre, in design points).
    static engine::Vec2 centreOf(engine::Node* node) {
        // The point is measured from the corner of the content box, so the anchor plays no part: a
        // 200 x 80 node gives (100, 40), which is then carried through the positions and scales of
        // its parents.
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // This counter and the switch below are used by both the server thread and the test thread,
    // hence atomics.
    std::atomic<int> wallHits{0};
    std::atomic<bool> wallUp{true};
    std::vector<std::string> browsed;
};

TEST_F(HouseWallTest, StartsHiddenWithItsWebViewUnderTheHeader) {
    HouseWall* wall = makeWall();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(scene()->getChildByName("wallScene"), wall);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_EQ(wall->getCategory(), HouseWall::kGirl);

    engine::ui::WebView* view = wall->getWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), wall);
    EXPECT_EQ(view->getName(), "webView");
    EXPECT_FALSE(view->isVisible());
    // Links with this scheme are the ones handed to the browser stub.
    EXPECT_EQ(view->getJavascriptInterfaceScheme(), "market");
    // A 1080 x 1920 window, for example, has a base height of 1706.67, which leaves 1556.67 points
    // for the web view.
    const engine::Size base = HouseWall::getBaseWinSize();
    EXPECT_FLOAT_EQ(view->getContentSize().width, 960);
    // the header picture is 150 points high and the layout is 960 wide (scale 1)
    EXPECT_FLOAT_EQ(view->getContentSize().height, base.height - 150);
    EXPECT_FLOAT_EQ(view->getPosition().y, 0);

    ASSERT_NE(wall->getChildByName("wallInner"), nullptr);
    EXPECT_FLOAT_EQ(wall->getChildByName("wallInner")->getContentSize().height, base.height);
    ASSERT_NE(inner(wall, "failed"), nullptr);
    EXPECT_FALSE(inner(wall, "failed")->isVisible());
    // The spelling is the lookup key of the node. Changing it only here would make inner() return
    // null.
    ASSERT_NE(inner(wall, "icon_loadhing"), nullptr);
    EXPECT_TRUE(inner(wall, "icon_loadhing")->isVisible());
    EXPECT_FALSE(wall->isPageRequested());
    EXPECT_EQ(wallHits.load(), 0);
    EXPECT_TRUE(logs().contains("base[960.000000] wall[960.000000]"));
}

TEST_F(HouseWallTest, BaseSizeIsTheWindowBroughtToAWidthOf960) {
    // The height is h * 960 / w: 1920 * 960 / 1080 = 1706.67, the same for 720 x 1280 with its
    // equal proportions, and 2340 * 960 / 1080 = 2080.
    struct Case {
        float w, h, expectedHeight;
    } cases[] = {{1080, 1920, 1706.6667f}, {720, 1280, 1706.6667f}, {1080, 2340, 2080}};
    for (const Case& c : cases) {
        resizeWindow(c.w, c.h);
        const engine::Size base = HouseWall::getBaseWinSize();
        EXPECT_FLOAT_EQ(base.width, 960) << c.w << "x" << c.h;
        EXPECT_NEAR(base.height, c.expectedHeight, 0.01) << c.w << "x" << c.h;
    }
}

TEST_F(HouseWallTest, WallPageIsOnTheMasterServerUnlessAnAddressIsSet) {
    if (std::string(moravi::settings::kWallUrl).empty()) {
        HouseWall::setWallUrl("");
        // This address ends in a slash and the expected result has a single one before "wall", so
        // joining the two must not double it.
        LogoScene::setMasterServer("http://127.0.0.1:8080/");
        EXPECT_EQ(HouseWall::getWallUrl(), "http://127.0.0.1:8080/wall/");
        LogoScene::setMasterServer("");
    }
    // A set address is used whole, with no "wall/" appended.
    HouseWall::setWallUrl("http://127.0.0.1:9/other/");
    EXPECT_EQ(HouseWall::getWallUrl(), "http://127.0.0.1:9/other/");
}

TEST_F(HouseWallTest, OpenedTwiceLoadsThePageOnceAndReordersItOnce) {
    HouseWall* wall = makeWall();
    engine::ui::WebView* view = wall->getWebView();
    wall->show();
    EXPECT_TRUE(wall->isPageRequested());
    EXPECT_TRUE(wall->isVisible());
    EXPECT_TRUE(view->isVisible());
    waitFor([&] { return wall->isPageLoaded(); });
    ASSERT_TRUE(wall->isPageLoaded());
    EXPECT_FALSE(inner(wall, "icon_loadhing")->isVisible());
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(view->getEvaluatedScripts().size(), 1u);
    EXPECT_EQ(view->getEvaluatedScripts()[0], wall->getScriptToOrderByCategory());

    // Calls the close handler directly, without a sender, so the handler must not depend on one.
    wall->onCloseWall(nullptr, engine::ui::Widget::TouchEventType::kEnded);
    advance(1.0);
    EXPECT_FALSE(wall->isVisible());
    wall->show();
    advance(1.0);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(wallHits.load(), 1);
    EXPECT_EQ(view->getEvaluatedScripts().size(), 1u);
}

TEST_F(HouseWallTest, ReorderingScriptMovesTheCategoryThenTheHottestToTheFront) {
    // Each match is prepended in turn, so the last one ends up first: a, b becomes b, a. The
    // hottest loop runs second and therefore lands ahead of the category. The runs of spaces
    // belong to the exact comparison.
    const std::string tail =
        "');        var services = $('#js-service');        for (var i = 0; i < hotApps.length; "
        "i++) {            services.prepend(hotApps[i]);        }        "
        "        var hotApps = $('#js-service .hottest');        var services = "
        "$('#js-service');        for (var i = 0; i < hotApps.length; i++) {            "
        "services.prepend(hotApps[i]);        }        ";
    struct Case {
        HouseWall::kCategory category;
        const char* className;
    } cases[] = {{HouseWall::kGirl, "girl"},
                 {HouseWall::kAction, "action"},
                 {HouseWall::kHouchi, "houchi"},
                 {HouseWall::kOthers, "others"}};
    HouseWall* wall = makeWall();
    for (const Case& c : cases) {
        wall->setCategory(c.category);
        EXPECT_EQ(wall->getScriptToOrderByCategory(),
                  std::string("        var hotApps = $('#js-service .") + c.className + tail)
            << c.className;
    }
}

TEST_F(HouseWallTest, StoreLinksOfThePageOpenTheBrowser) {
    HouseWall* wall = makeWall();
    EXPECT_TRUE(wall->getWebView()->followLink("market://details?id=jp.co.brisvane.other"));
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0], "market://details?id=jp.co.brisvane.other");
}

TEST_F(HouseWallTest, TapOnAStoreLinkOfTheDrawnPageOpensTheBrowser) {
    // Installed before the wall is made, so that its web view can get a drawn page.
    engine::HtmlPage::install();
    HouseWall* wall = makeWall();
    engine::ui::WebView* view = wall->getWebView();
    wall->show();
    // Lets the slide finish, since the tap is converted from the place where the view then stands.
    advance(1.0);
    waitFor([&] { return wall->isPageLoaded(); });
    // The tap below aims at x 480, the middle of the 960 width, and 100 points under the top of
    // the view, inside the 300-high link.
    ASSERT_NE(view->getPage(), nullptr);
    // the link's block, just under the header
    tap(view->convertToWorldSpace(engine::Vec2(480, view->getContentSize().height - 100)));
    ASSERT_EQ(browsed.size(), 1u);
    EXPECT_EQ(browsed[0], "market://details?id=a");
}

TEST_F(HouseWallTest, PageThatNeverLoadedShowsTheFailedPanelAndReloadBringsItBack) {
    wallUp = false;
    HouseWall* wall = makeWall();
    engine::ui::WebView* view = wall->getWebView();
    wall->show();
    advance(1.0);
    waitFor([&] { return inner(wall, "failed")->isVisible(); });
    ASSERT_TRUE(inner(wall, "failed")->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(inner(wall, "icon_loadhing")->isVisible());
    EXPECT_FALSE(wall->isPageLoaded());
    EXPECT_TRUE(view->getEvaluatedScripts().empty());

    wallUp = true;
    engine::Node* reload = inner(wall, "failed")->getChildByName("btn_reload");
    ASSERT_NE(reload, nullptr);
    tap(centreOf(reload));
    EXPECT_FALSE(inner(wall, "failed")->isVisible());
    EXPECT_TRUE(view->isVisible());
    waitFor([&] { return wall->isPageLoaded(); });
    EXPECT_TRUE(wall->isPageLoaded());
    // One request was refused with 503 and one was served after the reload.
    EXPECT_EQ(wallHits.load(), 2);
    EXPECT_EQ(view->getEvaluatedScripts().size(), 1u);
    // the reload leaves the loading indicator hidden
    EXPECT_FALSE(inner(wall, "icon_loadhing")->isVisible());
}

TEST_F(HouseWallTest, FailureAfterALoadChangesNothing) {
    HouseWall* wall = makeWall();
    engine::ui::WebView* view = wall->getWebView();
    wall->show();
    waitFor([&] { return wall->isPageLoaded(); });
    ASSERT_TRUE(wall->isPageLoaded());
    // the page follows a link that fails
    wallUp = false;
    view->loadURL(address("/wall/"));
    // Waits for the end of loading, because isPageLoaded() is already true from the first load and
    // would return at once.
    waitFor([&] { return !view->isLoading(); });
    step(2);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(inner(wall, "failed")->isVisible());
    EXPECT_EQ(view->getEvaluatedScripts().size(), 1u);
}

TEST_F(HouseWallTest, SlidesUpAndDownAndAnOpeningCancelsTheSlideDown) {
    HouseWall* wall = makeWall();
    const float winHeight = director()->getWinSize().height;
    wall->show();
    EXPECT_FLOAT_EQ(wall->getPosition().y, -winHeight);
    advance(0.8);
    EXPECT_FLOAT_EQ(wall->getPosition().y, 0);

    // The button lies deeper in the layout, so it is searched for by path instead of through
    // inner().
    engine::Node* close = wall->getChildByName("wallInner")->findNode("//Button_1");
    ASSERT_NE(close, nullptr);
    tap(centreOf(close));
    // Short enough to catch the wall partway down: below 0 but not yet hidden.
    advance(0.3);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_LT(wall->getPosition().y, 0);
    // opened again while sliding down: it slides up and stays
    wall->show();
    // Longer than what was left of the slide down, so a hide still pending from it would show up
    // here.
    advance(1.0);
    EXPECT_TRUE(wall->isVisible());
    EXPECT_FLOAT_EQ(wall->getPosition().y, 0);

    tap(centreOf(close));
    advance(1.0);
    EXPECT_FALSE(wall->isVisible());
    EXPECT_FALSE(wall->getWebView()->isVisible());
    EXPECT_FLOAT_EQ(wall->getPosition().y, -HouseWall::getBaseWinSize().height);
}

TEST_F(HouseWallTest, TapsOnTheWallNeverReachTheSceneUnderIt) {
    auto* under = engine::ui::Widget::create();
    under->setAnchorPoint(engine::Vec2(0, 0));
    under->setContentSize(director()->getWinSize());
    under->setTouchEnabled(true);
    int touched = 0;
    // Counts each touch event rather than each tap, so the last check asks for more than 0 and not
    // for an exact number.
    under->addTouchEventListener(
        [&](engine::Ref*, engine::ui::Widget::TouchEventType) { ++touched; });
    // Added before the wall, which puts it underneath.
    scene()->addChild(under);
    HouseWall* wall = makeWall();
    wall->show();
    advance(1.0);
    const float h = HouseWall::getBaseWinSize().height;
    // One point on the 150-high header, one in the middle of the page and one near the bottom left
    // corner.
    for (engine::Vec2 p : {engine::Vec2(300, h - 60), engine::Vec2(480, 700), engine::Vec2(20, 20)})
        tap(p);
    EXPECT_EQ(touched, 0);
    // once it is closed the scene takes taps again
    wall->onCloseWall(nullptr, engine::ui::Widget::TouchEventType::kEnded);
    advance(1.0);
    tap(engine::Vec2(480, 700));
    EXPECT_GT(touched, 0);
}

} // namespace
