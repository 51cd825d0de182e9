// Web view stand-in: pages fetched from a local server report finished or failed loads,
// only the latest load counts, and links with the script interface scheme reach the
// script callback.
#include <engine/HttpClient.h>
#include <engine/WebPage.h>
#include <engine/WebView.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "UiTestFixture.h"

using engine::ui::WebView;

namespace {

// Drives a WebView from two sides. The first fixture runs an HTTP server on its own thread, and
// its tests pump frames until the view's callbacks have filled a list of reports. The second
// fixture needs no server: it plugs in a fake page through a static factory, loads HTML strings,
// and checks layout, scrolling, taps and touch swallowing against what the fake page recorded.
// Both undo their setup in TearDown, since a running thread or a static hook would otherwise
// outlive the test.
class UiWebViewTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        _server.Get("/wall/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><ul id=\"js-service\"></ul></html>", "text/html");
        });
        // The delay leaves time for a later load, a stop or the view's removal to come before this
        // answer.
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("slow page", "text/html");
        });
        // Binding before the thread starts makes the port known here, so url() is valid as soon as
        // SetUp ends.
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits up to two seconds (1000 x 2 ms) for the server thread to begin accepting, so that
        // a first load does not race its start.
        for (int i = 0; i < 1000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        view = WebView::create();
        scene()->addChild(view);
        view->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { reports.push_back("finished " + url); });
        view->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { reports.push_back("failed " + url); });
    }
    void TearDown() override {
        // stop() ends the accept loop, without which join() would block for good. The joinable
        // check covers a SetUp that ended at the port assertion before the thread existed:
        // TearDown still runs then, and joining an empty thread throws.
        _server.stop();
        if (_thread.joinable())
            _thread.join();
        UiFixture::TearDown();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    /// Runs frames until `count` reports came (or about ten seconds passed).
    void waitForReports(size_t count) {
        // The count is the total in the list, not the number of new reports, so a test that does
        // not clear the list asks for a running total. Frames are run between the sleeps so that
        // the view can deliver its callbacks on this thread.
        for (int i = 0; i < 2000 && reports.size() < count; ++i) {
            frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Not owned: the scene holds the view, so the pointer dangles once the view is removed from
    // it.
    WebView* view = nullptr;
    std::vector<std::string> reports;

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

TEST_F(UiWebViewTest, LoadReportsFinishedOrFailed) {
    struct Case {
        const char* name;
        std::string path;
        bool finished;
    };
    const Case cases[] = {
        {"page served", "/wall/", true},
        {"page missing (404)", "/nowhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same view and list, so the previous report has to go before waiting
        // for one again.
        reports.clear();
        view->loadURL(url(c.path));
        // Loading is already flagged when loadURL returns, before a frame has run.
        EXPECT_TRUE(view->isLoading());
        waitForReports(1);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], (c.finished ? "finished " : "failed ") + url(c.path));
        EXPECT_FALSE(view->isLoading());
        if (c.finished) {
            EXPECT_EQ(view->getLoadedPage(), "<html><ul id=\"js-service\"></ul></html>");
        }
    }
}

TEST_F(UiWebViewTest, DeadServerAndOddAddressesFail) {
    // A port nobody listens on: bind one, note it, close it again.
    int deadPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // The zeroed address leaves the port at 0, which asks the system to pick a free one;
        // getsockname then reads back which it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        deadPort = ntohs(addr.sin_port);
        ::close(fd);
    }
    const std::string dead = "http://127.0.0.1:" + std::to_string(deadPort) + "/wall/";
    view->loadURL(dead);
    // The dead address must be reported before the next loadURL, which would otherwise replace it
    // as the latest load.
    waitForReports(1);
    // Both addresses are refused with a report of their own, even though the second load follows
    // the first without a wait.
    view->loadURL("ftp://127.0.0.1/wall/");
    view->loadURL("");
    waitForReports(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"failed " + dead, "failed ftp://127.0.0.1/wall/",
                                                 "failed "}));
}

