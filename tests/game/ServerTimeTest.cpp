/*
 * Runs server-time queries against a real HTTP server on a loopback port and checks what reaches
 * the completion. TimeServer answers on threads of its own, while completions are delivered by the
 * director's main loop, so a test sees no result until it runs frames with pumpUntil or pumpFor.
 * The query helper joins the steps: it sets the address, starts the request and pumps until its
 * Answer is filled. The server address, the time offset and the connect time-out are shared
 * between tests, so each test sets those it depends on.
 */
#include "Utils/ApiCenter.h"
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

#include "LogCapture.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/GLView.h>
#include <engine/HttpClient.h>
#include <moravi/BuildSettings.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <ostream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An API server on a free loopback port whose "/api/time" answer the test chooses.
class TimeServer final {
public:
    using Handler = std::function<void(httplib::Response&)>;

    // The handler runs on a server thread, so whatever it captures must be a copy or be
    // synchronised.
    explicit TimeServer(Handler handler) : _handler(std::move(handler)) {
        _server.Get("/api/time", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the handler and again after it, so a test can tell a request that is
            // held in the handler from one that is finished.
            ++_received;
            _handler(res);
            ++_answered;
        });
        // Binding here rather than in the thread makes the port known before the constructor
        // returns, so address() can be used at once.
        _port = _server.bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until it runs.
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~TimeServer() {
        // Has to come before the join: listen_after_bind returns only once the server is stopped.
        _server.stop();
        _thread.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int received() const { return _received; }
    int answered() const { return _answered; }

private:
    Handler _handler;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    // Atomic because server threads write the counters while the test thread polls them.
    std::atomic<int> _received{0};
    std::atomic<int> _answered{0};
};

// diff starts at -1, so a reported failure, which carries 0, differs from a completion that never
// ran.
struct Answer {
    bool called = false;
    int calls = 0;
    bool isSuccess = false;
    long diff = -1;
};

class ServerTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1080, 1920);
        engine::Director::getInstance()->setOpenGLView(view);
        // This offset is static, so a value left by one test would shift getNow in the next.
        BVUtils::TimeUtil::_diffTimeFromServer = 0;
    }

    // Runs frames without moving the clock until `done` holds (false after 20 s).
    static bool pumpUntil(const std::function<bool()>& done) {
        // Measured in real time, because the engine clock stands still here and tests may make it
        // jump.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // At least one frame runs before the condition is first tested.
            engine::Director::getInstance()->mainLoop(0.0f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Runs frames for a while, so that anything still on its way gets delivered.
    static void pumpFor(std::chrono::milliseconds span) {
        // Meant for proving that something does not happen: there is no condition to wait for, so
        // a fixed span has to pass.
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            engine::Director::getInstance()->mainLoop(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The Answer is captured by reference and must outlive the delivery. The call counter reveals
    // a completion that runs twice, which the flag alone would hide.
    static BVServerTimeUtil::Completion recordInto(Answer& answer) {
        return [&answer](bool isSuccess, long diff) {
            answer.called = true;
            ++answer.calls;
            answer.isSuccess = isSuccess;
            answer.diff = diff;
        };
    }

    static Answer query(const std::string& address, int timeout = 5) {
        BVServerTimeUtil::setServerAddress(address);
        Answer answer;
        BVServerTimeUtil::getInstance()->getDiffFromServerTime(recordInto(answer), timeout);
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_TRUE(pumpUntil([&] { return answer.called; }));
        return answer;
    }

    static int64_t deviceNow() { return engine::Clock::getInstance()->getEpochSeconds(); }
};

} // namespace

TEST_F(ServerTimeTest, ServerNinetySecondsAheadGivesDiffNinetyAndMovesNow) {
    // Frames leave the device clock where it is, so the difference is exactly 90 however long the
    // request takes.
    const int64_t serverTime = deviceNow() + 90;
    TimeServer server([serverTime](httplib::Response& res) {
        res.set_content("{\"serverTime\": " + std::to_string(serverTime) + "}", "application/json");
    });
    testing_support::LogCapture log;
    Answer answer = query(server.address());
    EXPECT_TRUE(answer.isSuccess);
    EXPECT_EQ(answer.diff, 90);
    EXPECT_TRUE(log.contains("diff[90]"));

    // The test applies the difference itself, then checks that getNow adds it to the device time.
    BVUtils::TimeUtil::_diffTimeFromServer = answer.diff;
    EXPECT_EQ(BVUtils::TimeUtil::getNow(), deviceNow() + 90);
    // After a jump of one hour now is still 90 seconds ahead, because the offset is added to the
    // current device time and not to the time of the query.
    engine::Clock::getInstance()->jump(3600);
    EXPECT_EQ(BVUtils::TimeUtil::getNow(), deviceNow() + 90);
}

TEST_F(ServerTimeTest, FractionalServerTimeIsTruncatedTowardsZero) {
    const int64_t device = deviceNow();
    TimeServer server([device](httplib::Response& res) {
        // The server time is the device time minus 29.25, and cutting -29.25 towards zero gives
        // -29. Rounding down, or cutting the server time before subtracting, would give -30.
        res.set_content("{\"serverTime\": " + std::to_string(device - 30) + ".75}",
                        "application/json");
    });
    Answer answer = query(server.address());
    EXPECT_TRUE(answer.isSuccess);
    EXPECT_EQ(answer.diff, -29);
}

struct BadAnswer {
    // Also used as the test's name, so it may hold only letters, digits and underscores and must
    // be unique in the list.
    const char* name;
    int status;
    const char* body;
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const BadAnswer& c, std::ostream* os) {
    *os << c.name;
}

// Combines the set-up and helpers of ServerTimeTest with GetParam for the cases below.
class ServerTimeBadAnswerTest : public ServerTimeTest,
                                public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(ServerTimeBadAnswerTest, ReportsFailureWithZeroDiff) {
    const BadAnswer bad = GetParam();
    TimeServer server([bad](httplib::Response& res) {
        res.status = bad.status;
        res.set_content(bad.body, "application/json");
    });
    Answer answer = query(server.address());
    // A failure must be reported exactly once, neither swallowed nor repeated.
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.isSuccess);
    EXPECT_EQ(answer.diff, 0);
}

// The 500 and 404 cases carry a well-formed body, so the status alone has to make them fail. 1e999
// is beyond the range of a double. With a device time of 1700000000 the BeyondTheRangeOfNow case
// gives a difference of 9223372036300000000, which still fits a 64-bit integer, so a range check
// on the difference alone would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServerTimeBadAnswerTest,
    ::testing::Values(BadAnswer{"ServerTimeAsString", 200, "{\"serverTime\": \"1700000000\"}"},
                      BadAnswer{"ServerTimeMissing", 200, "{\"time\": 1700000000}"},
                      BadAnswer{"ServerTimeNull", 200, "{\"serverTime\": null}"},
                      BadAnswer{"NotJson", 200, "<html>maintenance</html>"},
                      BadAnswer{"TrailingGarbage", 200, "{\"serverTime\": 1700000000} x"},
                      BadAnswer{"HugeNumber", 200, "{\"serverTime\": 1e999}"},
                      // "now" (device time + diff) would overflow a long.
                      BadAnswer{"BeyondTheRangeOfNow", 200,
                                "{\"serverTime\": 9223372038000000000}"},
                      BadAnswer{"BeforeNineteenSeventy", 200, "{\"serverTime\": -1}"},
                      BadAnswer{"AfterTheYear9999", 200, "{\"serverTime\": 253402300800}"},
                      BadAnswer{"TopLevelArray", 200, "[1700000000]"},
                      BadAnswer{"EmptyBody", 200, ""},
                      BadAnswer{"ServerError", 500, "{\"serverTime\": 1700000000}"},
                      BadAnswer{"NotFound", 404, "{\"serverTime\": 1700000000}"}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

TEST_F(ServerTimeTest, SecondQueryCutsOffTheFirst) {
    // The first request is held at the server until the second has been answered.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    std::atomic<int> order{0};
    const int64_t device = deviceNow();
    // Declared after the mutex, the condition variable and the counter it captures by reference,
    // so its thread is joined before they are destroyed.
    TimeServer server([&](httplib::Response& res) {
        // The arrival number goes into the answer: the first request gets 10 seconds ahead and the
        // second 20, so the difference tells which one was delivered.
        const int mine = ++order;
        if (mine == 1) {
            std::unique_lock<std::mutex> lock(mutex);
            // The limit keeps the server's destructor from waiting forever if the test ends early
            // without a release.
            released.wait_for(lock, std::chrono::seconds(20), [&] { return release; });
        }
        res.set_content("{\"serverTime\": " + std::to_string(device + mine * 10) + "}",
                        "application/json");
    });
    BVServerTimeUtil::setServerAddress(server.address());
    auto* util = BVServerTimeUtil::getInstance();

    Answer first, second;
    util->getDiffFromServerTime(recordInto(first), 5);
    // Makes sure the first request is the one being held before the second is sent.
    ASSERT_TRUE(pumpUntil([&] { return server.received() == 1; }));
    util->getDiffFromServerTime(recordInto(second), 5);
    ASSERT_TRUE(pumpUntil([&] { return second.called; }));
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Changed under the lock, so the handler can't miss the notification between testing the
        // flag and going to sleep.
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(pumpUntil([&] { return server.answered() == 2; }));
    // The first answer has left the server by now. These frames give it the chance to arrive
    // wrongly.
    pumpFor(std::chrono::milliseconds(300));

    EXPECT_FALSE(first.called);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.isSuccess);
    EXPECT_EQ(second.diff, 20);
}

TEST_F(ServerTimeTest, EmptyCompletionWritesTheAssertionLineAndTheAnswerIsDropped) {
    TimeServer server([](httplib::Response& res) {
        res.set_content("{\"serverTime\": 1700000000}", "application/json");
    });
    testing_support::LogCapture log;
    BVServerTimeUtil::setServerAddress(server.address());
    BVServerTimeUtil::getInstance()->getDiffFromServerTime(BVServerTimeUtil::Completion(), 5);
    // Checked before any frame runs, so the line comes from the call itself and not from the
    // answer.
    EXPECT_EQ(log.assertionCount(), 1);
    EXPECT_TRUE(log.contains("BVServerTimeUtil.cpp function:getDiffFromServerTime line:"));
    // The query still runs; its answer reaches nobody and nothing breaks.
    ASSERT_TRUE(pumpUntil([&] { return server.answered() == 1; }));
    pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(log.assertionCount(), 1);
}

TEST_F(ServerTimeTest, RefusedConnectionGivesFailure) {
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is 0, so the system picks a free one, and getsockname then tells which.
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::close(s);
    }
    Answer answer = query("http://127.0.0.1:" + std::to_string(port), 2);
    EXPECT_FALSE(answer.isSuccess);
    EXPECT_EQ(answer.diff, 0);
}

TEST_F(ServerTimeTest, ServerThatNeverAcceptsGivesFailureAfterTheConnectTimeOut) {
    // A listener whose backlog is full: new connections are never accepted.
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing ever calls accept, so pending connections stay in the queue.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i) {
        // Non-blocking, so that connect returns at once even when the queue is full. The sockets
        // stay open until the query is over to keep it full.
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        fillers.push_back(s);
    }
    // A time-out of 1 ends well within the 20 seconds that query pumps for.
    Answer answer = query("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), 1);
    EXPECT_TRUE(answer.called);
    EXPECT_FALSE(answer.isSuccess);
    EXPECT_EQ(answer.diff, 0);
    for (int s : fillers)
        ::close(s);
    ::close(listener);
}

TEST_F(ServerTimeTest, TimeOutZeroKeepsTheConnectTimeOutSetBefore) {
    TimeServer server([](httplib::Response& res) { res.set_content("{}", "application/json"); });
    auto* api = ApiCenter::getInstance();
    auto* client = engine::HttpClient::getInstance();
    const std::string url = server.address() + "/api/time";
    // The time-out is kept in the shared client and not per request. 5 sets it, 0 and the overload
    // without a time-out leave it alone, and 3 replaces it.
    api->getData(
        url, [](engine::HttpClient*, engine::HttpResponse*) {}, 5, true);
    EXPECT_EQ(client->getTimeoutForConnect(), 5);
    api->getData(
        url, [](engine::HttpClient*, engine::HttpResponse*) {}, 0, true);
    EXPECT_EQ(client->getTimeoutForConnect(), 5);
    api->getData(
        url, [](engine::HttpClient*, engine::HttpResponse*) {}, true);
    EXPECT_EQ(client->getTimeoutForConnect(), 5);
    api->getData(
        url, [](engine::HttpClient*, engine::HttpResponse*) {}, 3, true);
    EXPECT_EQ(client->getTimeoutForConnect(), 3);
    // Waits for all four requests, so none is still under way when the server is destroyed.
    pumpUntil([&] { return server.answered() == 4; });
}

TEST_F(ServerTimeTest, KeptRequestIsReturnedAndAnsweredOnTheMainThread) {
    TimeServer server([](httplib::Response& res) { res.set_content("ok", "text/plain"); });
    const auto mainThread = std::this_thread::get_id();
    bool answered = false;
    bool onMain = false;
    // The last argument decides who keeps the request: false hands it to the caller, true returns
    // nullptr.
    engine::HttpRequest* kept = ApiCenter::getInstance()->getData(
        server.address() + "/api/time",
        [&](engine::HttpClient*, engine::HttpResponse*) {
            answered = true;
            onMain = std::this_thread::get_id() == mainThread;
        },
        5, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ApiCenter::getInstance()->getData(
                  server.address() + "/api/time", [](engine::HttpClient*, engine::HttpResponse*) {},
                  5, true),
              nullptr);
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_TRUE(onMain);
    // The caller holds a reference to a kept request and must give it back once, here after the
    // answer has been delivered.
    kept->release();
    pumpUntil([&] { return server.answered() == 2; });
}

TEST_F(ServerTimeTest, WithoutAServerAddressTheQueryFailsWithALogLine) {
    // A build with an address of its own would have something to query, so the failure could not
    // be expected.
    if (*moravi::settings::kTimeServer)
        GTEST_SKIP() << "built with a server-time address";
    testing_support::LogCapture log;
    Answer answer = query("");
    // The failure still goes through the completion, so callers need no separate path for a
    // missing address.
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.isSuccess);
    EXPECT_EQ(answer.diff, 0);
    EXPECT_TRUE(log.contains("no server address"));
}

TEST_F(ServerTimeTest, TrailingSlashOfTheAddressIsDropped) {
    BVServerTimeUtil::setServerAddress("http://127.0.0.1:8080/");
    // Keeping the slash would give a path of "//api/time". No request is sent here, only the text
    // is compared.
    EXPECT_EQ(BVServerTimeUtil::getTimeUrl(), "http://127.0.0.1:8080/api/time");
}
