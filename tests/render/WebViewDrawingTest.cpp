// Web views drawn with litehtml through the renderer: blocks, colours, round corners and
// Japanese text at the window's size, pictures fetched from a local server (and laid out
// again when they come), scrolling with the finger, and taps on links.
// MORAVI_RENDER_SHOTS names a folder to keep the pictures in.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/HtmlPage.h>
#include <engine/OffscreenRenderer.h>
#include <engine/WebView.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "RenderFixture.h"
#include "TempDir.h"

using namespace engine;
using engine::ui::WebView;
using render_test::colorNear;
using render_test::Picture;

namespace {

constexpr int kWidth = 540, kHeight = 960; // the desktop window
// CSS pixels to window pixels: 8/3 points per CSS pixel, 540/960 pixels per point.
constexpr float kPixelsPerCss = WebView::kPointsPerCssPixel * kWidth / 960.0f;

std::string png(int w, int h, const Color4B& color) {
    std::string out;
    Picture(w, h).fill(0, 0, w, h, color).image()->encode(Image::kFormat::kPng, out);
    return out;
}

class WebViewDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        HtmlPage::install();
        _view = render_test::makeView(kWidth, kHeight, 960);
        Director* d = Director::getInstance();
        d->setAnimationInterval(1.0f / 30);
        _scene = Scene::create();
        d->runWithScene(_scene);
        d->mainLoop();
        design = _view->getDesignResolutionSize();

