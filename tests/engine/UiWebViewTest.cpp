// Web view stand-in: pages fetched from a local server report finished or failed loads,
// only the latest load counts, and links with the script interface scheme reach the
// script callback.
#include <engine/HttpClient.h>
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

#include "UiTestFixture.h"

using engine::ui::WebView;

namespace {

class UiWebViewTest : public ui_test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        _server.Get("/wall/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><ul id=\"js-service\"></ul></html>", "text/html");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("slow page", "text/html");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(_port, 0);
        _thread = std::thread([this] { _server.listen_after_bind(); });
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
        for (int i = 0; i < 2000 && reports.size() < count; ++i) {
            frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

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
        reports.clear();
        view->loadURL(url(c.path));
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
    waitForReports(1);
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
    view->stopLoading();
    for (int i = 0; i < 100; ++i) {
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(UiWebViewTest, ViewGoneBeforeTheAnswerIsLeftAlone) {
    view->loadURL(url("/slow"));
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
    view->loadURL("market://details?id=2");
    EXPECT_EQ(links, (std::vector<std::string>{"market://details?id=2"}));
    EXPECT_FALSE(view->isLoading()) << "an interface link is not loaded";

    view->evaluateJS("var a = 1;");
    view->evaluateJS("services.prepend(x);");
    EXPECT_EQ(view->getEvaluatedScripts(),
              (std::vector<std::string>{"var a = 1;", "services.prepend(x);"}));
}

} // namespace
