// The development server: archives byte for byte, nothing outside its folder, the clock,
// the wall page, and a clean start and stop.
#include "DevServer.h"

#include "TempDir.h"

#include <engine/Json.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

using moravi::server::DevServer;

namespace {

// Keeps both defaults when the socket, the connection or the parsing of the answer fails, so a
// comparison with 200 or 404 fails plainly instead of working on half an answer.
struct Answer {
    int status = 0; // 0: no connection
    std::string body;
};

// A raw GET, so the path reaches the server exactly as written ("/prd/../x" included).
Answer rawGet(int port, const std::string& path) {
    Answer a;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return a;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return a;
    }
    // "Connection: close" matters: the loop below reads until the server closes and has no timeout
    // of its own.
    std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ::send(fd, request.data(), request.size(), 0);
    std::string response;
    char buf[8192];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0)
        response.append(buf, static_cast<size_t>(n));
    ::close(fd);
    // In "HTTP/1.1 404 Not Found" the first space is at index 8, so atoi starts at index 9 and
    // stops at the next space: 404. An answer without a complete head leaves the status at 0.
    size_t space = response.find(' ');
    size_t end = response.find("\r\n\r\n");
    if (space == std::string::npos || end == std::string::npos)
        return a;
    a.status = std::atoi(response.c_str() + space + 1);
    // Skips the four bytes of the empty line and keeps the rest untouched, zero bytes included.
    // Content-Length is not consulted, so missing or extra bytes show up in the comparison.
    a.body = response.substr(end + 4);
    return a;
}

// A connection to the server on loopback (-1 when it cannot be made).
int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // When socket() fails, fd is already -1 and connect is not tried, so both failures reach the
    // caller as the same value.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// Everything the server sends until it closes; gives up after ten seconds of silence, so a
// server that holds a connection fails the test instead of blocking it.
std::string readToClose(int fd) {
    std::string text;
    char buf[8192];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait, not to the whole answer. A timeout (0) and a poll error
        // (-1) both add the marker that tests search for.
        if (::poll(&p, 1, 10000) <= 0)
            return text + "<no close>";
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // An orderly end (0) and a reset (-1) both count as closed, since the callers only ask
        // whether the server let go of the connection.
        if (n <= 0)
            return text;
        text.append(buf, static_cast<size_t>(n));
    }
}

// Sends raw bytes as a request and returns the whole answer.
std::string exchange(int port, const std::string& request) {
    // The sending side stays open while the answer is read, so the server gets no end of input as
    // a hint that the request is over. MSG_NOSIGNAL turns a write to an already closed connection
    // into an error return; SIGPIPE would end the whole test program.
    const int fd = connectTo(port);
    if (fd < 0)
        return "";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer = readToClose(fd);
    ::close(fd);
    return answer;
}

