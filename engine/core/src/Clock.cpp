/*
 * Keeps a frame time that moves only through advance(), and an epoch time made by adding a start
 * value to it. The system clock is read only in reset(). One mutex guards both values.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {
double realEpochNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
} // namespace

Clock* Clock::getInstance() {
    static Clock* clock = new Clock();
    return clock;
}

Clock::Clock() {
    reset();
}

void Clock::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _frameTime = 0;
    _epochAtStart = std::floor(realEpochNow());
}

double Clock::getFrameTime() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _frameTime;
}

void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (seconds > 0)
        _frameTime += seconds;
}

double Clock::getEpochTime() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _epochAtStart + _frameTime;
}

int64_t Clock::getEpochSeconds() const {
    // No lock here: getEpochTime() takes the mutex, which is not recursive.
    return static_cast<int64_t>(std::floor(getEpochTime()));
}

void Clock::jump(double seconds) {
    std::lock_guard<std::mutex> lock(_mutex);
    _epochAtStart += seconds;
}

void Clock::setEpochSeconds(int64_t epochSeconds) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The frame time is left alone: at frame time 12.5, setting 1000 stores 987.5, and the sum
    // gives 1000 again.
    _epochAtStart = static_cast<double>(epochSeconds) - _frameTime;
}

} // namespace engine
