#include "DevServer.h"

#include <engine/Utf8.h>

#include <httplib.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace moravi::server {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// Time a client has to send its whole request head.
constexpr auto kRequestDeadline = std::chrono::seconds(10);
/// Time a client has to take the whole answer (the largest archive is a few MB).
constexpr auto kResponseDeadline = std::chrono::seconds(60);
/// Longest request head taken.
constexpr size_t kMaxHeadBytes = 16 * 1024;
/// Longest silence within a request head or while an answer is taken, per read or write.
constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 5;
/// Connections waiting to be accepted.
constexpr int kListenQueue = 128;

const char* kDefaultWall = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>おすすめアプリ</title></head>
<body><ul id="js-service"></ul></body></html>
)";

// The root's real path with a trailing '/', or "" when it does not resolve.
std::string realFolder(const std::string& dir) {
    std::error_code ec;
    std::string real = fs::canonical(dir, ec).string();
    if (ec || real.empty())
        return "";
    if (real.back() != '/')
        real += '/';
    return real;
}

// A regular file below the root, read whole: links are followed only while the file they
// reach stays inside the root (a linked folder or file pointing elsewhere is not served).
bool readFileInRoot(const std::string& realRoot, const std::string& path, std::string& out) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec || realRoot.empty() || real.string().compare(0, realRoot.size(), realRoot) != 0 ||
        !fs::is_regular_file(real, ec))
        return false;
    std::ifstream in(real, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

const char* contentTypeOf(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        const size_t n = std::strlen(ext);
        return name.size() > n && name.compare(name.size() - n, n, ext) == 0;
    };
    if (endsWith(".png"))
        return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return "image/jpeg";
    if (endsWith(".html"))
        return "text/html; charset=utf-8";
    if (endsWith(".css"))
        return "text/css";
    if (endsWith(".zip"))
        return "application/zip";
    return "application/octet-stream";
}

// A request target whose percent escapes are all complete ("%zz" and a trailing "%4" are
// not); the library would pass them on undecoded.
bool hasWellFormedEscapes(const std::string& target) {
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] != '%')
            continue;
        if (i + 2 >= target.size() || !std::isxdigit(static_cast<unsigned char>(target[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(target[i + 2])))
            return false;
        i += 2;
    }
    return true;
}

// The plain-text body of a refusal.
std::string reasonLine(int status) {
    switch (status) {
    case 400:
        return "Bad Request\n";
    case 405:
        return "Method Not Allowed\n";
    case 408:
        return "Request Timeout\n";
    case 413:
        return "Payload Too Large\n";
    case 431:
        return "Request Header Fields Too Large\n";
    default:
        return std::to_string(status) + "\n";
    }
}

// Sets the refusal of a request this server does not serve (another method, a body, a
// broken escape) into res; false for a request to route.
bool refuse(const httplib::Request& req, httplib::Response& res) {
    int status = 0;
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        status = 405;
    } else if (req.has_header("Transfer-Encoding") ||
               std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) != 0) {
        status = 413;
    } else if (!hasWellFormedEscapes(req.target)) {
        status = 400;
    } else {
        return false;
    }
    res.status = status;
    res.set_content(reasonLine(status), "text/plain");
    return true;
}

bool waitFor(int fd, short events, int timeoutMs) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc > 0)
            return true; // ready, or hung up / failed: the read or write says which
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

// The one piece the library does not have: its reads and writes have a time-out each, so a
// client sending a byte every few seconds could hold a request (and a server thread, and
// the stop) for ever, and a request line without an end grows without a limit. This stream
// gives the whole request head a deadline and a size, and the library reads the request
// through it (Server::process_request).
class HeadLimitedStream final : public httplib::Stream {
public:
    HeadLimitedStream(int fd, time_t readTimeout, time_t writeTimeout)
        : _fd(fd), _readTimeoutMs(static_cast<int>(readTimeout * 1000)),
          _writeTimeoutMs(static_cast<int>(writeTimeout * 1000)),
          _headDeadline(Clock::now() + kRequestDeadline),
          _answerDeadline(_headDeadline + kResponseDeadline) {}

    /// The head has been read: its size limit no longer applies, and the answer gets a
    /// deadline of its own.
    void headDone() {
        _inHead = false;
        _answerDeadline = Clock::now() + kResponseDeadline;
    }
    bool timedOut() const { return _timedOut; }
    bool tooLong() const { return _tooLong; }
    bool wroteAnything() const { return _wrote; }