// Gives each test its own running server over a fresh folder, plus a second folder the server is
// not told about. Text from that second folder in an answer means that a path or a link led out of
// the root.
class DevServerTest : public testing::Test {
protected:
    void SetUp() override {
        // The fixed seed gives the same 50000 bytes on each run. They range over 0 to 255, so
        // handling them as text would show, and they exceed the 8192-byte read buffer, so the body
        // takes at least seven reads.
        std::mt19937 gen(7);
        for (int i = 0; i < 50000; ++i)
            archive += static_cast<char>(gen() & 0xFF);
        root.write("master.json.encrypted.zip", archive);
        root.write("sub/inner.zip", "inner");
        outside.write("secret.txt", "secret");
        // The link has an acceptable name and lies in the root; only its target is outside.
        // Checking the requested name alone would let it through.
        std::filesystem::create_symlink(outside.path() + "secret.txt", root.path() + "link.zip");
        // Port 0 lets the system pick a free port, so tests can run side by side. The real number
        // is known only after start(), from port().
        server = std::make_unique<DevServer>(DevServer::Options{root.path(), "127.0.0.1", 0});
        // Set before start(), so the first request is already logged. The lock is needed because
        // the server calls this from its own threads.
        server->setLogger([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use port()
        // without checking it again.
        ASSERT_TRUE(server->start(&error)) << error;
        ASSERT_GT(server->port(), 0);
    }

    testing_support::TempDir root, outside;
    std::string archive;
    // Guards log. Tests that read the lines stop the server first and then take this lock.
    std::mutex logMutex;
    std::vector<std::string> log;
    // Last, so it stops first: its workers may still be logging a request that was
    // answered a moment ago.
    std::unique_ptr<DevServer> server;
};

} // namespace

TEST_F(DevServerTest, ServesAnArchiveByteForByte) {
    // The file lies directly in the root: "/prd/" is a prefix of the address, not a folder on
    // disk.
    Answer a = rawGet(server->port(), "/prd/master.json.encrypted.zip");
    EXPECT_EQ(a.status, 200);
    // EXPECT_TRUE instead of EXPECT_EQ keeps 50000 random bytes out of the failure message; the
    // size is printed instead.
    EXPECT_TRUE(a.body == archive) << "got " << a.body.size() << " bytes";
    EXPECT_EQ(server->baseAddress(), "http://127.0.0.1:" + std::to_string(server->port()));
}

TEST_F(DevServerTest, ServesNothingButPlainFilesOfItsFolder) {
    // Several of these exist on disk, such as sub/inner.zip, sub and link.zip, so their 404 comes
    // from a rule and not from a missing file. The "%00" path decodes to the archive's name, a
    // zero byte and ".txt"; a C string function would stop at the zero and open the archive.
    const char* refused[] = {
        "/prd/../x",
        "/prd/%2e%2e/x",
        "/prd/%2E%2E/secret.txt",
        "/prd/..%2fsecret.txt",
        "/prd/sub/inner.zip",
        "/prd/sub%2finner.zip",
        "/prd/sub",
        "/prd/",
        "/prd/.hidden",
        "/prd/link.zip",
        "/prd/missing.zip",
        "/prd/master.json.encrypted.zip%00.txt",
        "/other",
    };
    for (const char* path : refused) {
        Answer a = rawGet(server->port(), path);
        EXPECT_EQ(a.status, 404) << path;
        // Two of the paths contain this word themselves, so the answer may not repeat the
        // requested path either.
        EXPECT_EQ(a.body.find("secret"), std::string::npos) << path;
    }
}

TEST_F(DevServerTest, AnswersTheTimeWithinASecondOfTheClock) {
    Answer a = rawGet(server->port(), "/api/time");
    // Read after the answer, so a second may tick over in between: served at 100.9 as 100 and
    // compared at 101.1 as 101 gives a difference of 1, which is still accepted.
    const auto now = static_cast<int64_t>(std::time(nullptr));
    ASSERT_EQ(a.status, 200);
    picojson::value v;
    ASSERT_TRUE(engine::Json::parse(a.body, v));
    int64_t serverTime = 0;
    // The object check has to come first, because picojson's get() with a key asserts that the
    // value is an object.
    ASSERT_TRUE(v.is<picojson::object>() && engine::Json::getInt64(v.get("serverTime"), serverTime))
        << a.body;
    EXPECT_LE(std::llabs(serverTime - now), 1);
}

TEST_F(DevServerTest, WallPageListsServicesWithCategoriesAndMarketLinks) {
    // The root has no wall folder yet, so this answer can only be the built-in page.
    Answer builtIn = rawGet(server->port(), "/wall/");
    EXPECT_EQ(builtIn.status, 200);
    EXPECT_NE(builtIn.body.find("id=\"js-service\""), std::string::npos);

    // The content's page, copied beside the archives, wins over the built-in one.
    const std::string page =
        testing_support::readFile(std::string(MORAVI_SOURCE_DIR) + "/content/wall/index.html");
    // Written while the server runs and after it has answered the same address, so the file has to
    // be looked for at request time, not once at start.
    root.write("wall/index.html", page);
    Answer a = rawGet(server->port(), "/wall/");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, page);
    // The class fragments leave out the closing quote, so they also match where more class names
    // follow.
    for (const char* part : {"id=\"js-service\"", "class=\"girl", "class=\"action",
                             "class=\"houchi", "class=\"others", "hottest", "href=\"market://"})
        EXPECT_NE(a.body.find(part), std::string::npos) << part;
}