TEST_F(UiWebViewTest, OnlyTheLatestLoadIsReported) {
    view->loadURL(url("/slow"));
    view->loadURL(url("/wall/"));
    waitForReports(1);
    // Give the slow answer time to arrive: it must be dropped.
    for (int i = 0; i < 100; ++i) {
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"finished " + url("/wall/")}));

    reports.clear();
    view->loadURL(url("/slow"));
    // Stopping is silent: neither a finished nor a failed report may follow.
    view->stopLoading();
    for (int i = 0; i < 100; ++i) {
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiWebViewTest, ViewGoneBeforeTheAnswerIsLeftAlone) {
    view->loadURL(url("/slow"));
    // Removal destroys the view while its request is still under way. The callbacks write to the
    // fixture's list, which is still alive, so a late report would show up there.
    view->removeFromParent(); // the scene held the only reference
    view = nullptr;
    for (int i = 0; i < 100; ++i) {
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiWebViewTest, ShouldStartCanRefuseALoad) {
    std::vector<std::string> asked;
    // Returning false refuses the load. The view asks once, never enters the loading state and
    // does not report the refusal as a failure.
    view->setOnShouldStartLoading([&](WebView*, const std::string& u) {
        asked.push_back(u);
        return false;
    });
    view->loadURL(url("/wall/"));
    EXPECT_FALSE(view->isLoading());
    frames(3);
    EXPECT_EQ(asked, (std::vector<std::string>{url("/wall/")}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiWebViewTest, ScriptsAreKeptAndInterfaceLinksReachTheCallback) {
    std::vector<std::string> links;
    view->setOnJSCallback([&](WebView*, const std::string& u) { links.push_back(u); });
    struct Case {
        const char* name;
        const char* link;
        bool delivered;
    };
    const Case cases[] = {
        {"market link", "market://details?id=jp.example.app", true},
        {"web link", "http://example.com/market://x", false},
        {"scheme without slashes", "market:details", false},
        {"other scheme", "marketplace://x", false},
    };
    EXPECT_FALSE(view->simulateJSCallback("market://x")) << "no scheme set yet";
    view->setJavascriptInterfaceScheme("market");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        links.clear();
        EXPECT_EQ(view->simulateJSCallback(c.link), c.delivered);
        EXPECT_EQ(links.size(), c.delivered ? 1u : 0u);
    }
    links.clear();
    // The same check guards loadURL: the link goes straight to the callback, before loadURL
    // returns.
    view->loadURL("market://details?id=2");
    EXPECT_EQ(links, (std::vector<std::string>{"market://details?id=2"}));
    EXPECT_FALSE(view->isLoading()) << "an interface link is not loaded";

    // No page has been loaded here, yet both scripts are kept in call order.
    view->evaluateJS("var a = 1;");
    view->evaluateJS("services.prepend(x);");
    EXPECT_EQ(view->getEvaluatedScripts(),
              (std::vector<std::string>{"var a = 1;", "services.prepend(x);"}));
}

// A page backend without an HTML engine: a document of a fixed height whose links are
// bands of 100 CSS pixels (band i holds links[i]), laid out at whatever viewport it is given.
class BandedPage final : public engine::ui::WebPage {
public:
    // What the page was last told. It lives in the fixture, so it can be read without reaching
    // into the page, and pages made by the same fixture all write to it.
    struct Record {
        std::string html, url;
        float width = 0, height = 0;
        int layouts = 0;
    };
    // The record is borrowed and must outlive the page; the links are moved into the page's own
    // copy.
    BandedPage(float documentHeight, std::vector<std::string> links, Record* record)
        : _height(documentHeight), _links(std::move(links)), _record(record) {}
    void setDocument(const std::string& html, const std::string& url) override {
        _record->html = html;
        _record->url = url;
    }
    void layout(float width, float height) override {
        _record->width = width;
        _record->height = height;
        ++_record->layouts;
    }
    float getContentHeight() const override { return _height; }
    std::string linkAt(float x, float y) override {
        // Only y counts; x is ignored. With five links, y = 150 falls in band 1, while y = 1900
        // gives band 19, which is past the end and so yields no link.
        const size_t band = static_cast<size_t>(y / 100);
        return y >= 0 && band < _links.size() ? _links[band] : std::string();
    }
    std::string getTitle() const override { return "banded"; }

private:
    float _height;
    std::vector<std::string> _links;
    Record* _record;
};

class UiWebViewPageTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The lambda reads documentHeight and links when a page is made, so a test can change them
        // any time before it loads its HTML.
        WebView::setPageFactory(
            [this] { return std::make_unique<BandedPage>(documentHeight, links, &record); });
        WebView::setExternalLinkOpener([this](const std::string& u) { opened.push_back(u); });
        view = WebView::create();
        // With this anchor and no position set, the view's bottom-left corner lies at the scene's
        // origin, which at() relies on.
        view->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        view->setContentSize(engine::Size(960, 1200)); // 360 x 450 CSS pixels
        view->setJavascriptInterfaceScheme("market");
        view->setOnJSCallback([this](WebView*, const std::string& u) { scripted.push_back(u); });
        scene()->addChild(view);
    }
    void TearDown() override {
        // Both hooks are static and their lambdas capture this fixture, so they must be gone
        // before it is destroyed.
        WebView::setPageFactory(nullptr);
        WebView::setExternalLinkOpener(nullptr);
        UiFixture::TearDown();
    }
    /// A design point of the view for a point of the document (CSS pixels) as now scrolled.
    engine::Vec2 at(float x, float y) const {
        // CSS y runs down from the page's top and design y runs up, so y is flipped at the view's
        // height of 1200. With 960 points to 360 CSS pixels, k is 8/3: at(100, 150) unscrolled is
        // about (266.7, 800).
        const float k = WebView::kPointsPerCssPixel;
        return engine::Vec2(x * k, 1200 - (y - view->getScrollY()) * k);
    }

    float documentHeight = 2000;
    // Five bands cover document y 0 to 500; the fourth (300 to 400) is deliberately without a
    // link.
    std::vector<std::string> links{"market://details?id=jp.example.one", "https://example.com/two",
                                   "javascript:void(0)", "", "http://127.0.0.1:1/five"};
    BandedPage::Record record;
    std::vector<std::string> scripted, opened;
    WebView* view = nullptr;
};

