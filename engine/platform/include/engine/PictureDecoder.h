#pragma once
// Decodes picture files (PNG, JPEG) into RGBA8 pixels on a worker thread of its own, so
// that a large picture (a full-screen JPEG takes over 10 ms) need not be decoded inside a
// frame. Jobs are decoded one at a time, in the order they were asked for.
//
// A job is shared by whoever asked for it and the worker. Its pixels are taken on the main
// thread with take(), which returns at once when the worker has finished, waits while the
// worker is at it, and decodes the file itself when the worker has not started it yet, so
// a picture needed now never waits behind the pictures queued before it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue;

class PictureDecoder final {
public:
    class Job;

    static PictureDecoder* getInstance();
    /// Stops the worker and joins its thread: the job it is at is finished, the queued
    /// ones are left to take() (their completions are dropped).
    static void destroyInstance();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    /// Queues the decode of a file (a full path). `done`, when given, is handed to the
    /// main-thread queue once the pixels are there (whoever decoded them); without a
    /// main-thread queue it is dropped.
    std::shared_ptr<Job> decode(const std::string& path, std::function<void()> done = {});

    /// Hands `done` (may be empty) to the main-thread queue once the job is finished (at
    /// once when it is); a job a stopped decoder left queued is queued again.
    static void whenFinished(const std::shared_ptr<Job>& job, std::function<void()> done);
    /// True when the job's pixels are there (take() returns at once).
    static bool isFinished(const Job& job);
    /// Moves the decoded pixels and their size out of the job (see above). False, with
    /// nothing moved, when the file could not be read or decoded, or was taken already.
    static bool take(Job& job, std::vector<uint8_t>& pixels, int& width, int& height);

    /// Jobs queued or being decoded.
    size_t getPendingCount() const;
    /// Files decoded since the process started, by the worker or by take().
    static unsigned long getDecodedCount();
    /// Blocks until every job queued so far has been decoded (a held worker is let go
    /// first).
    void waitForIdle();
    /// While held, the worker starts no new job (take() still decodes on demand): what a
    /// frame does with a picture still on its way can be seen without racing the worker.
    void setHeld(bool held);

private:
    PictureDecoder() = default;
    void run();
    void enqueue(const std::shared_ptr<Job>& job);
    static void decodeNow(Job& job);
    static void post(const Job& job, std::vector<std::function<void()>> done);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::shared_ptr<Job>> _queue;
    bool _busy = false;
    bool _stopping = false;
    bool _held = false;
    std::thread _thread;
};

} // namespace engine
