#include "DevServer.h"

#include <engine/Utf8.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

// A small HTTP/1.1 server of our own rather than a general library's: it only ever serves
// GET and HEAD of a few files, and what it must guarantee is about the clients it does not
// trust. Every connection carries one request and gets a deadline for it, bodies are
// refused unread, stop cuts every connection at once, and what a client sent is escaped
// before it reaches a log line.

namespace moravi::server {
namespace {

using Clock = std::chrono::steady_clock;

/// Time a client has to send its whole request head.
constexpr auto kRequestDeadline = std::chrono::seconds(10);
/// Time a client has to take the whole answer (the largest archive is a few MB).
constexpr auto kResponseDeadline = std::chrono::seconds(60);
/// Longest request head taken.
constexpr size_t kMaxHeadBytes = 16 * 1024;
/// Connections served at once; one more is answered 503 at once.
constexpr int kMaxConnections = 64;

struct Answer {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::string extraHeaders;
};

const char* reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

Answer notFound() {
    Answer a;
    a.status = 404;
    a.body = "not found\n";
    return a;
}

Answer plainError(int status) {
    Answer a;
    a.status = status;
    a.body = std::string(reasonOf(status)) + "\n";
    return a;
}

// The path of a request target, percent-decoded; false for a broken escape.
bool decodePath(const std::string& target, std::string& out) {
    const std::string path = target.substr(0, target.find('?'));
    out.clear();
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '%') {
            auto hex = [](char h) {
                return h >= '0' && h <= '9'   ? h - '0'
                       : h >= 'a' && h <= 'f' ? h - 'a' + 10
                       : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                              : -1;
            };
            if (i + 2 >= path.size())
                return false;
            const int hi = hex(path[i + 1]);
            const int lo = hex(path[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        out += c; // a NUL never makes a plain file name, so it is simply not found
    }
    return !out.empty() && out[0] == '/';
}

// A folder's real path with a trailing '/', or "" when it does not resolve.
std::string realFolder(const std::string& dir) {
    char buf[PATH_MAX];
    if (!::realpath(dir.c_str(), buf))
        return "";
    std::string real = buf;
    if (real.empty() || real.back() != '/')
        real += '/';
    return real;
}

// A regular file below the root, read whole: links are followed only while the file they
// reach stays inside the root (a linked folder or file pointing elsewhere is not served).
bool readFileInRoot(const std::string& realRoot, const std::string& path, std::string& out) {
    char buf[PATH_MAX];
    if (realRoot.empty() || !::realpath(path.c_str(), buf))
        return false;
    const std::string real = buf;
    if (real.compare(0, realRoot.size(), realRoot) != 0)
        return false;
    struct stat st;
    if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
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

const char* kDefaultWall = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>おすすめアプリ</title></head>
<body><ul id="js-service"></ul></body></html>
)";

std::string lowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Waits until fd is ready for `events` or the deadline passes; false on timeout or error.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (rc > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (rc < 0 && errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const char* data, size_t size, Clock::time_point deadline) {
    while (size > 0) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

struct DevServer::Impl {
    Options options;
    std::string realRoot;
    Logger logger;
    TimeSource timeSource;
    ArchiveHook archiveHook;

    int listenFd = -1;
    int wakePipe[2] = {-1, -1};
    std::thread acceptThread;
    std::atomic<bool> running{false};
    int port = 0;

    std::mutex mutex;
    std::condition_variable idle;
    std::set<int> connections; // open client sockets, cut by stop
    int active = 0;            // connection threads still running

    void acceptLoop();
    void serve(int fd, std::string remote);
    Answer route(const std::string& method, const std::string& path);
    Answer file(const std::string& folder, const std::string& name, const char* type);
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

Answer DevServer::Impl::file(const std::string& folder, const std::string& name, const char* type) {
    Answer a;
    if (!isPlainFileName(name) ||
        !readFileInRoot(realRoot, options.root + "/" + folder + name, a.body))
        return notFound();
    a.contentType = type ? type : contentTypeOf(name);
    return a;
}

Answer DevServer::Impl::route(const std::string& method, const std::string& path) {
    if (method != "GET" && method != "HEAD") {
        Answer a = plainError(405);
        a.extraHeaders = "Allow: GET, HEAD\r\n";
        return a;
    }
    auto after = [&](const char* prefix, std::string& rest) {
        const size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0)
            return false;
        rest = path.substr(n);
        return true;
    };
    std::string name;
    if (after("/prd/", name)) {
        Answer a;
        if (archiveHook && archiveHook(name, a.status, a.body)) {
            a.contentType = "application/octet-stream";
            return a;
        }
        const bool zip = name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0;
        return file("", name, zip ? "application/zip" : "application/octet-stream");
    }
    if (after("/pages/", name)) {
        const bool html = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0;
        return file("pages/", name, html ? "text/html; charset=utf-8" : "application/octet-stream");
    }
    if (path == "/api/time") {
        Answer a;
        a.extraHeaders = "Cache-Control: no-store\r\n";
        const double now = timeSource ? timeSource() : static_cast<double>(std::time(nullptr));
        a.body = "{\"serverTime\":" + std::to_string(static_cast<long long>(now)) + "}";
        a.contentType = "application/json";
        return a;
    }
    if (path == "/wall/" || path == "/wall") {
        Answer a;
        if (!readFileInRoot(realRoot, options.root + "/wall/index.html", a.body))
            a.body = kDefaultWall;
        a.contentType = "text/html; charset=utf-8";
        return a;
    }
    // The wall page's own files (its app icons), plain names from the root's wall/ folder.
    if (after("/wall/", name))
        return file("wall/", name, nullptr);
    return notFound();
}

void DevServer::Impl::serve(int fd, std::string remote) {
    const auto deadline = Clock::now() + kRequestDeadline;
    std::string head;
    char buf[4096];
    int status = 0;
    // Only the head is read: a body (nothing served here takes one) is never read, so a
    // huge upload costs nothing but the connection.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxHeadBytes) {
            status = 431;
            break;
        }
        if (!waitFor(fd, POLLIN, deadline)) {
            status = 408;
            break;
        }
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            status = -1; // gone (or cut by stop): nothing to answer
            break;
        }
        if (n > 0)
            head.append(buf, static_cast<size_t>(n));
    }

    std::string method = "-", target, path = "-";
    Answer answer;
    if (status == 0) {
        const size_t lineEnd = head.find("\r\n");
        const std::string line = head.substr(0, lineEnd);
        const size_t sp1 = line.find(' ');
        const size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
        if (sp2 == std::string::npos || line.compare(sp2 + 1, 5, "HTTP/") != 0) {
            answer = plainError(400);
        } else {
            method = line.substr(0, sp1);
            target = line.substr(sp1 + 1, sp2 - sp1 - 1);
            std::string decoded;
            const std::string headers = lowerCase(head.substr(lineEnd + 2));
            const bool hasBody =
                headers.find("transfer-encoding:") != std::string::npos ||
                (headers.find("content-length:") != std::string::npos &&
                 std::strtoll(headers.c_str() + headers.find("content-length:") + 15, nullptr,
                              10) != 0);
            if (!decodePath(target, decoded)) {
                path = target;
                answer = plainError(400);
            } else if (hasBody && (method == "GET" || method == "HEAD")) {
                path = decoded;
                answer = plainError(413);
            } else {
                path = decoded;
                answer = route(method, decoded);
            }
        }
    } else if (status > 0) {
        answer = plainError(status);
    }

    if (status >= 0) {
        // A hook's negative status is a server that dies while it sends: the whole body is
        // announced (and a byte more, so even an empty one is cut), half of it sent.
        const bool cut = answer.status < 0;
        if (cut)
            answer.status = 200;
        const size_t length = answer.body.size() + (cut ? 1 : 0);
        std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                               reasonOf(answer.status) + "\r\nContent-Type: " + answer.contentType +
                               "\r\nContent-Length: " + std::to_string(length) + "\r\n" +
                               answer.extraHeaders + "Connection: close\r\n\r\n";
        if (method != "HEAD")
            response += cut ? answer.body.substr(0, answer.body.size() / 2) : answer.body;
        sendAll(fd, response.data(), response.size(), Clock::now() + kResponseDeadline);
        if (logger)
            logger(remote + " " + engine::Utf8::printable(method) + " " +
                   engine::Utf8::printable(path) + " " + std::to_string(answer.status) + " " +
                   std::to_string(answer.body.size()));
    }
    ::shutdown(fd, SHUT_WR);
}

void DevServer::Impl::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents)
            break; // stop
        if (!(fds[0].revents & POLLIN))
            continue;
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &len,
                                 SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            continue;
        char host[NI_MAXHOST] = "?";
        ::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, nullptr, 0,
                      NI_NUMERICHOST);
        std::string remote = host;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!running || active >= kMaxConnections) {
                // Busy: say so at once instead of letting the client wait in a queue.
                const std::string busy = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: "
                                         "0\r\nConnection: close\r\n\r\n";
                ::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
                ::close(fd);
                continue;
            }
            ++active;
            connections.insert(fd);
        }
        try {
            std::thread([this, fd, remote] {
                serve(fd, remote);
                std::lock_guard<std::mutex> lock(mutex);
                connections.erase(fd);
                ::close(fd);
                if (--active == 0)
                    idle.notify_all();
            }).detach();
        } catch (const std::exception&) {
            std::lock_guard<std::mutex> lock(mutex);
            connections.erase(fd);
            ::close(fd);
            if (--active == 0)
                idle.notify_all();
        }
    }
}

