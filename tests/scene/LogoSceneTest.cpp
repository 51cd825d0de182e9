// The boot scene against a server that sends its archives a byte at a time: the boot
// waits on completions, not in a frame, and when the scene goes away with a
// download still in flight the late answer reaches no one (run under AddressSanitizer by
// make sanitize: a dead scene touched by the answer shows there).
#include "Scene/LogoScene.h"

#include "AssetPaths.h"
#include "Utils/BVServerTimeUtil.h"

#include "GameStateFixture.h"
#include "HeadlessFixture.h"

#include <engine/FileUtils.h>
#include <engine/JniHelper.h>
#include <engine/Scene.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace {

// Answers the time at once and every archive one byte per `pause`.
class SlowServer final {
public:
    SlowServer(size_t bytes, std::chrono::milliseconds pause) {
        _server.Get("/api/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"serverTime\":" + std::to_string(std::time(nullptr)) + "}",
                            "application/json");
        });
        _server.Get(R"(/prd/.*)",
                    [this, bytes, pause](const httplib::Request&, httplib::Response& res) {
                        ++_archives;
                        res.set_content_provider(
                            bytes, "application/zip",
                            [this, pause](size_t, size_t, httplib::DataSink& sink) {
                                std::this_thread::sleep_for(pause);
                                const bool written = sink.write("P", 1);
                                ++_sent;
                                return written;
                            },
                            [this](bool) { _done = true; });
                    });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~SlowServer() {
        _server.stop();
        _thread.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int archives() const { return _archives; }
    int sent() const { return _sent; }
    bool done() const { return _done; }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::atomic<int> _archives{0};
    std::atomic<int> _sent{0};
    std::atomic<bool> _done{false};
};

class LogoSceneTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
        engine::JniHelper::registerStaticMethod(
            game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
            [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
        game_fixture::loadGame(tuning, 5);
        masterServer = LogoScene::getMasterServer();
        timeServer = BVServerTimeUtil::getServerAddress();
    }
    void TearDown() override {
        LogoScene::setMasterServer(masterServer);
        BVServerTimeUtil::setServerAddress(timeServer);
        HeadlessFixture::TearDown();
    }
    // Frames, with a little real time between them, until `done` holds (false after 10 s).
    bool pumpUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step();
        }
        return true;
    }

    game_fixture::Tuning tuning;
    std::string masterServer, timeServer;
};

TEST_F(LogoSceneTest, ASlowDownloadNeverHoldsAFrameAndItsLateAnswerReachesNoOne) {
    SlowServer server(40, std::chrono::milliseconds(25));
    LogoScene::setMasterServer(server.address());
    BVServerTimeUtil::setServerAddress(server.address());
    LogoScene* logo = LogoScene::create();
    ASSERT_NE(logo, nullptr);
    runScene(logo);
    ASSERT_TRUE(pumpUntil([&] { return server.archives() == 1; }));
    EXPECT_TRUE(logo->getIsMasterRequested());

    // Frames go on while the archive trickles in.
    step(5);
    EXPECT_FALSE(server.done());

    // The scene goes away mid-download; the answer comes later and is dropped.
    runScene(engine::Scene::create());
    step(2);
    ASSERT_TRUE(pumpUntil([&] { return server.done(); }));
    step(30);
    EXPECT_FALSE(logs().contains("onParse[0]"));
    EXPECT_EQ(server.archives(), 1);
}

} // namespace