        _server.Get("/img/blue.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureRequests;
            res.set_content(png(32, 32, Color4B(40, 90, 220, 255)), "image/png");
        });
        _server.Get("/img/broken.png", [this](const httplib::Request&, httplib::Response& res) {
            ++pictureRequests;
            res.set_content("not a picture", "image/png");
        });
        _server.Get("/page.html", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(servedPage, "text/html; charset=utf-8");
        });
        // The content's wall page and its icons, as the development server serves them.
        _server.Get(R"(/wall/([a-z_]*\.?[a-z]*))", [](const httplib::Request& req,
                                                      httplib::Response& res) {
            const std::string name =
                req.matches[1].str().empty() ? std::string("index.html") : req.matches[1].str();
            const std::string body =
                testing_support::readFile(std::string(MORAVI_SOURCE_DIR) + "/content/wall/" + name);
            if (body.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(body, name == "index.html" ? "text/html" : "image/png");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        for (int i = 0; i < 1000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));

        web = WebView::create();
        web->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        web->setContentSize(design);
        web->setJavascriptInterfaceScheme("market");
        web->setOnJSCallback([this](WebView*, const std::string& u) { scripted.push_back(u); });
        web->setOnDidFinishLoading([this](WebView*, const std::string&) { ++finished; });
        WebView::setExternalLinkOpener([this](const std::string& u) { opened.push_back(u); });
        _scene->addChild(web);
    }
    void TearDown() override {
        WebView::setExternalLinkOpener(nullptr);
        _server.stop();
        if (_thread.joinable())
            _thread.join();
        Director::getInstance()->end();
        AutoreleasePool::getInstance()->drain();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    HtmlPage* page() const { return dynamic_cast<HtmlPage*>(web->getPage()); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            Director::getInstance()->mainLoop();
    }
    /// Serves `html` as "/page.html", loads it, and runs frames until it and its pictures
    /// have come (or about ten seconds passed).
    void loadServed(const std::string& html) {
        servedPage = html;
        const int before = finished;
        web->loadURL(url("/page.html"));
        for (int i = 0; i < 2000; ++i) {
            frames();
            if (finished > before && page() && page()->getPendingImageCount() == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void draw() { out.renderFrame(Director::getInstance()); }
    /// The window pixel showing the document point (x, y) in CSS pixels.
    Color4B pixelAt(float x, float y) const {
        return out.readPixel(static_cast<int>(x * kPixelsPerCss),
                             static_cast<int>((y - web->getScrollY()) * kPixelsPerCss));
    }
    /// A design point of the view for a document point.
    Vec2 designAt(float x, float y) const {
        const float k = WebView::kPointsPerCssPixel;
        return Vec2(x * k, design.height - (y - web->getScrollY()) * k);
    }
    void touch(EventTouch::kEventCode code, const Vec2& p) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(code, 0, p);
        frames();
    }
    void tap(const Vec2& p) {
        touch(EventTouch::kEventCode::kBegan, p);
        touch(EventTouch::kEventCode::kEnded, p);
    }
    void drag(const Vec2& from, const Vec2& to, int steps = 6) {
        touch(EventTouch::kEventCode::kBegan, from);
        for (int i = 1; i <= steps; ++i)
            touch(EventTouch::kEventCode::kMoved, from + (to - from) * (float(i) / steps));
        touch(EventTouch::kEventCode::kEnded, to);
    }
    void keep(const char* name) {
        if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
            EXPECT_TRUE(out.saveToFile(std::string(dir) + "/" + name));
        }
    }
    /// Pixels in a document rectangle darker than `level` on every channel (text, icons).
    int darkPixels(float x, float y, float w, float h, int level = 140) const {
        int dark = 0;
        for (float yy = y; yy < y + h; yy += 1 / kPixelsPerCss)
            for (float xx = x; xx < x + w; xx += 1 / kPixelsPerCss) {
                const Color4B c = pixelAt(xx, yy);
                dark += c.r < level && c.g < level && c.b < level;
            }
        return dark;
    }

    OffscreenRenderer out{kWidth, kHeight};
    Size design;
    WebView* web = nullptr;
    std::string servedPage;
    std::atomic<int> pictureRequests{0};
    int finished = 0;
    std::vector<std::string> scripted, opened;

private:
    GLView* _view = nullptr;
    Scene* _scene = nullptr;
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
};

TEST_F(WebViewDrawingTest, BlocksColoursRoundCornersAndTextAreDrawnWhereTheLayoutPutsThem) {
    // Before any page the view is see-through.
    draw();
    EXPECT_TRUE(colorNear(out.readPixel(20, 20), 0, 0, 0));

    web->loadHTMLString(R"html(<html><head><title>試験</title></head>
<body style="margin:0; background:#FFF4E6; color:#3A3A5C">
<div style="height:100px; background:#FF8A80"></div>
<div style="margin:20px; padding:12px; background:#B8E6D0; border-radius:16px">
  <p style="margin:0; font-size:20px">おすすめアプリ Apps</p></div>
<h1 style="margin:20px">見出しの文字</h1>
<div style="position:absolute; left:40px; top:400px; width:100px; height:60px;
  border:4px solid #3A3A5C; border-radius:12px"></div>
</body></html>)html",
                        url("/"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getTitle(), "試験");
    draw();
    keep("webview_blocks.png");
    EXPECT_TRUE(colorNear(pixelAt(10, 50), 255, 138, 128));   // the coral band
    EXPECT_TRUE(colorNear(pixelAt(180, 125), 184, 230, 208)); // the mint card
    EXPECT_TRUE(colorNear(pixelAt(5, 125), 255, 244, 230));   // the page around it
    // The card's corner is round: its very corner shows the page, not the card.
    EXPECT_TRUE(colorNear(pixelAt(21, 121), 255, 244, 230, 12));
    // Its text is drawn in navy inside it; so is the heading below it.
    EXPECT_GT(darkPixels(32, 132, 200, 28), 40);
    EXPECT_GT(darkPixels(20, 190, 200, 40), 80);
    // The round-cornered border: navy along its edge, the page's colour inside it.
    EXPECT_TRUE(colorNear(pixelAt(42, 430), 58, 58, 92, 12));
    EXPECT_TRUE(colorNear(pixelAt(90, 430), 255, 244, 230));
    EXPECT_TRUE(colorNear(pixelAt(41, 401), 255, 244, 230, 12));
    // Below the page's end the root background still fills the view.
    EXPECT_GT(page()->getContentHeight(), 300);
    EXPECT_TRUE(colorNear(pixelAt(180, 600), 255, 244, 230));
}

TEST_F(WebViewDrawingTest, JapaneseTextBreaksBetweenCharactersToFitTheWidth) {
    // 36 characters of 16 pixels in 120: a browser breaks them into several lines; with
    // breaks only at spaces it would stay one line running out of the box.
    web->setContentSize(Size(960, 100));
    web->loadHTMLString("<body style=\"margin:0\"><p style=\"margin:0; width:120px\">"
                        "ひらがなとカタカナと漢字のながい文章は、はばにあわせて折り返されます。"
                        "</p></body>");
    ASSERT_NE(page(), nullptr);
    const float lines = page()->getContentHeight() / 23.0f;
    EXPECT_GE(lines, 4.0f) << page()->getContentHeight();
}

TEST_F(WebViewDrawingTest, PicturesComeFromTheServerAndThePageIsLaidOutAgainWithThem) {
    testing_support::LogCapture log;
    loadServed(R"html(<body style="margin:0; background:#FFFFFF">
<img src="img/blue.png"><div style="height:20px; background:#FF8A80"></div>
<img src="/img/blue.png" style="width:64px; height:64px">
<img src="img/missing.png" style="width:40px; height:40px">
<img src="img/broken.png" style="width:40px; height:40px">
<img src="file:///etc/hostname" style="width:40px; height:40px">
</body>)html");
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getPendingImageCount(), 0u);
    // Asked for once each, however often the page names them; never from the disk.
    EXPECT_EQ(pictureRequests.load(), 2);
    EXPECT_TRUE(log.contains("not an http or https address"));
    EXPECT_TRUE(log.contains("missing.png could not be fetched"));
    EXPECT_TRUE(log.contains("broken.png is not a PNG or JPEG picture"));
    // The picture's own size pushed the band below it down.
    EXPECT_GE(page()->getLayoutCount(), 2u);
    draw();
    keep("webview_pictures.png");
    EXPECT_TRUE(colorNear(pixelAt(16, 16), 40, 90, 220));
    EXPECT_TRUE(colorNear(pixelAt(16, 40), 255, 138, 128));
    // The second one at the size its style gives.
    EXPECT_TRUE(colorNear(pixelAt(60, 60 + 52 + 4), 40, 90, 220));
}

TEST_F(WebViewDrawingTest, TheFingerScrollsThePageAndTheDrawingFollows) {
    std::string stripes = "<body style=\"margin:0\">";
    const char* colors[] = {"#FF0000", "#00FF00", "#0000FF"};
    for (int i = 0; i < 30; ++i)
        stripes +=
            std::string("<div style=\"height:100px; background:") + colors[i % 3] + "\"></div>";
    web->loadHTMLString(stripes + "</body>");
    ASSERT_NE(page(), nullptr);
    EXPECT_FLOAT_EQ(page()->getContentHeight(), 3000);
    draw();
    EXPECT_TRUE(colorNear(out.readPixel(100, 10), 255, 0, 0));
    // Up by 400 points: 150 CSS pixels further down the page is at the top.
    drag(Vec2(480, 300), Vec2(480, 700));
    EXPECT_NEAR(web->getScrollY(), 150, 0.01);
    draw();
    keep("webview_scrolled.png");
    EXPECT_TRUE(colorNear(out.readPixel(100, 10), 0, 255, 0));
    EXPECT_TRUE(colorNear(out.readPixel(100, static_cast<int>(60 * kPixelsPerCss)), 0, 0, 255));
    // Drawn within the view only: a shorter view leaves the window below it alone.
    web->setContentSize(Size(960, 800));
    web->setPosition(Vec2(0, design.height - 800));
    draw();
    EXPECT_TRUE(colorNear(out.readPixel(100, 800 * kWidth / 960 + 20), 0, 0, 0));
}

TEST_F(WebViewDrawingTest, TappedLinksReachTheSchemeHandlerOrTheBrowser) {
    loadServed(R"html(<body style="margin:0">
<a href="market://details?id=jp.co.brisvane.one" style="display:block; height:100px">
  <div style="height:100px">one</div></a>
<a href="https://example.com/two" style="display:block; height:100px">two</a>
<a href="three.html" style="display:block; height:100px">three</a>
<a href="javascript:void(0)" style="display:block; height:100px">four</a>
<div style="height:100px">no link</div>
</body>)html");
    ASSERT_NE(page(), nullptr);
    struct Case {
        const char* name;
        float y;
        std::vector<std::string> scripted, opened;
    };
    const Case cases[] = {
        {"market link (tapped on an element inside it)",
         50,
         {"market://details?id=jp.co.brisvane.one"},
         {}},
        {"https link", 150, {}, {"https://example.com/two"}},
        {"relative link, resolved against the page", 250, {}, {url("/three.html")}},
        {"script link", 350, {}, {}},
        {"no link", 450, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scripted.clear();
        opened.clear();
        tap(designAt(40, c.y));
        EXPECT_EQ(scripted, c.scripted);
        EXPECT_EQ(opened, c.opened);
    }
    EXPECT_EQ(web->getURL(), url("/page.html")) << "a tap never navigates the view";
}

TEST_F(WebViewDrawingTest, TheContentsWallPageShowsItsAppsWithIconsAndStoreLinks) {
    testing_support::LogCapture log;
    const int before = finished;
    web->loadURL(url("/wall/"));
    for (int i = 0; i < 2000; ++i) {
        frames();
        if (finished > before && page() && page()->getPendingImageCount() == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getTitle(), "おすすめアプリ");
    EXPECT_FALSE(log.contains("could not be fetched"));
    EXPECT_FALSE(log.contains("is not a PNG"));
    draw();
    keep("webview_wall.png");
    // The coral header across the top, white entries on cream below it.
    EXPECT_TRUE(colorNear(pixelAt(300, 10), 255, 138, 128));
    EXPECT_TRUE(colorNear(pixelAt(4, 200), 255, 244, 230));
    // The first entry's icon is drawn (not the entry's white) at its left.
    EXPECT_FALSE(colorNear(pixelAt(44, 170), 255, 255, 255, 20));
    // A tap on an entry hands its store link to the script callback.
    tap(designAt(200, 170));
    EXPECT_EQ(scripted,
              (std::vector<std::string>{"market://details?id=jp.co.brisvane.moravipuzzle"}));
    EXPECT_TRUE(opened.empty());
}

TEST_F(WebViewDrawingTest, APageNestedBeyondReasonIsRefusedNotLaidOut) {
    testing_support::LogCapture log;
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<div>";
    web->loadHTMLString(deep + "x");
    EXPECT_TRUE(log.contains("deeper than"));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->getContentHeight(), 0);
    draw();
    // Nesting as deep as the limit still lays out.
    std::string deepButFine;
    for (int i = 0; i < 900; ++i)
        deepButFine += "<div style=\"padding-left:0.1px\">";
    web->loadHTMLString(deepButFine + "x");
    EXPECT_GT(page()->getContentHeight(), 0);
    // A real page afterwards shows as usual.
    web->loadHTMLString("<body style=\"background:#00FF00\"><ul><li>a<li>b<li>c</ul></body>");
    EXPECT_GT(page()->getContentHeight(), 0);
    draw();
    EXPECT_TRUE(colorNear(pixelAt(200, 300), 0, 255, 0));
}

} // namespace