TEST_F(UiWebViewPageTest, ThePageIsLaidOutForTheViewAndAgainWhenItsSizeChanges) {
    EXPECT_EQ(view->getPage(), nullptr);
    view->loadHTMLString("<p>hello</p>", "http://127.0.0.1/wall/");
    ASSERT_NE(view->getPage(), nullptr);
    EXPECT_EQ(record.html, "<p>hello</p>");
    EXPECT_EQ(record.url, "http://127.0.0.1/wall/");
    EXPECT_EQ(view->getURL(), "http://127.0.0.1/wall/");
    EXPECT_FLOAT_EQ(record.width, 360);
    EXPECT_FLOAT_EQ(record.height, 450);
    // Compared against a stored count, so the test does not depend on how many layouts the first
    // load takes.
    const int layouts = record.layouts;
    view->setContentSize(engine::Size(960, 1200));
    EXPECT_EQ(record.layouts, layouts) << "the same size needs no new layout";
    // 480 and 800 points divided by 8/3 give 180 x 300 CSS pixels.
    view->setContentSize(engine::Size(480, 800));
    EXPECT_EQ(record.layouts, layouts + 1);
    EXPECT_FLOAT_EQ(record.width, 180);
    EXPECT_FLOAT_EQ(record.height, 300);
}

TEST_F(UiWebViewPageTest, TheFingerScrollsThePageWithinTheDocument) {
    // Without links, a press that counts as a tap has nothing to open, so the cases concern
    // scrolling only.
    links.clear();
    view->loadHTMLString("<p>tall</p>");
    const float k = WebView::kPointsPerCssPixel;
    struct Case {
        const char* name;
        float fromY, toY; // design points, the finger's way
        int times;
        float scrollAfter;
    };
    // The document is 2000 CSS pixels tall in a 450 pixel viewport: at most 1550 down.
    const Case cases[] = {
        {"up by 600 points shows what lies below", 300, 900, 1, 600 / k},
        {"a move within the threshold is no drag", 600, 600 + WebView::kDragThreshold, 1, 600 / k},
        {"down by 300 points goes back up", 900, 600, 1, 300 / k},
        {"far up stops at the bottom of the document", 100, 1190, 5, 1550},
        {"far down stops at the top", 1190, 10, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.times; ++i)
            drag(engine::Vec2(480, c.fromY), engine::Vec2(480, c.toY), 6);
        EXPECT_NEAR(view->getScrollY(), c.scrollAfter, 0.01);
    }
    EXPECT_TRUE(scripted.empty());
    EXPECT_TRUE(opened.empty());

    // A page shorter than the viewport does not scroll at all.
    documentHeight = 300;
    // A fresh view is needed because the new height only reaches pages made from now on. 300 is
    // less than the 450 pixel viewport, so the range is zero and setScrollY(100) is clamped to 0.
    WebView* small = WebView::create();
    small->setContentSize(engine::Size(960, 1200));
    small->loadHTMLString("<p>short</p>");
    EXPECT_EQ(small->getMaxScrollY(), 0);
    small->setScrollY(100);
    EXPECT_EQ(small->getScrollY(), 0);
}