    bool is_readable() const override {
        const int waitMs = readWaitMs();
        return _pos < _buf.size() || (waitMs > 0 && waitFor(_fd, POLLIN, waitMs));
    }
    bool is_writable() const override {
        const int waitMs = waitLeftMs(_writeTimeoutMs, _answerDeadline);
        return waitMs > 0 && waitFor(_fd, POLLOUT, waitMs);
    }

    ssize_t read(char* ptr, size_t size) override {
        if (_inHead && _consumed >= kMaxHeadBytes) {
            _tooLong = true;
            return 0; // ends the head here: the library answers it as an error
        }
        if (_pos == _buf.size()) {
            const int waitMs = readWaitMs();
            if (waitMs <= 0 || !waitFor(_fd, POLLIN, waitMs)) {
                _timedOut = _inHead;
                return -1;
            }
            _buf.resize(4096);
            ssize_t n;
            do
                n = ::recv(_fd, _buf.data(), _buf.size(), 0);
            while (n < 0 && errno == EINTR);
            _buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
            _pos = 0;
            if (n <= 0)
                return n;
        }
        size_t n = std::min(size, _buf.size() - _pos);
        if (_inHead)
            n = std::min(n, kMaxHeadBytes - _consumed);
        std::memcpy(ptr, _buf.data() + _pos, n);
        _pos += n;
        _consumed += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        const int waitMs = waitLeftMs(_writeTimeoutMs, _answerDeadline);
        if (waitMs <= 0 || !waitFor(_fd, POLLOUT, waitMs))
            return -1;
        ssize_t n;
        do
            n = ::send(_fd, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        _wrote = _wrote || n > 0;
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return _fd; }

private:
    int readWaitMs() const {
        return _inHead ? waitLeftMs(_readTimeoutMs, _headDeadline) : _readTimeoutMs;
    }
    // The library's time-out for one read or write, cut short by the deadline.
    static int waitLeftMs(int timeoutMs, Clock::time_point deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        return static_cast<int>(std::min<long long>(left.count(), timeoutMs));
    }

    template <typename Get> void address(Get get, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        char host[NI_MAXHOST] = "";
        char serv[NI_MAXSERV] = "";
        if (get(_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0 &&
            ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv,
                          sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(serv);
        }
    }

    int _fd;
    int _readTimeoutMs;
    int _writeTimeoutMs;
    Clock::time_point _headDeadline;
    Clock::time_point _answerDeadline; // the answer, even to a head that came too late
    std::vector<char> _buf;
    size_t _pos = 0;
    size_t _consumed = 0;
    bool _inHead = true;
    bool _timedOut = false;
    bool _tooLong = false;
    bool _wrote = false;
};

} // namespace

// The library's server with one request per connection read through HeadLimitedStream,
// and every open connection known, so that stop can cut them instead of waiting for them.
class DevServer::HttpServer final : public httplib::Server {
public:
    /// Cuts every open connection; connections that arrive later are closed at once.
    void cutConnections() {
        std::lock_guard<std::mutex> lock(_mutex);
        _cutting = true;
        for (int fd : _open)
            ::shutdown(fd, SHUT_RDWR);
    }
    void allowConnections() {
        std::lock_guard<std::mutex> lock(_mutex);
        _cutting = false;
    }
    /// The library listens with a queue of 5 pending connections: a burst of more (the
    /// game fetches its archives at once, a test opens twenty) loses connection attempts,
    /// which the clients retry only after a second. Listening again on the bound socket
    /// only lengthens the queue.
    void lengthenListenQueue() { ::listen(svr_sock_, kListenQueue); }
    /// Also told of the requests the library itself gives up on without an answer.
    httplib::Logger logger;

