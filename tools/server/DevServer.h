#pragma once
// The development server: the master archives under "/prd/<name>", the clock under
// "/api/time", the cross-promotion wall page under "/wall/" (its icons under
// "/wall/<name>", from the root's wall/ folder) and the small pages the
// content links to (policy, licence, review, event) under "/pages/<name>". It runs on its own
// threads, so the game program and tests can embed it; the program moravi-server wraps it.
// Only GET and HEAD are served, one request per connection: a client has 10 seconds to send
// its request, a request with a body is refused unread, and stop cuts every connection.
#include <functional>
#include <memory>
#include <string>

namespace moravi::server {

class DevServer final {
public:
    struct Options {
        std::string root;               ///< archives; wall/index.html and pages/ beside them
        std::string host = "127.0.0.1"; ///< address to listen on
        int port = 0;                   ///< 0 takes a free port
        /// Connections served at once (more wait for a free thread); each one is bounded
        /// by the read and write deadlines, so clients that stall cannot hold them for long.
        size_t threads = 64;
    };
    /// Receives one line per request, on a server thread; what the client sent (method,
    /// path) appears with its control characters escaped.
    using Logger = std::function<void(const std::string& line)>;
    /// Seconds since 1970 that "/api/time" reports (default: the system clock). Called on a
    /// server thread.
    using TimeSource = std::function<double()>;
    /// Sees every "/prd/<name>" request first, on a server thread: true when it has
    /// answered it itself (status and body set), false to serve the file as usual. A
    /// negative status breaks the answer off: half the body is sent, then the connection
    /// is dropped.
    using ArchiveHook =
        std::function<bool(const std::string& name, int& status, std::string& body)>;

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    void setLogger(Logger logger);
    /// Both are set before start.
    void setTimeSource(TimeSource source);
    void setArchiveHook(ArchiveHook hook);
    /// Binds and starts serving; false (and the reason) when the root folder is missing or
    /// the address cannot be bound.
    bool start(std::string* error = nullptr);
    /// Stops serving and waits for the server thread. Safe to call twice.
    void stop();
    bool isRunning() const;
    /// The bound port (after start).
    int port() const;
    /// "http://HOST:PORT" (after start).
    std::string baseAddress() const;

    /// A name that may be served from the root: letters, digits, '.', '-', '_', not
    /// starting with '.', no separators.
    static bool isPlainFileName(const std::string& name);

private:
    class HttpServer;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace moravi::server