TEST_F(UiWebViewPageTest, TapsOnLinksGoWhereTheirKindSays) {
    view->loadHTMLString("<p>links</p>", "http://127.0.0.1/wall/");
    struct Case {
        const char* name;
        float y; // CSS pixels down the document
        std::vector<std::string> scripted, opened;
    };
    const Case cases[] = {
        {"an interface link reaches the script callback",
         50,
         {"market://details?id=jp.example.one"},
         {}},
        {"a web link opens in the browser", 150, {}, {"https://example.com/two"}},
        {"a script link is not followed", 250, {}, {}},
        {"no link under the finger", 350, {}, {}},
        {"http opens too", 450, {}, {"http://127.0.0.1:1/five"}},
        {"below the document", 1900, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.clear();
        opened.clear();
        // The viewport shows 450 pixels, so lower targets are scrolled into view first. For y =
        // 450 the scroll is 250, putting the target 200 pixels down; for y = 1900 the request of
        // 1700 is clamped to 1550, and at() follows because it reads the actual scroll.
        view->setScrollY(c.y > 400 ? c.y - 200 : 0);
        tap(at(100, c.y));
        EXPECT_EQ(scripted, c.scripted);
        EXPECT_EQ(opened, c.opened);
    }
    // A press that drags the page is no tap, even when it ends on a link.
    scripted.clear();
    view->setScrollY(0);
    // The page moves along with the finger: it scrolls by 100, so the release at viewport y 50 is
    // over document y 150, still on the web link.
    drag(at(100, 150), at(100, 50), 4);
    EXPECT_TRUE(scripted.empty());
    EXPECT_TRUE(opened.empty());
    // Without a browser to hand it to, a web link is a log line.
    WebView::setExternalLinkOpener(nullptr);
    testing_support::LogCapture log;
    // The drag above left the page scrolled by 100.
    view->setScrollY(0);
    tap(at(100, 150));
    EXPECT_TRUE(log.contains("no browser to open https://example.com/two"));
}

TEST_F(UiWebViewPageTest, TouchesOnThePageStayWithIt) {
    // A widget behind the page never hears a touch on it.
    auto* behind = engine::ui::Widget::create();
    behind->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    behind->setContentSize(engine::Size(960, 1704));
    behind->setTouchEnabled(true);
    // The widget spans the page and the space above it, and z -1 puts it behind the view.
    scene()->addChild(behind, -1);
    ui_test::TouchRecorder recorder;
    recorder.attach(behind);
    view->loadHTMLString("<p>page</p>");
    // Document y 350 has no link, so even a tap that leads nowhere is swallowed.
    tap(at(100, 350));
    drag(engine::Vec2(480, 300), engine::Vec2(480, 900));
    EXPECT_TRUE(recorder.phases.empty());
    // Outside the page it does.
    tap(engine::Vec2(480, 1500));
    EXPECT_EQ(recorder.clicks, 1);
}

TEST_F(UiWebViewPageTest, ScriptsAreKeptInOrderAndLoggedOnceAsNotRun) {
    testing_support::LogCapture log;
    view->loadHTMLString("<p>page</p>");
    view->evaluateJS("var hotApps = $('#js-service .girl');");
    view->evaluateJS("services.prepend(hotApps[0]);");
    EXPECT_EQ(view->getEvaluatedScripts(),
              (std::vector<std::string>{"var hotApps = $('#js-service .girl');",
                                        "services.prepend(hotApps[0]);"}));
    // Two scripts give a single log line, which quotes the first of them.
    EXPECT_EQ(log.count("not run"), 1);
    EXPECT_TRUE(log.contains("var hotApps"));
    // Another view logs for itself.
    WebView* other = WebView::create();
    // The count rises to 2, so the once-only rule is kept per view, and it applies to a view
    // without a page as well.
    other->evaluateJS("1");
    EXPECT_EQ(log.count("not run"), 2);
}

} // namespace
