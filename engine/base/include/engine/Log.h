#pragma once
// The engine's debug log and the error-level assertion line.
//
// Every line goes to one sink: by default standard error, in tests a capture that keeps
// the lines. An assertion line never stops the program.
#include <functional>
#include <string>

namespace engine {

class Log final {
public:
    enum class kLevel { kDebug, kInfo, kWarn, kError };
    using Sink = std::function<void(kLevel, const std::string&)>;

    /// Replaces the sink (an empty sink restores standard error). Returns the previous one.
    static Sink setSink(Sink sink);
    /// Writes one line at the given level. Safe from any thread.
    static void write(kLevel level, const std::string& line);
    /// Tag printed before lines on standard error ("moravi" by default).
    static void setTag(const std::string& tag);
};

/// printf-style debug line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// printf-style error-level line.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The assertion line "%s function:%s line:%d" at error level.
void logAssertion(const char* file, const char* function, int line);
/// printf into a std::string.
std::string stringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine

/// Writes the assertion line for the current source position when cond is false.
#define ENGINE_ASSERT_LINE() ::engine::logAssertion(__FILE__, __func__, __LINE__)
#define ENGINE_CHECK(cond)                                                                         \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ENGINE_ASSERT_LINE();                                                                  \
    } while (0)
