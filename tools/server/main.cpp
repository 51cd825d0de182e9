// moravi-server: the development server for the master archives, the clock and the wall.
#include "DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <string>

namespace {

const char* kUsage =
    "usage: moravi-server [--root DIR] [--host ADDRESS] [--port N]\n"
    "  Serves GET /prd/<name> (files of the root folder), /api/time ({\"serverTime\": now}),\n"
    "  /wall/ (the cross-promotion page, wall/index.html of the root when present, and its\n"
    "  icons, /wall/<name> from the root's wall/ folder) and\n"
    "  /pages/<name> (pages/ of the root: the addresses the content links to).\n"
    "  --root DIR      folder of the archives (default: the build's master/ folder)\n"
    "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
    "  --port N        port (default 8080, the port of the content's addresses; 0 takes a\n"
    "                  free port)\n"
    "  The first line printed is the base address; then one line per request.\n"
    "  SIGINT or SIGTERM stops the server.\n";

// Accepts a whole decimal number from 0 to 65535 and leaves port untouched on failure. strtol
// stops at the first character it cannot use, so "80x" is refused because end points at the x.
bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // The check for empty text is needed because strtol would return 0 with end at the terminator,
    // which would pass as port 0. A number too large for long comes back as LONG_MAX and fails the
    // range test.
    if (!*text || *end || v < 0 || v > 65535)
        return false;
    port = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    moravi::server::DevServer::Options options;
    options.root = MORAVI_DEFAULT_MASTER_DIR;
    // The addresses written in the content (policy, licence, wall) use this port.
    options.port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // The next argument is taken as the value whatever it looks like: "--root --port 80" makes
        // "--port" the root and then stops at "80". An option given last, without a value, falls
        // through to the error below.
        if ((a == "--root" || a == "--host" || a == "--port") && i + 1 < argc) {
            const char* v = argv[++i];
            if (a == "--root")
                options.root = v;
            else if (a == "--host")
                options.host = v;
            else if (!parsePort(v, options.port)) {
                std::fprintf(stderr, "moravi-server: bad port %s\n", v);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "moravi-server: unknown or incomplete option %s\n%s", a.c_str(),
                     kUsage);
        return 2;
    }

    // The server threads inherit a mask without these two; the main thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must run before start, since a thread copies the mask of the one that creates it. sigwait
    // also needs the signals blocked, or their default action would end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    moravi::server::DevServer server(options);
    std::mutex outMutex;
    // Runs on server threads, so the mutex keeps each line and its flush together.
    server.setLogger([&outMutex](const std::string& line) {
        std::lock_guard<std::mutex> lock(outMutex);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "moravi-server: %s\n", error.c_str());
        return 1;
    }
    {
        std::lock_guard<std::mutex> lock(outMutex);
        std::printf("%s\n", server.baseAddress().c_str());
        // Without the flush, a program reading through a pipe could wait for the address, its way
        // to learn the port chosen for "--port 0".
        std::fflush(stdout);
    }
    int sig = 0;
    // A signal that came during startup is still pending and is taken here at once.
    sigwait(&stopSignals, &sig);
    // Stops the logging before main returns, because outMutex is declared after server and so is
    // destroyed first.
    server.stop();
    std::fprintf(stderr, "moravi-server: stopped (%s)\n", sig == SIGINT ? "SIGINT" : "SIGTERM");
    return 0;
}
