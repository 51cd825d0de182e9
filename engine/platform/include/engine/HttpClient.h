#pragma once
// Asynchronous HTTP GET (http, https and file URLs) on a small pool of worker threads
// (libcurl), answers delivered on the main thread through the main-thread queue (the
// scheduler's), at the next frame.
//
// Time-outs are shared settings that stay in force for every later request, and each
// request takes the values in force when it is sent:
// - connect: the longest a connection may take to be set up (default 30 s);
// - read: the longest a transfer may go without receiving anything (default 60 s); a
//   server that accepts and then stalls ends the request with an error after it.
// A body larger than getMaxResponseSize ends the request with an error as well.
// Redirects are followed (at most 5, to http and https only).
//
// send, the settings and destroyInstance are for the main thread.
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class HttpClient final {
public:
    static constexpr int kWorkerCount = 4;

    static HttpClient* getInstance();
    /// Stops the workers (transfers in flight are cut off), joins them and drops every
    /// request that has not been answered. Also runs at normal process exit.
    static void destroyInstance();

    /// Queues a GET; the client holds a reference to the request until its answer has
    /// been handled (or dropped).
    void send(HttpRequest* request);

    /// Seconds; values of 0 or less leave the setting unchanged.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return _connectTimeout; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return _readTimeout; }
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }

    /// Requests sent whose answers have not been handled yet.
    size_t getPendingCount() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Task;
    struct Result;
    HttpClient();
    static void destroy(bool releaseRequests);
    void startWorkers();
    void workerLoop();
    void perform(const Task& task, Result& result);
    static void deliver(const std::shared_ptr<Task>& task, const std::shared_ptr<Result>& result);
    static int onProgress(void* client, long long, long long, long long, long long);

    int _connectTimeout = 30;
    int _readTimeout = 60;
    size_t _maxResponseSize = size_t(128) << 20;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Task>> _queue;
    std::vector<std::shared_ptr<Task>> _abandoned; // cut off by destroyInstance
    std::vector<std::thread> _workers;
    std::atomic<bool> _stopping{false};
    size_t _pending = 0;
    unsigned _generation = 0;
};

} // namespace engine
