#pragma once
// Frames of a headless run: the clock advances exactly one frame interval per frame, as
// fast as the machine goes, except that while a request of the game is in flight (an HTTP
// request, or an answer the desktop activity is still making: a video, a share) the
// frame first waits in real time for its answer (or its own time-out) and handles it, so
// that no outcome depends on the machine's speed. While the app is in the background no
// frame runs, but the device clock goes on. A request that takes longer than
// kMaxRequestWait (a server that sends a byte now and then) no longer holds the frames up.
#include <functional>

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
    /// Tells whether other work that answers on the main thread is in flight (empty: none).
    static void setWorkInFlight(std::function<bool()> check);
};
