#include "FrameDriver.h"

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
std::function<bool()> busyProbe;

bool hostBusy() {
    return busyProbe && busyProbe();
}
} // namespace

void FrameDriver::setBusyProbe(std::function<bool()> probe) {
    busyProbe = std::move(probe);
}

void FrameDriver::settleRequests() {
    engine::Director* director = engine::Director::getInstance();
    engine::HttpClient* http = engine::HttpClient::getInstance();
    stalled = std::min(stalled, http->getPendingCount());
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(kMaxRequestWait));
    bool waitedForHost = false;
    while (director->isAnimating() && !director->isPaused() &&
           (http->getPendingCount() > stalled || hostBusy())) {
        waitedForHost = waitedForHost || hostBusy();
        if (std::chrono::steady_clock::now() > until) {
            stalled = http->getPendingCount();
            engine::log("moravi: a request is still in flight after %.0f s; the frames go on "
                        "without its answer",
                        kMaxRequestWait);
            return;
        }
        // Answers come to the main thread through the scheduler's queue; handling one may
        // send the next request, which is waited for in turn.
        director->getScheduler()->runQueuedFunctions();
        stalled = std::min(stalled, http->getPendingCount());
        if (http->getPendingCount() > stalled || hostBusy())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The last answers of the host's work, posted as it finished.
    if (waitedForHost)
        director->getScheduler()->runQueuedFunctions();
}

void FrameDriver::step(long long n) {
    engine::Director* director = engine::Director::getInstance();
    for (long long i = 0; i < n; ++i) {
        settleRequests();
        if (director->isAnimating() && !director->isPaused())
            director->mainLoop(kFrameInterval);
        else
            engine::Clock::getInstance()->jump(kFrameInterval);
    }
}
