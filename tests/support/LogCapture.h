#pragma once
// Keeps every log line written while it lives (and still echoes them to stderr when
// MORAVI_TEST_ECHO_LOG is set).
#include <engine/Log.h>

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    /// True when some line contains `text`.
    bool contains(const std::string& text) const;
    /// Number of lines that contain `text`.
    int count(const std::string& text) const;
    /// Number of error-level assertion lines ("... function:... line:...").
    int assertionCount() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<engine::Log::kLevel> _levels;
    engine::Log::Sink _previous;
};

} // namespace testing_support