TEST_F(DevServerTest, WallIconsAreServedBesideThePageAndNothingElse) {
    // Every picture the content's page names, copied beside it as the build does.
    const std::string wall = std::string(MORAVI_SOURCE_DIR) + "/content/wall/";
    const std::string page = testing_support::readFile(wall + "index.html");
    root.write("wall/index.html", page);
    std::vector<std::string> icons;
    for (size_t at = page.find("src=\""); at != std::string::npos;
         at = page.find("src=\"", at + 1)) {
        // The 5 is the length of src=" with its quote. For src="a.png" found at 0, the name starts
        // at 5 and the closing quote is at 10, so substr(5, 5) gives a.png.
        const size_t end = page.find('"', at + 5);
        icons.push_back(page.substr(at + 5, end - at - 5));
    }
    // With an empty list the loop below would pass without testing anything.
    ASSERT_GE(icons.size(), 3u);
    for (const std::string& icon : icons) {
        SCOPED_TRACE(icon);
        const std::string png = testing_support::readFile(wall + icon);
        // These eight bytes are the PNG signature. Checking the source picture first keeps a bad
        // or missing picture from looking like a server failure.
        ASSERT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << "committed beside the page";
        root.write("wall/" + icon, png);
        Answer a = rawGet(server->port(), "/wall/" + icon);
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.body, png);
    }
    // Both files really exist, one a level above wall/ and one inside it, so the 404s below show a
    // refusal rather than an absent file.
    root.write("secret.txt", "secret");
    root.write("wall/.hidden", "secret");
    for (const char* path : {"/wall/../secret.txt", "/wall/%2e%2e/secret.txt", "/wall/.hidden",
                             "/wall/sub/x.png", "/wall/missing.png"}) {
        Answer a = rawGet(server->port(), path);
        EXPECT_EQ(a.status, 404) << path;
        EXPECT_EQ(a.body.find("secret"), std::string::npos) << path;
    }
}

TEST_F(DevServerTest, LogsOneLinePerRequest) {
    rawGet(server->port(), "/api/time");
    rawGet(server->port(), "/prd/../x");
    // An answer can reach the client before its line is logged. Counting lines without stopping
    // first would race with the workers.
    server->stop();
    std::lock_guard<std::mutex> lock(logMutex);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("GET /api/time 200"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find(" 404"), std::string::npos) << log[1];
}

TEST_F(DevServerTest, StopsCleanlyAndFreesItsPort) {
    // Kept in a variable because the number is needed after the server has stopped.
    const int port = server->port();
    server->stop();
    // A repeated stop must do no harm: the fixture still destroys this server after the test has
    // stopped it.
    server->stop();
    EXPECT_FALSE(server->isRunning());
    EXPECT_EQ(rawGet(port, "/api/time").status, 0);
    // Asks for the same port by number, so start() fails if the first server still holds it.
    DevServer again(DevServer::Options{root.path(), "127.0.0.1", port});
    std::string error;
    EXPECT_TRUE(again.start(&error)) << error;
    EXPECT_EQ(rawGet(port, "/api/time").status, 200);
}

TEST_F(DevServerTest, ATakenPortIsReported) {
    // The fixture's server is listening on this port for the whole test, so the second start must
    // fail and name the port in its message.
    DevServer second(DevServer::Options{root.path(), "127.0.0.1", server->port()});
    std::string error;
    EXPECT_FALSE(second.start(&error));
    EXPECT_NE(error.find(std::to_string(server->port())), std::string::npos) << error;
}

