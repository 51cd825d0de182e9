#include "DevServer.h"

#include <httplib.h>

#include <sys/socket.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace moravi::server {
namespace {

// A regular file (not a link, not a folder) read whole.
bool readRegularFile(const std::string& path, std::string& out) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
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
    return "application/octet-stream";
}

const char* kDefaultWall = R"(<!DOCTYPE html>
<html lang="ja"><head><meta charset="utf-8"><title>おすすめアプリ</title></head>
<body><ul id="js-service"></ul></body></html>
)";

} // namespace

struct DevServer::Impl {
    Options options;
    Logger logger;
    TimeSource timeSource;
    ArchiveHook archiveHook;
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};
    int port = 0;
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

const char* DevServer::defaultWallPage() {
    return kDefaultWall;
}

bool DevServer::start(std::string* error) {
    if (_impl->running)
        return true;
    Impl* impl = _impl.get();
    auto& svr = impl->server;

    svr.Get(R"(/prd/(.*))", [impl](const httplib::Request& req, httplib::Response& res) {
        // The path arrives decoded, so "%2e%2e" is already ".." here.
        const std::string name = req.matches[1];
        std::string body;
        int status = 200;
        if (impl->archiveHook && impl->archiveHook(name, status, body)) {
            if (status < 0) {
                // A server that dies while it sends: the length of the whole body is
                // announced, half of it sent, then the connection is dropped.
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
        if (!isPlainFileName(name) || !readRegularFile(impl->options.root + "/" + name, body)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const bool zip = name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0;
        res.set_content(body, zip ? "application/zip" : "application/octet-stream");
    });
    svr.Get(R"(/pages/(.*))", [impl](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::string body;
        if (!isPlainFileName(name) ||
            !readRegularFile(impl->options.root + "/pages/" + name, body)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        const bool html = name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0;
        res.set_content(body, html ? "text/html; charset=utf-8" : "application/octet-stream");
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
        if (!readRegularFile(impl->options.root + "/wall/index.html", page))
            page = kDefaultWall;
        res.set_content(page, "text/html; charset=utf-8");
    };
    svr.Get("/wall/", wall);
    svr.Get("/wall", wall);
    // The wall page's own files (its app icons), plain names from the root's wall/ folder.
    svr.Get(R"(/wall/(.+))", [impl](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        std::string body;
        if (!isPlainFileName(name) ||
            !readRegularFile(impl->options.root + "/wall/" + name, body)) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }
        res.set_content(body, contentTypeOf(name));
    });
    svr.set_logger([impl](const httplib::Request& req, const httplib::Response& res) {
        if (!impl->logger)
            return;
        impl->logger(req.remote_addr + " " + req.method + " " + req.path + " " +
                     std::to_string(res.status) + " " + std::to_string(res.body.size()));
    });

    // The library's default also sets SO_REUSEPORT, with which a second server could bind
    // the same port and silently take half of the requests. Reusing an address in TIME_WAIT
    // is all a restart needs.
    svr.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });

    const auto& o = impl->options;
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
    _impl->server.stop();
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