    /// 408 or 431 when the head of the request on this thread came too late or was too
    /// long (the library then answers 400 or 414), else 0. For the error handler.
    static int headFault() {
        return t_stream ? (t_stream->timedOut() ? 408 : t_stream->tooLong() ? 431 : 0) : 0;
    }
    /// The client of the request on this thread, for requests that broke off before the
    /// library noted it.
    static std::string remoteAddress() {
        std::string ip = "-";
        int port = 0;
        if (t_stream)
            t_stream->get_remote_ip_and_port(ip, port);
        return ip;
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_cutting) {
                ::close(sock);
                return false;
            }
            _open.insert(sock);
        }
        HeadLimitedStream stream(sock, read_timeout_sec_, write_timeout_sec_);
        t_stream = &stream;
        bool closed = false;
        const bool ok = process_request(stream, true, closed,
                                        [&stream](httplib::Request&) { stream.headDone(); });
        if (!ok && stream.timedOut() && !stream.wroteAnything()) {
            // The request line itself did not arrive in time (the library gives up without
            // an answer there).
            static const char kTimeout[] = "HTTP/1.1 408 Request Timeout\r\nContent-Length: "
                                           "0\r\nConnection: close\r\n\r\n";
            stream.write(kTimeout, sizeof kTimeout - 1);
            if (logger) {
                httplib::Response res;
                res.status = 408;
                logger(httplib::Request(), res);
            }
        }
        t_stream = nullptr;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _open.erase(sock);
        }
        // What a refused request still had in flight (a body) is never read.
        ::shutdown(sock, SHUT_WR);
        ::close(sock);
        return ok;
    }

    static thread_local HeadLimitedStream* t_stream;
    std::mutex _mutex;
    std::set<int> _open;
    bool _cutting = false;
};

thread_local HeadLimitedStream* DevServer::HttpServer::t_stream = nullptr;

struct DevServer::Impl {
    Options options;
    std::string realRoot;
    Logger logger;
    TimeSource timeSource;
    ArchiveHook archiveHook;
    HttpServer server;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};
    int port = 0;

    void serveFile(const std::string& folder, const std::string& name, const char* type,
                   httplib::Response& res) const {
        std::string body;
        if (!isPlainFileName(name) ||
            !readFileInRoot(realRoot, options.root + "/" + folder + name, body)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        res.set_content(body, type ? type : contentTypeOf(name));
    }
};

DevServer::DevServer(Options options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
}

DevServer::~DevServer() {
    stop();
}

void DevServer::setLogger(Logger logger) {
    _impl->logger = std::move(logger);
}

void DevServer::setTimeSource(TimeSource source) {
    _impl->timeSource = std::move(source);
}

void DevServer::setArchiveHook(ArchiveHook hook) {
    _impl->archiveHook = std::move(hook);
}

bool DevServer::isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name[0] == '.')
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