TEST_F(DevServerTest, TheTimeSourceAndTheArchiveHookAnswerInsteadOfTheClockAndTheFolder) {
    DevServer hooked(DevServer::Options{root.path(), "127.0.0.1", 0});
    // The fraction shows that the time is cut and not rounded: rounding .75 would give a last
    // digit of 1 in the answer below.
    hooked.setTimeSource([] { return 1700000000.75; });
    // Returning true makes status and body the answer; false passes the request on to the folder.
    // The name arrives without "/prd/". No such file exists in the root, so the answer below can
    // only come from the hook.
    hooked.setArchiveHook([](const std::string& name, int& status, std::string& body) {
        if (name != "talk.json.encrypted.zip")
            return false;
        status = 200;
        body = "not a zip";
        return true;
    });
    std::string error;
    ASSERT_TRUE(hooked.start(&error)) << error;
    EXPECT_EQ(rawGet(hooked.port(), "/api/time").body, "{\"serverTime\":1700000000}");
    EXPECT_EQ(rawGet(hooked.port(), "/prd/talk.json.encrypted.zip").body, "not a zip");
    // What the hook leaves alone is served from the folder, with its checks.
    EXPECT_TRUE(rawGet(hooked.port(), "/prd/master.json.encrypted.zip").body == archive);
    EXPECT_EQ(rawGet(hooked.port(), "/prd/../x").status, 404);
}

TEST_F(DevServerTest, SlowClientsNeitherKeepOthersWaitingNorHoldTheStop) {
    // Clients that send part of a request and then nothing, more of them than a thread
    // pool of a general server would have.
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) {
        const int fd = connectTo(server->port());
        ASSERT_GE(fd, 0);
        // Two complete header lines but no empty line after them, so the head stays unfinished and
        // the server has to go on waiting for each of these clients.
        const char* part = "GET /api/time HTTP/1.1\r\nHost: x\r\n";
        ::send(fd, part, std::strlen(part), MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    // All twenty connections are still open here, so a server that gave each a worker from a small
    // pool would have none left for this request.
    EXPECT_EQ(rawGet(server->port(), "/api/time").status, 200);
    EXPECT_TRUE(rawGet(server->port(), "/prd/master.json.encrypted.zip").body == archive);
    // The stop cuts them: each sees its connection end (readToClose gives up otherwise).
    server->stop();
    for (int fd : slow) {
        EXPECT_EQ(readToClose(fd).find("<no close>"), std::string::npos);
        ::close(fd);
    }
}

TEST_F(DevServerTest, OnlyGetAndHeadAreServedAndBodiesAreRefusedUnread) {
    // Each expected status ends in a space and is compared as a prefix, so the code is checked
    // exactly and the reason phrase is left open.
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        // A 1 GiB upload announced: answered from the head alone.
        {"post",
         "POST /prd/master.json.encrypted.zip HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\nabc",
         "HTTP/1.1 405 "},
        // Refused at once, not invited with "100 Continue" first.
        {"post expecting to continue",
         "POST /prd/x HTTP/1.1\r\nContent-Length: 1073741824\r\nExpect: 100-continue\r\n\r\n",
         "HTTP/1.1 405 "},
        {"put", "PUT /x HTTP/1.1\r\n\r\n", "HTTP/1.1 405 "},
        {"get with a body", "GET /api/time HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello",
         "HTTP/1.1 413 "},
        {"chunked get", "GET /api/time HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 413 "},
        {"not http", "hello\r\n\r\n", "HTTP/1.1 400 "},
        {"broken escape", "GET /prd/%zz HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
        {"head too long", "GET /" + std::string(40000, 'a'), "HTTP/1.1 431 "},
        {"head", "HEAD /prd/master.json.encrypted.zip HTTP/1.1\r\n\r\n", "HTTP/1.1 200 "},
    };
    for (const auto& c : cases) {
        // Several requests are never completed: the first POST announces 1073741824 bytes and
        // sends three, and the long head has 40005 characters and no line end. An answer proves
        // that the server decided without waiting for the rest.
        const std::string answer = exchange(server->port(), c.request);
        EXPECT_EQ(answer.compare(0, std::strlen(c.status), c.status), 0)
            << c.what << ": " << answer;
        // Answering is not enough: the server also has to close, or the unread body would keep the
        // connection occupied.
        EXPECT_EQ(answer.find("<no close>"), std::string::npos) << c.what;
    }
    // HEAD announces the length that GET would send, 50000 here, and ends after the empty line. As
    // exchange reads until the close, any body byte would appear in the text.
    const std::string head =
        exchange(server->port(), "HEAD /prd/master.json.encrypted.zip HTTP/1.1\r\n\r\n");
    EXPECT_NE(head.find("Content-Length: " + std::to_string(archive.size())), std::string::npos);
    EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), ""); // no body
}

