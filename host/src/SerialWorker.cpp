/*
 * Runs posted jobs one at a time, in posting order, on a thread of its own. _mutex guards the
 * queue and both flags, _wake announces work or stopping, and _idle announces that nothing is
 * left. Once stopped, it takes no more jobs.
 */
#include "SerialWorker.h"

#include <chrono>

SerialWorker::SerialWorker() : _thread([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    stop();
}

// Drops the queued jobs but waits for the running one to finish. A job must not call this, since
// the thread would be joining itself.
void SerialWorker::stop() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void SerialWorker::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_stopping)
            return;
        _jobs.push_back(std::move(job));
    }
    // Wakes all waiters because sleepFor shares _wake with run; a single notification could go to
    // a sleeper and leave the job waiting.
    _wake.notify_all();
}

// Also returns once stopping begins. Called from inside a job, it would wait for that same job to
// end.
void SerialWorker::waitForIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return (_jobs.empty() && !_running) || _stopping; });
}

// Returns false once stopping, so a long job can use the result to leave early.
bool SerialWorker::sleepFor(double seconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    if (seconds > 0)
        _wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stopping; });
    return !_stopping;
}

bool SerialWorker::isBusy() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _running || !_jobs.empty();
}

void SerialWorker::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping)
            break;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        _running = true;
        // The job runs unlocked so that it can call post or sleepFor, which take the same mutex;
        // _running keeps the worker counted as busy meanwhile.
        lock.unlock();
        job();
        lock.lock();
        _running = false;
        if (_jobs.empty())
            _idle.notify_all();
    }
    _running = false;
    _idle.notify_all();
}
