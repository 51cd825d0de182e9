#pragma once
// The one clock of the process. Frame time (seconds since start) advances by the frame
// loop: headless by exactly one frame interval per frame, in a window by the real time
// between frames. The device clock (epoch seconds, what the game reads as "now") is
// derived from the same source, so a test that advances frames sees time pass, and can
// also jump the device clock forward or back (time spent in the background) without
// running any frames.
#include <cstdint>
#include <mutex>

namespace engine {

class Clock final {
public:
    static Clock* getInstance();

    /// Frame time in seconds since the clock started.
    double getFrameTime() const;
    /// Called by the frame loop.
    void advance(double seconds);

    /// Device clock, epoch seconds (whole and fractional).
    int64_t getEpochSeconds() const;
    double getEpochTime() const;
    /// Moves the device clock by `seconds` (negative sets it back); frame time is untouched.
    void jump(double seconds);
    /// Sets the device clock so that it reads `epochSeconds` now.
    void setEpochSeconds(int64_t epochSeconds);
    /// Starts again from the real time of day with frame time 0 (used by tests).
    void reset();

private:
    Clock();
    mutable std::mutex _mutex;
    double _frameTime = 0;
    double _epochAtStart = 0; // device clock when frame time was 0, jumps included
};

} // namespace engine