TEST_F(DevServerTest, RequestPathsAreLoggedWithTheirControlCharactersEscaped) {
    // Decoded, the path holds an escape sequence that clears a terminal and a line feed followed
    // by text shaped like another request's log line. "%209" is a space and then the digit 9.
    rawGet(server->port(), "/prd/%1b[2J%0a1.2.3.4%20GET%20/fake%20200%209");
    server->stop();
    std::lock_guard<std::mutex> lock(logMutex);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].find('\x1b'), std::string::npos) << log[0];
    EXPECT_EQ(log[0].find('\n'), std::string::npos) << log[0];
    // Control characters become visible \x1b and \x0a while decoded spaces stay. The final 404 is
    // the real status; the "200 9" before it belongs to the path.
    EXPECT_NE(log[0].find("GET /prd/\\x1b[2J\\x0a1.2.3.4 GET /fake 200 9 404"), std::string::npos)
        << log[0];
}

TEST_F(DevServerTest, ALinkedFolderInsideTheRootServesNothingFromOutside) {
    outside.write("page.html", "secret page");
    outside.write("icon.png", "secret icon");
    // Here the requested file is an ordinary one and only its parent folder is a link, so looking
    // at the last part of the path would not be enough. The icon below covers the opposite case.
    std::filesystem::create_symlink(outside.path(), root.path() + "pages");
    std::filesystem::create_directories(root.path() + "wall");
    std::filesystem::create_symlink(outside.path() + "icon.png", root.path() + "wall/icon.png");
    for (const char* path : {"/pages/page.html", "/wall/icon.png"}) {
        Answer a = rawGet(server->port(), path);
        EXPECT_EQ(a.status, 404) << path;
        EXPECT_EQ(a.body.find("secret"), std::string::npos) << path;
    }
    // A link that stays inside the root is followed.
    root.write("wall/real.png", "icon");
    std::filesystem::create_symlink(root.path() + "wall/real.png", root.path() + "wall/alias.png");
    EXPECT_EQ(rawGet(server->port(), "/wall/alias.png").body, "icon");
}

TEST(DevServerRoot, AMissingRootIsRefusedAtStart) {
    // Uses no fixture, as no running server is needed. The failure must come from start() with the
    // folder named, not later as a 404 for each request.
    DevServer server(DevServer::Options{"/nonexistent/moravi-master", "127.0.0.1", 0});
    std::string error;
    EXPECT_FALSE(server.start(&error));
    EXPECT_NE(error.find("/nonexistent/moravi-master does not exist"), std::string::npos) << error;
    EXPECT_FALSE(server.isRunning());
}

