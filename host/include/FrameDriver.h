#pragma once
#include <functional>

// Frames of a headless run: the clock advances exactly one frame interval per frame, as
// fast as the machine goes, except that while a request of the game is in flight the
// frame first waits in real time for its answer (or its own time-out) and handles it, so
// that no outcome depends on the machine's speed. While the app is in the background no
// frame runs, but the device clock goes on. A request that takes longer than
// kMaxRequestWait (a server that sends a byte now and then) no longer holds the frames up.
class FrameDriver final {
public:
    static constexpr float kFrameInterval = 1.0f / 30;
    /// Real seconds a frame waits for the requests in flight at most.
    static constexpr double kMaxRequestWait = 30.0;

    /// Runs n frames.
    static void step(long long n = 1);
    /// Handles the answers of the requests in flight, waiting for them; returns at once
    /// while the app is in the background (its answers wait for its return).
    static void settleRequests();
    /// Other work of the host that frames wait for in the same way (the simulated video's
    /// thread); the probe answers whether it is busy. An empty probe waits for nothing.
    static void setBusyProbe(std::function<bool()> probe);
};
