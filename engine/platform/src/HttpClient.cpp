/*
 * Runs GET transfers on worker threads and answers them on the main thread. send copies what a
 * transfer needs into a Task and queues it; a worker takes it, fills a Result through curl, and
 * posts both to the main-thread queue, where deliver runs the callback. The request is retained in
 * send and released in deliver, or in destroy for tasks that were never posted. The mutex guards
 * the queue, the pending count, the abandoned list and changes to the stop flag. A generation
 * number lets late answers recognise that their client has gone.
 */
#include "engine/HttpClient.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace engine {

// A copy of the request's settings taken in send, so that a worker does not read the request while
// the main thread may be changing it, and later changes to the time-outs touch only new sends.
struct HttpClient::Task {
    HttpRequest* request; // the client's reference, released on the main thread
    HttpRequest::kType type;
    std::string url;
    int connectTimeout;
    int readTimeout;
    size_t maxResponseSize;
    MainThreadQueue* mainThread;
    unsigned generation;
};

// Filled by one worker and then read on the main thread. succeeded stays false on each early
// return from perform, with error giving the reason.
struct HttpClient::Result {
    bool succeeded = false;
    long responseCode = 0;
    std::string data;
    std::string error;
};

namespace {

// The longest a whole transfer may take, however steadily data trickles in.
constexpr long kMaxTransferSeconds = 600;

HttpClient*& instanceSlot() {
    static HttpClient* instance = nullptr;
    return instance;
}

// Lives outside the client so that the count goes on when a client is destroyed and another is
// created.
std::atomic<unsigned>& generationCounter() {
    static std::atomic<unsigned> counter{0};
    return counter;
}

struct CurlCleanup {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

struct Body {
    std::string* data;
    size_t limit;
    bool overflow = false;
};

// A body of exactly the limit is accepted. The flag is needed because curl itself reports just a
// failed write, which perform then turns into a clearer message.
size_t onData(char* ptr, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<Body*>(userdata);
    size_t n = size * count;
    if (body->data->size() + n > body->limit) {
        body->overflow = true;
        return 0; // ends the transfer with a write error
    }
    body->data->append(ptr, n);
    return n;
}

} // namespace

HttpClient* HttpClient::getInstance() {
    HttpClient*& slot = instanceSlot();
    if (!slot) {
        slot = new HttpClient();
        // The static makes this run once, even if the client is destroyed and created again;
        // destroy does nothing when the slot is empty.
        static bool registered = (std::atexit([] { destroy(false); }), true);
        (void)registered;
    }
    return slot;
}

void HttpClient::destroyInstance() {
    destroy(true);
}

// The order matters. The slot is emptied first, so that answers still waiting in the main-thread
// queue find no client; then the workers are told to stop and joined; after that no other thread
// uses the queue or the abandoned list, and both can be read without the lock. Answers already
// posted keep their reference until deliver drops it.
void HttpClient::destroy(bool releaseRequests) {
    HttpClient*& slot = instanceSlot();
    HttpClient* client = slot;
    if (!client)
        return;
    slot = nullptr;
    {
        // Set under the lock so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(client->_mutex);
        client->_stopping = true;
    }
    client->_wake.notify_all();
    for (auto& t : client->_workers)
        if (t.joinable())
            t.join();
    if (releaseRequests) {
        for (auto& task : client->_queue)
            task->request->release();
        for (auto& task : client->_abandoned)
            task->request->release();
    }
    // At process exit the requests are left alone: what their callbacks captured may
    // already be gone.
    client->_queue.clear();
    client->_abandoned.clear();
    delete client;
}

// curl counts its global initialisations, so each client pairs one here with one clean-up in the
// destructor.
HttpClient::HttpClient() : _generation(++generationCounter()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    curl_global_cleanup();
}

// Zero and negative values are ignored, and the previous time-out stays.
void HttpClient::setTimeoutForConnect(int seconds) {
    if (seconds > 0)
        _connectTimeout = seconds;
}

void HttpClient::setTimeoutForRead(int seconds) {
    if (seconds > 0)
        _readTimeout = seconds;
}

// Counts requests from send until deliver, so it covers those waiting, in transfer, and finished
// but not yet answered.
size_t HttpClient::getPendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        logError("HttpClient: send without a request");
        return;
    }
    // The queue is picked at send time. Without one there is nowhere to run the callback, so the
    // request is dropped with a log line and the callback is not called.
    MainThreadQueue* mainThread = MainThreadQueue::getCurrent();
    if (!mainThread) {
        logError("HttpClient: no main-thread queue to answer %s on (no director yet)",
                 request->getUrl().c_str());
        return;
    }
    // Keeps the request alive while the task is under way, even if the caller releases it right
    // after send.
    request->retain();
    auto task = std::make_shared<Task>(Task{request, request->getRequestType(), request->getUrl(),
                                            _connectTimeout, _readTimeout, _maxResponseSize,
                                            mainThread, _generation});
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_pending;
        _queue.push_back(std::move(task));
        // Threads are started by the first request, so a client that sends nothing costs none. The
        // lock is held here, and the new threads wait for it before they look at the queue.
        if (_workers.empty())
            startWorkers();
    }
    _wake.notify_one();
}

