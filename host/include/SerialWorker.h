#pragma once
// One background thread that runs posted jobs in order. Jobs may wait (a simulated delay)
// through sleepFor, which returns early when the worker is being stopped. stop() (and the
// destructor) ends the worker and joins its thread; jobs not yet started are dropped.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class SerialWorker final {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    /// Queues a job behind the ones already posted.
    void post(std::function<void()> job);
    /// Blocks until every job posted so far has finished.
    void waitForIdle();
    /// Inside a job: waits `seconds`; false when the worker is stopping meanwhile.
    bool sleepFor(double seconds);
    /// True while a job is queued or running.
    bool isBusy() const;
    /// Drops the jobs not started, wakes a sleeping one and waits for it to end; later
    /// posts are ignored. Safe to call more than once.
    void stop();

private:
    void run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};
