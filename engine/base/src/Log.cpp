/*
 * Formats lines and hands them to one replaceable sink, or to standard error when none is set. The
 * printf-style helpers build the whole string before they call Log::write, so the mutex is held
 * for the output but not for the formatting.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// A function-local static is built on first use, so logging also works from the constructors of
// other static objects.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}
std::string& currentTag() {
    static std::string tag = "moravi";
    return tag;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up its argument list, so the first pass reads a copy and leaves args for a
    // second one.
    va_copy(copy, args);
    char stackBuf[512];
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // The count n leaves out the terminator: 511 characters still fit here, while 512 need the
    // heap buffer of 513.
    if (static_cast<size_t>(n) < sizeof stackBuf)
        return std::string(stackBuf, static_cast<size_t>(n));
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

const char* levelName(Log::kLevel level) {
    switch (level) {
    case Log::kLevel::kDebug:
        return "D";
    case Log::kLevel::kInfo:
        return "I";
    case Log::kLevel::kWarn:
        return "W";
    case Log::kLevel::kError:
        return "E";
    }
    return "?";
}

} // namespace

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void Log::setTag(const std::string& tag) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentTag() = tag;
}

void Log::write(kLevel level, const std::string& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the lock held and the mutex is not recursive, so a sink must not log
        // or call setSink or setTag itself.
        currentSink()(level, line);
        return;
    }
    std::fprintf(stderr, "%s/%s: %s\n", levelName(level), currentTag().c_str(), line.c_str());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    Log::write(Log::kLevel::kDebug, line);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    Log::write(Log::kLevel::kError, line);
}

void logAssertion(const char* file, const char* function, int line) {
    Log::write(Log::kLevel::kError, stringFormat("%s function:%s line:%d", file, function, line));
}

std::string stringFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = vformat(format, args);
    va_end(args);
    return s;
}

} // namespace engine
