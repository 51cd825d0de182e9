/*
 * Takes over the engine's log sink while the object lives and hands the previous one back at the
 * end, so nested captures must end in reverse order. Text and level go into two parallel vectors
 * under one mutex, which the queries lock as well.
 */
#include "LogCapture.h"

#include <cstdio>
#include <cstdlib>

namespace testing_support {

LogCapture::LogCapture() {
    const bool echo = std::getenv("MORAVI_TEST_ECHO_LOG") != nullptr;
    _previous =
        engine::Log::setSink([this, echo](engine::Log::kLevel level, const std::string& line) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
            _levels.push_back(level);
            if (echo)
                std::fprintf(stderr, "[log] %s\n", line.c_str());
        });
}

LogCapture::~LogCapture() {
    engine::Log::setSink(std::move(_previous));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

bool LogCapture::contains(const std::string& text) const {
    // No lock here: count takes it, and std::mutex can't be locked twice by one thread.
    return count(text) > 0;
}

int LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    for (const auto& l : _lines)
        if (l.find(text) != std::string::npos)
            ++n;
    return n;
}

int LogCapture::assertionCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    // Lines and levels are added and cleared together, so one index fits both.
    for (size_t i = 0; i < _lines.size(); ++i)
        if (_levels[i] == engine::Log::kLevel::kError &&
            _lines[i].find(" function:") != std::string::npos &&
            _lines[i].find(" line:") != std::string::npos)
            ++n;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
    _levels.clear();
}

} // namespace testing_support
