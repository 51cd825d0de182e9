/*
 * Advances the game by a requested number of frames, holding each one back until pending HTTP
 * requests and registered background work are done or a time limit passes. The step loop settles
 * requests first, then either runs and times the director's main loop or, if the director is
 * paused or not animating, only moves the clock on. Timings go to FrameStats after each frame that
 * ran.
 */
#include "FrameDriver.h"
#include "FrameStats.h"
#include "SceneQuery.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/HttpClient.h>
#include <engine/Scheduler.h>

#include <engine/Log.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// Requests that have outlasted the wait once: later frames do not wait for them again.
size_t stalled = 0;
// Other work in flight, and whether it outlasted the wait (until it is done).
std::function<bool()> workInFlight;
bool workStalled = false;

// Asks the check anew at each call, so two calls in a row may differ. An idle answer clears the
// flag, which gives the next piece of work a wait of its own.
bool working() {
    if (!workInFlight)
        return false;
    const bool busy = workInFlight();
    if (!busy)
        workStalled = false;
    return busy && !workStalled;
}
} // namespace

// The wait loop calls the check again and again, so it has to return quickly. An empty function
// means there is no such work to wait for.
void FrameDriver::setWorkInFlight(std::function<bool()> check) {
    workInFlight = std::move(check);
    workStalled = false;
}

void FrameDriver::settleRequests() {
    engine::Director* director = engine::Director::getInstance();
    engine::HttpClient* http = engine::HttpClient::getInstance();
    // Requests may have finished since the last frame. If the count stayed at 2 with none pending,
    // the next two new requests would not be waited for.
    stalled = std::min(stalled, http->getPendingCount());
    // One deadline covers the whole call, including requests sent while answers are handled.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(kMaxRequestWait));
    // The director is checked on each pass because a handled answer may pause or stop it. With 1
    // stalled and 3 pending requests, the loop goes on until only 1 is pending.
    while (director->isAnimating() && !director->isPaused() &&
           (http->getPendingCount() > stalled || working())) {
        if (std::chrono::steady_clock::now() > until) {
            stalled = http->getPendingCount();
            workStalled = working();
            engine::log("moravi: a request is still in flight after %.0f s; the frames go on "
                        "without its answer",
                        kMaxRequestWait);
            return;
        }
        // Answers come to the main thread through the scheduler's queue; handling one may
        // send the next request, which is waited for in turn.
        director->getScheduler()->runQueuedFunctions();
        stalled = std::min(stalled, http->getPendingCount());
        // Skips the sleep when the last answer has just been handled.
        if (http->getPendingCount() > stalled || working())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void FrameDriver::step(long long n) {
    engine::Director* director = engine::Director::getInstance();
    for (long long i = 0; i < n; ++i) {
        // Settled before the clocks are read, so waiting for the network does not count as frame
        // time.
        settleRequests();
        if (director->isAnimating() && !director->isPaused()) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = FrameStats::threadCpuSeconds();
            director->mainLoop(kFrameInterval);
            const double cpu = FrameStats::threadCpuSeconds() - cpuStart;
            // Has to come before record, which sets the drawing time back to zero.
            if (cpu > FrameStats::kBudgetSeconds)
                engine::log("frame-stats: a frame took %.1f ms of main-thread time (%.1f ms "
                            "drawing) at game second %.1f in the %s scene",
                            cpu * 1000.0, FrameStats::drawSeconds() * 1000.0,
                            engine::Clock::getInstance()->getFrameTime(),
                            SceneQuery::currentSceneName().c_str());
            FrameStats::record(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                cpu);
        } else
            engine::Clock::getInstance()->jump(kFrameInterval);
    }
}