bool DevServer::start(std::string* error) {
    if (_impl->running)
        return true;
    Impl* impl = _impl.get();
    auto& svr = impl->server;
    const auto& o = impl->options;

    std::error_code ec;
    if (!fs::is_directory(o.root, ec)) {
        if (error)
            *error = "the root folder " + o.root + " does not exist";
        return false;
    }
    impl->realRoot = realFolder(o.root);

    svr.set_read_timeout(kReadTimeoutSeconds);
    svr.set_write_timeout(kWriteTimeoutSeconds);
    // Head and body go out in two writes; without this the body waits for the head's ACK.
    svr.set_tcp_nodelay(true);
    const size_t threads = std::max<size_t>(1, o.threads);
    svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Nothing served here takes a body; the pre-routing handler refuses every request that
    // has one before the library would read it, and this bounds what could slip past.
    svr.set_payload_max_length(0);

    // Nothing served here takes a body: a request that would send one is refused from its
    // head alone, before the library reads anything more, and before it would invite the
    // body with "100 Continue".
    svr.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        return refuse(req, res) ? httplib::Server::HandlerResponse::Handled
                                : httplib::Server::HandlerResponse::Unhandled;
    });
    svr.set_expect_100_continue_handler([](const httplib::Request& req, httplib::Response& res) {
        return refuse(req, res) ? res.status : 100;
    });
    svr.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (const int fault = HttpServer::headFault()) {
                res.status = fault;
                res.set_content(reasonLine(fault), "text/plain");
            }
            return httplib::Server::HandlerResponse::Unhandled;
        }));

    svr.Get(R"(/prd/(.*))", [impl](const httplib::Request& req, httplib::Response& res) {
        // The path arrives decoded, so "%2e%2e" is already ".." here.
        const std::string name = req.matches[1];
        std::string body;
        int status = 200;
        if (impl->archiveHook && impl->archiveHook(name, status, body)) {
            if (status < 0) {
                // A server that dies while it sends: the whole body is announced (and a
                // byte more, so even an empty one is cut), half of it sent, then the
                // connection is dropped.
                res.status = 200;
                auto shared = std::make_shared<std::string>(std::move(body));
                res.set_content_provider(shared->size() + 1, "application/octet-stream",
                                         [shared](size_t offset, size_t, httplib::DataSink& sink) {
                                             const size_t half = shared->size() / 2;
                                             if (offset < half) {
                                                 sink.write(shared->data() + offset, half - offset);
                                                 return true;
                                             }
                                             return false;
                                         });
                return;
            }
            res.status = status;
            res.set_content(body, "application/octet-stream");
            return;
        }
        const bool zip = name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0;
        impl->serveFile("", name, zip ? "application/zip" : "application/octet-stream", res);
    });
    svr.Get(R"(/pages/(.*))", [impl](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const bool html = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0;
        impl->serveFile("pages/", name,
                        html ? "text/html; charset=utf-8" : "application/octet-stream", res);
    });
    svr.Get("/api/time", [impl](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        const double now =
            impl->timeSource ? impl->timeSource() : static_cast<double>(std::time(nullptr));
        res.set_content("{\"serverTime\":" + std::to_string(static_cast<long long>(now)) + "}",
                        "application/json");
    });
    auto wall = [impl](const httplib::Request&, httplib::Response& res) {
        std::string page;
        if (!readFileInRoot(impl->realRoot, impl->options.root + "/wall/index.html", page))
            page = kDefaultWall;
        res.set_content(page, "text/html; charset=utf-8");
    };
    svr.Get("/wall/", wall);
    svr.Get("/wall", wall);
    // The wall page's own files (its app icons), plain names from the root's wall/ folder.
    svr.Get(R"(/wall/(.+))", [impl](const httplib::Request& req, httplib::Response& res) {
        impl->serveFile("wall/", req.matches[1], nullptr, res);
    });
    const httplib::Logger log = [impl](const httplib::Request& req, const httplib::Response& res) {
        if (!impl->logger)
            return;
        // Method and path are the client's own bytes (the path decoded): escaped, so that
        // they cannot forge or break a line.
        const std::string remote =
            req.remote_addr.empty() ? HttpServer::remoteAddress() : req.remote_addr;
        impl->logger(remote + " " + engine::Utf8::printable(req.method.empty() ? "-" : req.method) +
                     " " + engine::Utf8::printable(req.path.empty() ? "-" : req.path) + " " +
                     std::to_string(res.status) + " " + std::to_string(res.body.size()));
    };
    svr.set_logger(log);
    svr.logger = log;

    // The library's default also sets SO_REUSEPORT, with which a second server could bind
    // the same port and silently take half of the requests. Reusing an address in TIME_WAIT
    // is all a restart needs.
    svr.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    if (o.port == 0) {
        impl->port = svr.bind_to_any_port(o.host.c_str());
        if (impl->port <= 0) {
            if (error)
                *error = "cannot listen on " + o.host;
            return false;
        }
    } else {
        if (!svr.bind_to_port(o.host.c_str(), o.port)) {
            if (error)
                *error = "cannot listen on " + o.host + ":" + std::to_string(o.port);
            return false;
        }
        impl->port = o.port;
    }
    svr.lengthenListenQueue();
    svr.allowConnections();
    impl->running = true;
    impl->finished = false;
    try {
        impl->thread = std::thread([impl] {
            impl->server.listen_after_bind();
            impl->finished = true;
        });
    } catch (const std::exception& e) {
        impl->running = false;
        if (error)
            *error = std::string("cannot start the server thread: ") + e.what();
        return false;
    }
    // A stop that comes before the thread has begun to listen would be lost, so start
    // returns only once the server accepts connections.
    while (!svr.is_running() && !impl->finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (impl->finished) {
        impl->thread.join();
        impl->running = false;
        if (error)
            *error = "the server stopped at once on " + o.host + ":" + std::to_string(impl->port);
        return false;
    }
    return true;
}

void DevServer::stop() {
    if (!_impl || !_impl->running.exchange(false))
        return;
    // The listening socket closes first, then slow or stalled clients are cut rather than
    // waited for; the library joins its threads once they have let go.
    _impl->server.stop();
    _impl->server.cutConnections();
    if (_impl->thread.joinable())
        _impl->thread.join();
}

bool DevServer::isRunning() const {
    return _impl->running;
}

int DevServer::port() const {
    return _impl->port;
}

std::string DevServer::baseAddress() const {
    return "http://" + _impl->options.host + ":" + std::to_string(_impl->port);
}

} // namespace moravi::server