TEST(DevServerNames, PlainFileNamesOnly) {
    EXPECT_TRUE(DevServer::isPlainFileName("master.json.encrypted.zip"));
    EXPECT_TRUE(DevServer::isPlainFileName("a-b_c.1"));
    // Refused are the empty name, a leading dot, both kinds of slash, a space and a letter outside
    // ASCII. Dots further in are fine, as the archive name above shows.
    for (const char* name : {"", ".", "..", "../x", "a/b", "a\\b", ".zip", "a b", "ä.zip"})
        EXPECT_FALSE(DevServer::isPlainFileName(name)) << name;
}

namespace {

// Everything the child writes until `stop` appears or the pipe closes; gives up after ten
// seconds without output so that a hung program fails the test instead of blocking it.
std::string readUntil(int fd, const std::string& stop) {
    std::string text;
    char buf[1024];
    // Searches all the text so far, so a stop string split over two reads is still found. The
    // result may run past it, as one read takes whatever is there.
    while (text.find(stop) == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0)
            break;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

// The parameter is the number of the signal that ends the program.
class ServerProgramTest : public testing::TestWithParam<int> {};

} // namespace

TEST_P(ServerProgramTest, PrintsItsAddressFirstAndStopsCleanlyOnSignal) {
    const std::string program = std::string(MORAVI_BINARY_DIR) + "/bin/moravi-server";
    if (::access(program.c_str(), X_OK) != 0)
        GTEST_SKIP() << "moravi-server is not built";
    testing_support::TempDir root;
    root.write("talk.json.encrypted.zip", "zip bytes");

    // out[0] is the end this test reads, out[1] the end that becomes the program's standard
    // output.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args{program,     "--root", root.path(), "--host",
                                  "127.0.0.1", "--port", "0"};
    // argv points into the strings of args, so args must stay alive and unchanged until
    // posix_spawn has returned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), ::environ), 0);
    // The write end is closed here as well. While this process held it, the pipe would not end
    // with the program and the last readUntil would sit out its ten seconds.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // The program was given port 0, so its first line is the only way to learn the real port.
    std::string text = readUntil(out[0], "\n");
    const std::string prefix = "http://127.0.0.1:";
    ASSERT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
    const int port = std::atoi(text.c_str() + prefix.size());
    ASSERT_GT(port, 0);
    EXPECT_EQ(rawGet(port, "/prd/talk.json.encrypted.zip").body, "zip bytes");
    EXPECT_EQ(rawGet(port, "/prd/%2e%2e/x").status, 404);
    // Waits until the second request is logged, so both lines are known to be written before the
    // signal arrives.
    text += readUntil(out[0], " 404");

    // Two clients in the middle of a request do not hold the stop up.
    std::vector<int> slow;
    for (int i = 0; i < 2; ++i) {
        slow.push_back(connectTo(port));
        ::send(slow.back(), "GET /api", 8, MSG_NOSIGNAL);
    }
    ::kill(pid, GetParam());
    int status = 0;
    pid_t ended = 0;
    // 1000 rounds of 10 ms. With WNOHANG, waitpid returns 0 while the program runs, its pid once
    // it has ended and -1 on an error, which also ends the loop.
    for (int i = 0; i < 1000 && ended == 0; ++i) { // gives up after ten seconds
        ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int fd : slow)
        ::close(fd);
    // Kills and collects a hung program before the assertion below can leave the test, so no
    // process stays behind.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_EQ(ended, pid) << "still running ten seconds after the signal";
    // The program is not expected to print this byte, so the read goes on until the pipe closes.
    text += readUntil(out[0], "\x01"); // the rest, up to the end of the output
    ::close(out[0]);
    // Fails when the signal itself ended the program, which is the default action; the program has
    // to catch it and return 0.
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("GET /prd/talk.json.encrypted.zip 200"), std::string::npos) << text;
    // The request was sent with %2e%2e, so this also shows that the log holds the decoded path.
    EXPECT_NE(text.find("GET /prd/../x 404"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(DevServer, ServerProgramTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             // Names the two runs after their signals instead of 0 and 1.
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });
