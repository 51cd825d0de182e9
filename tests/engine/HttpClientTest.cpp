// The HTTP client against servers started here on 127.0.0.1: answers, errors, time-outs,
// large bodies, detached callbacks, and delivery on the main thread only.
#include <engine/HttpClient.h>

#include "HeadlessFixture.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

// An HTTP server on a free loopback port, for the life of a test.
class TestServer final {
public:
    // Binding happens before the thread starts, so the port is known by the time url() can be
    // called. The constructor returns only once the server is running, so that neither a request
    // nor stop() can come too early.
    TestServer() {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: handlers blocked in waitForRelease() must be let go first, or the server
    // could not finish its work and join() would wait forever.
    ~TestServer() {
        release();
        _server.stop();
        _thread.join();
    }
    httplib::Server& server() { return _server; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    /// Handlers that wait on this return once it is called.
    void release() {
        {
            // The flag changes under the mutex so that a handler between checking it and going to
            // sleep cannot miss the wake-up.
            std::lock_guard<std::mutex> lock(_mutex);
            _released = true;
        }
        _cv.notify_all();
    }
    // Called on a server thread. The predicate absorbs spurious wake-ups and lets a handler that
    // arrives after release() pass straight through.
    void waitForRelease() {
        std::unique_lock<std::mutex> lock(_mutex);
        _cv.wait(lock, [this] { return _released; });
    }

private:
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _cv;
    // Never set back to false: once released, a server stays released, so a test that needs a
    // second stall needs a second server.
    bool _released = false;
};

// A loopback port nobody listens on.
int closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one;
    // getsockname() then tells which it was. As listen() is never called, a connection to that
    // port is refused rather than left waiting.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A listener whose backlog is full: new connections are never set up.
class FullBacklogListener final {
public:
    // Nothing ever calls accept(), so the connections opened here stay in the smallest queue that
    // can be asked for and fill it. A later client then waits in its connect phase, which is the
    // only way to exercise the connect time-out apart from the read time-out.
    FullBacklogListener() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listener, 0);
        // This call writes the chosen port back into addr, which the filler connections below then
        // use as their target.
        socklen_t len = sizeof addr;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // The sockets are non-blocking because some of these connects cannot complete; a blocking
        // one would hang the constructor.
        for (int i = 0; i < 4; ++i) {
            int c = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(c, F_SETFL, O_NONBLOCK);
            ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            _fillers.push_back(c);
        }
    }
    // The fillers stay open until here, since closing them earlier could free places in the queue.
    ~FullBacklogListener() {
        for (int c : _fillers)
            ::close(c);
        ::close(_listener);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/api/time"; }

private:
    int _listener = -1;
    int _port = 0;
    std::vector<int> _fillers;
};

// What one callback saw.
struct Answer {
    bool called = false;
    // Counted besides the flag so that a callback run twice shows up as well as one never run.
    int calls = 0;
    bool succeeded = false;
    // Starts at -1 because 0 is a real result: it is what a request reports when no HTTP status
    // came back.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

class HttpClientTest : public testing_support::HeadlessFixture {
protected:
    // Each test begins with a new client, so time-outs and size limits set by one test do not
    // reach the next. The client goes first, while the fixture is still standing.
    void TearDown() override {
        HttpClient::destroyInstance();
        HeadlessFixture::TearDown();
    }

    // Sends a GET and lets go of the caller's reference at once.
    void get(const std::string& url, Answer& answer, const std::string& tag = "") {
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setTag(tag);
        // The answer is captured by reference and must outlive the request, or at least the last
        // frame that could deliver it. The response's contents are copied out here, so tests never
        // touch the response after the callback.
        request->setResponseCallback([&answer](HttpClient* client, HttpResponse* response) {
            answer.called = true;
            ++answer.calls;
            answer.succeeded = response->isSucceed();
            answer.code = response->getResponseCode();
            answer.body = response->getResponseData();
            answer.error = response->getErrorBuffer();
            answer.tag = response->getHttpRequest()->getTag();
            answer.thread = std::this_thread::get_id();
            EXPECT_EQ(client, HttpClient::getInstance());
        });
        HttpClient::getInstance()->send(request);
        request->release();
    }

    // Steps frames until `done` (a guard against hanging, not a speed check).
    bool stepUntil(const std::function<bool()>& done, double seconds = 60) {
        // A steady clock keeps the deadline right even if the system time is changed during a
        // test.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Frames are what deliver answers, so sleeping alone would never finish the wait. The
            // short sleep after it gives the transfer and server threads time to run.
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool stepUntilAnswered(const Answer& a) {
        return stepUntil([&a] { return a.called; });
    }
    // The pending count still includes a finished transfer whose callback has not run, so reaching
    // 0 means that each answer has been delivered or dropped.
    bool stepUntilIdle() {
        return stepUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; });
    }
};

TEST_F(HttpClientTest, SuccessCarriesCodeAndBodyOnTheMainThread) {
    TestServer srv;
    srv.server().Get("/api/time", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"serverTime\":1700000000}", "application/json");
    });
    Answer a;
    get(srv.url("/api/time"), a, "serverTime");
    ASSERT_TRUE(stepUntilAnswered(a));
    EXPECT_TRUE(a.succeeded);
    EXPECT_EQ(a.code, 200);
    EXPECT_EQ(a.body, "{\"serverTime\":1700000000}");
    EXPECT_EQ(a.tag, "serverTime");
    EXPECT_TRUE(a.error.empty());
    EXPECT_EQ(a.thread, std::this_thread::get_id());
    EXPECT_EQ(a.calls, 1);
}

TEST_F(HttpClientTest, AnswersWaitForTheNextFrame) {
    TestServer srv;
    // Set on a server thread and read on the test's thread, hence atomic.
    std::atomic<bool> served{false};
    srv.server().Get("/x", [&served](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
        served = true;
    });
    Answer a;
    get(srv.url("/x"), a);
    while (!served)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The transfer is over, but no frame has run: nothing may have been called yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(a.called);
    // The finished transfer is still counted here; only the frame below hands it over and brings
    // the count to 0.
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 1u);
    step();
    EXPECT_TRUE(a.called);
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ErrorsAreFailedAnswersWithAReason) {
    TestServer srv;
    srv.server().Get("/prd/missing.zip", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    srv.server().Get("/boom",
                     [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    // Rows with code 0 never get an HTTP status. Their empty reasonPart is found in any string, so
    // for them the check that the error is not empty does the work; the 404 and 500 rows must also
    // name the status.
    struct Case {
        const char* label;
        std::string url;
        long code;
        const char* reasonPart;
    } cases[] = {
        {"404", srv.url("/prd/missing.zip"), 404, "404"},
        {"500", srv.url("/boom"), 500, "500"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort()) + "/api/time", 0, ""},
        {"missing file", "file:///nonexistent/moravi/master.zip", 0, ""},
        {"unsupported scheme", "ftp://127.0.0.1/master.zip", 0, ""},
        {"empty url", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Answer a;
        // Cleared for each case, so that the "failed" line found below belongs to this request and
        // not to the one before.
        logs().clear();
        get(c.url, a);
        ASSERT_TRUE(stepUntilAnswered(a));
        EXPECT_FALSE(a.succeeded);
        EXPECT_EQ(a.code, c.code);
        EXPECT_FALSE(a.error.empty());
        EXPECT_NE(a.error.find(c.reasonPart), std::string::npos) << a.error;
        EXPECT_TRUE(logs().contains("failed"));
    }
}

TEST_F(HttpClientTest, FileUrlsReadLocalFiles) {
    std::string path =
        tempDir().write("prd/master.json.encrypted.zip", std::string("PK\x03\x04", 4));
    Answer a;
    get("file://" + path, a);
    ASSERT_TRUE(stepUntilAnswered(a));
    EXPECT_TRUE(a.succeeded) << a.error;
    EXPECT_EQ(a.body, std::string("PK\x03\x04", 4));
}

TEST_F(HttpClientTest, AStalledServerEndsWithAnErrorAfterTheReadTimeOut) {
    TestServer srv;
    srv.server().Get("/api/time", [&srv](const httplib::Request&, httplib::Response& res) {
        srv.waitForRelease(); // accepts, reads the request, never answers
        res.set_content("late", "text/plain");
    });
    // One second is far below the 60 s guard in stepUntil(), so a time-out that is not applied
    // shows up as a failed wait.
    HttpClient::getInstance()->setTimeoutForRead(1);
    Answer a;
    get(srv.url("/api/time"), a);
    ASSERT_TRUE(stepUntilAnswered(a)) << "the request hung";
    EXPECT_FALSE(a.succeeded);
    EXPECT_NE(a.error.find("timed out"), std::string::npos) << a.error;
    srv.release();
}

TEST_F(HttpClientTest, TheConnectTimeOutStaysInForceForLaterRequests) {
    FullBacklogListener listener;
    auto* client = HttpClient::getInstance();
    // 120 s lies beyond the 60 s guard of stepUntil(), so a lost connect time-out fails the test
    // instead of being covered up by the read time-out.
    client->setTimeoutForRead(120); // only the connect time-out can end these in time
    client->setTimeoutForConnect(1);
    Answer first;
    get(listener.url(), first);
    ASSERT_TRUE(stepUntilAnswered(first)) << "the connect time-out was not applied";
    EXPECT_FALSE(first.succeeded);
    EXPECT_NE(first.error.find("timed out"), std::string::npos) << first.error;

    // A time-out of 0 keeps the one set before.
    client->setTimeoutForConnect(0);
    EXPECT_EQ(client->getTimeoutForConnect(), 1);
    Answer second;
    get(listener.url(), second);
    ASSERT_TRUE(stepUntilAnswered(second)) << "the connect time-out was lost";
    EXPECT_FALSE(second.succeeded);
}

TEST_F(HttpClientTest, BodiesOfSeveralMegabytesArriveWhole) {
    // The extra 123 bytes make the size 6291579, which is no multiple of a usual buffer size, so a
    // last, partly filled chunk has to arrive too.
    std::string big(6 * 1024 * 1024 + 123, '\0');
    // Each byte is bits 24 to 31 of the product, so the content varies along the body: index 0
    // gives 0x00, index 1 gives 0x9E. Chunks that are lost, repeated or swapped then show up,
    // which a constant fill would hide.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 2654435761u) >> 24);
    TestServer srv;
    srv.server().Get("/prd/talk.json.encrypted.zip",
                     [&big](const httplib::Request&, httplib::Response& res) {
                         res.set_content(big, "application/zip");
                     });
    Answer a;
    get(srv.url("/prd/talk.json.encrypted.zip"), a);
    ASSERT_TRUE(stepUntilAnswered(a));
    EXPECT_TRUE(a.succeeded) << a.error;
    EXPECT_EQ(a.body.size(), big.size());
    // Compared as a plain truth value so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(a.body == big);

    // Beyond the limit the request fails instead of filling memory.
    HttpClient::getInstance()->setMaxResponseSize(1024 * 1024);
    Answer capped;
    get(srv.url("/prd/talk.json.encrypted.zip"), capped);
    ASSERT_TRUE(stepUntilAnswered(capped));
    EXPECT_FALSE(capped.succeeded);
    EXPECT_NE(capped.error.find("larger than"), std::string::npos) << capped.error;
}

TEST_F(HttpClientTest, ADetachedCallbackDropsTheLateAnswer) {
    TestServer srv;
    std::atomic<int> requests{0};
    srv.server().Get("/api/time", [&](const httplib::Request&, httplib::Response& res) {
        // Only the first request stalls. The second is answered while the first is still held,
        // which also shows that a stalled transfer does not block the ones after it.
        if (++requests == 1)
            srv.waitForRelease();
        res.set_content("{\"serverTime\":1}", "application/json");
    });
    // The first query is cut off by a second one, as the server-time helper does.
    Answer first, second;
    // Built by hand rather than through get(), because the test needs the pointer later to detach
    // the callback.
    auto* kept = new HttpRequest();
    kept->setUrl(srv.url("/api/time"));
    kept->setResponseCallback([&first](HttpClient*, HttpResponse*) { first.called = true; });
    HttpClient::getInstance()->send(kept);
    // Waits until the server has the first request. This makes sure that it is the one that
    // stalls, and that the callback is detached from a transfer already in flight.
    while (requests < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kept->detachResponseCallback();
    kept->release(); // the client still holds it
    get(srv.url("/api/time"), second);
    ASSERT_TRUE(stepUntilAnswered(second));
    srv.release();
    // Checking the flag before this point would prove nothing: the late answer must first have
    // come in and been dealt with.
    ASSERT_TRUE(stepUntilIdle());
    EXPECT_FALSE(first.called);
    EXPECT_TRUE(second.succeeded);
    EXPECT_TRUE(logs().contains("dropped"));
}

TEST_F(HttpClientTest, ManyRequestsAllAnswerOnTheMainThread) {
    TestServer srv;
    // The server echoes the number from the path, so an answer handed to the wrong request is seen
    // in its body.
    srv.server().Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.matches[1].str(), "text/plain");
    });
    // Sized in full before the first request, because the callbacks hold references to the
    // elements and growing the vector would move them.
    std::vector<Answer> answers(24);
    for (size_t i = 0; i < answers.size(); ++i)
        get(srv.url("/n/" + std::to_string(i)), answers[i]);
    ASSERT_TRUE(stepUntilIdle());
    for (size_t i = 0; i < answers.size(); ++i) {
        // Exactly one call each: 0 would be a lost answer, 2 a repeated one.
        EXPECT_EQ(answers[i].calls, 1) << i;
        EXPECT_EQ(answers[i].body, std::to_string(i));
        EXPECT_EQ(answers[i].thread, std::this_thread::get_id());
    }
}

TEST_F(HttpClientTest, ShuttingDownCutsOffTransfersInFlight) {
    TestServer srv;
    std::atomic<bool> arrived{false};
    srv.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        srv.waitForRelease();
    });
    HttpClient::getInstance()->setTimeoutForRead(120);
    Answer a;
    get(srv.url("/stall"), a);
    // The shutdown must meet a transfer the server is already working on, not one still waiting to
    // start.
    while (!arrived)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HttpClient::destroyInstance(); // returns without waiting for the server
    // If the shutdown had left an answer queued, these frames would deliver it.
    step(3);
    EXPECT_FALSE(a.called);
    srv.release();

    // A new client works as before.
    srv.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    // get() asks for the instance again, which creates a fresh client after the old one was
    // destroyed.
    Answer b;
    get(srv.url("/ok"), b);
    ASSERT_TRUE(stepUntilAnswered(b));
    EXPECT_TRUE(b.succeeded);
}

} // namespace