void HttpClient::startWorkers() {
    for (int i = 0; i < kWorkerCount; ++i)
        _workers.emplace_back([this] { workerLoop(); });
}

void HttpClient::workerLoop() {
    for (;;) {
        std::shared_ptr<Task> task;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Tested before the queue, so tasks still waiting at shutdown are not started but left
            // for destroy.
            if (_stopping)
                return;
            task = std::move(_queue.front());
            _queue.pop_front();
        }
        auto result = std::make_shared<Result>();
        perform(*task, *result);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Shutdown may have begun during the transfer. The task is then handed to destroy, so
            // that the request is not released on a worker thread.
            if (_stopping) {
                _abandoned.push_back(task);
                return;
            }
        }
        // The closure does not capture this, because it may run after the client is gone; deliver
        // looks the client up again.
        task->mainThread->performFunctionInMainThread([task, result] { deliver(task, result); });
    }
}

// curl calls this regularly during a transfer, and a non-zero result aborts it, so destroy need
// not wait for the time-outs.
int HttpClient::onProgress(void* client, long long, long long, long long, long long) {
    return static_cast<HttpClient*>(client)->_stopping ? 1 : 0;
}

void HttpClient::perform(const Task& task, Result& result) {
    if (task.type != HttpRequest::kType::kGet) {
        result.error = "only GET requests are supported";
        return;
    }
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        result.error = "cannot create a transfer";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Body body{&result.data, task.maxResponseSize};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, task.url.c_str());
    // Keeps curl from using signals for its time-outs, which does not work with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // file URLs can be requested directly, but a server cannot redirect a request to one.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(task.connectTimeout));
    // Less than one byte a second for the read time-out counts as a stalled server.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(task.readTimeout));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, kMaxTransferSeconds);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "moravi");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.responseCode);
    if (code != CURLE_OK) {
        // Checked first, because curl's own code for this case says only that writing failed.
        if (body.overflow)
            result.error = stringFormat("the body is larger than %zu bytes", task.maxResponseSize);
        else if (code == CURLE_ABORTED_BY_CALLBACK)
            result.error = "cut off: the client is shutting down";
        else if (code == CURLE_OPERATION_TIMEDOUT)
            result.error = std::string("timed out: ") +
                           (errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        else
            result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return;
    }
    const char* scheme = nullptr;
    curl_easy_getinfo(c, CURLINFO_SCHEME, &scheme);
    // A file transfer has no status and its response code stays 0, so the 200 to 299 test applies
    // to HTTP alone. A 404 fails with "HTTP 404", but the body received is still passed on.
    const bool http =
        scheme && (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
    if (http && (result.responseCode < 200 || result.responseCode > 299)) {
        result.error = stringFormat("HTTP %ld", result.responseCode);
        return;
    }
    result.succeeded = true;
}

// Runs on the main thread and gives up the reference taken in send on each way out.
void HttpClient::deliver(const std::shared_ptr<Task>& task, const std::shared_ptr<Result>& result) {
    HttpClient* client = instanceSlot();
    HttpRequest* request = task->request;
    // Testing the slot alone is not enough: a task of generation 1 may arrive when client 2
    // already fills it, and must not lower that client's count.
    if (!client || client->_generation != task->generation) {
        // Sent through a client that has been destroyed since.
        request->release();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(client->_mutex);
        --client->_pending;
    }
    if (!result->succeeded)
        logError("HttpClient: GET %s failed: %s", task->url.c_str(), result->error.c_str());
    // Read now rather than at send, so a callback replaced in the meantime is the one that runs,
    // and a cleared one drops the answer. The copy lives on even if the callback changes the
    // request.
    HttpRequest::Callback callback = request->getResponseCallback();
    if (!callback) {
        log("HttpClient: answer for %s dropped (no callback)", task->url.c_str());
        request->release();
        return;
    }
    auto* response = new HttpResponse(request);
    response->setSucceed(result->succeeded);
    response->setResponseCode(result->responseCode);
    response->setResponseData(std::move(result->data));
    response->setErrorBuffer(std::move(result->error));
    // Exceptions stop here so that both releases below still happen. A callback that wants to keep
    // the response has to retain it, and client is not used after the call.
    try {
        callback(client, response);
    } catch (const std::exception& e) {
        logError("HttpClient: the callback for %s threw: %s", task->url.c_str(), e.what());
    } catch (...) {
        logError("HttpClient: the callback for %s threw", task->url.c_str());
    }
    response->release();
    request->release();
}

} // namespace engine