bool DevServer::start(std::string* error) {
    if (_impl->running)
        return true;
    Impl* impl = _impl.get();
    const auto& o = impl->options;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        if (impl->listenFd >= 0)
            ::close(impl->listenFd);
        impl->listenFd = -1;
        for (int& p : impl->wakePipe) {
            if (p >= 0)
                ::close(p);
            p = -1;
        }
        return false;
    };
    struct stat st;
    if (::stat(o.root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("the root folder " + o.root + " does not exist");
    impl->realRoot = realFolder(o.root);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(o.port);
    const std::string where = o.host + ":" + std::to_string(o.port);
    if (::getaddrinfo(o.host.c_str(), service.c_str(), &hints, &found) != 0 || !found)
        return fail("cannot listen on " + where + ": unknown address");
    for (addrinfo* ai = found; ai && impl->listenFd < 0; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0)
            continue;
        // Reusing an address in TIME_WAIT is all a restart needs (no SO_REUSEPORT, with
        // which a second server could bind the same port and take half of the requests).
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, ai->ai_addr, ai->ai_addrlen) == 0 && ::listen(fd, 64) == 0)
            impl->listenFd = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    if (impl->listenFd < 0)
        return fail("cannot listen on " + where + ": " + std::strerror(errno));
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(impl->listenFd, reinterpret_cast<sockaddr*>(&bound), &len);
    impl->port = bound.ss_family == AF_INET6
                     ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                     : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    if (::pipe2(impl->wakePipe, O_CLOEXEC) != 0)
        return fail(std::string("cannot start the server: ") + std::strerror(errno));
    impl->running = true;
    try {
        impl->acceptThread = std::thread([impl] { impl->acceptLoop(); });
    } catch (const std::exception& e) {
        impl->running = false;
        return fail(std::string("cannot start the server thread: ") + e.what());
    }
    return true;
}

void DevServer::stop() {
    if (!_impl || !_impl->running.exchange(false))
        return;
    Impl* impl = _impl.get();
    const char wake = 1;
    (void)!::write(impl->wakePipe[1], &wake, 1);
    if (impl->acceptThread.joinable())
        impl->acceptThread.join();
    ::close(impl->listenFd);
    impl->listenFd = -1;
    std::unique_lock<std::mutex> lock(impl->mutex);
    // Slow or stalled clients do not hold the stop: their connections are cut.
    for (int fd : impl->connections)
        ::shutdown(fd, SHUT_RDWR);
    impl->idle.wait(lock, [impl] { return impl->active == 0; });
    lock.unlock();
    for (int& p : impl->wakePipe) {
        ::close(p);
        p = -1;
    }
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
