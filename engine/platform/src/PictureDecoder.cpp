/*
 * Decodes picture files on one background thread and hands the pixels to whoever asks for them. A
 * job enters through decode(), waits in the queue until run() claims it, and is finished by
 * decodeNow(), which posts the completions to a main-thread queue. take() may claim a job that is
 * still queued and decode it in the calling thread instead of waiting its turn. The decoder's
 * mutex guards the queue and its flags, each job's own mutex guards its state and result, and
 * neither is held while a picture is decoded.
 */
#include "engine/PictureDecoder.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/MainThreadQueue.h"

#include <atomic>

namespace engine {

class PictureDecoder::Job {
public:
    // Moves forward only. The thread that changes kQueued to kDecoding under the mutex is the one
    // that decodes, so a job is never decoded twice.
    enum class kState { kQueued, kDecoding, kFinished };

    std::string path;
    // The queue current when decode() made the job; when null, post() looks for one at delivery
    // time.
    MainThreadQueue* mainThread = nullptr;

    mutable std::mutex mutex;
    std::vector<std::function<void()>> done; // guarded by mutex
    std::condition_variable finished;
    kState state = kState::kQueued; // guarded by mutex
    bool ok = false;
    // Set by the first successful take(), which moves the pixels out; later calls return false.
    bool taken = false;
    bool orphaned = false; // left queued by a decoder that stopped
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

namespace {
// Atomic because the worker and a thread inside take() can both count at once; failed decodes
// count too.
std::atomic<unsigned long> decodedCount{0};

PictureDecoder*& instance() {
    static PictureDecoder* decoder = nullptr;
    return decoder;
}
} // namespace

PictureDecoder* PictureDecoder::getInstance() {
    if (!instance())
        instance() = new PictureDecoder();
    return instance();
}

void PictureDecoder::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

PictureDecoder::~PictureDecoder() {
    std::deque<std::shared_ptr<Job>> left;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock so that the worker cannot miss it between testing its wait condition
        // and falling asleep.
        _stopping = true;
        left.swap(_queue);
    }
    _wake.notify_all();
    // Waits out the picture being decoded, if there is one; that job still finishes and posts its
    // completions.
    if (_thread.joinable())
        _thread.join();
    // The jobs left behind stay queued: take() decodes them when their pixels are wanted.
    // Their completions would reach a main thread that may be going away too: dropped.
    for (auto& job : left) {
        // Declared outside the lock's scope, so the callbacks are destroyed only after the job's
        // mutex is released.
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            dropped.swap(job->done);
            job->orphaned = true;
        }
    }
    _idle.notify_all();
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::decode(const std::string& path,
                                                            std::function<void()> done) {
    auto job = std::make_shared<Job>();
    job->path = path;
    if (done)
        job->done.push_back(std::move(done));
    job->mainThread = MainThreadQueue::getCurrent();
    enqueue(job);
    return job;
}

void PictureDecoder::enqueue(const std::shared_ptr<Job>& job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(job);
        // The thread starts with the first job. Testing under the lock keeps two callers from
        // starting two; the new thread blocks on the mutex until this scope ends.
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_one();
}

// The caller must have moved the job to kDecoding first; that claim keeps other threads out.
void PictureDecoder::decodeNow(Job& job) {
    // Read and decoded outside the job's lock: isFinished() must not wait for it.
    std::string bytes;
    Image image;
    const bool ok = FileUtils::readFile(job.path, bytes, 0) && image.initWithImageData(bytes);
    ++decodedCount;
    std::vector<std::function<void()>> done;
    {
        std::lock_guard<std::mutex> lock(job.mutex);
        job.ok = ok;
        if (ok) {
            job.width = image.getWidth();
            job.height = image.getHeight();
            job.pixels = image.getData();
        }
        // State and callback list change under one lock: a callback from whenFinished() is either
        // in the list swapped here or finds the job finished and is posted there, so it is neither
        // lost nor posted twice.
        job.state = Job::kState::kFinished;
        done.swap(job.done);
    }
    job.finished.notify_all();
    post(job, std::move(done));
}

void PictureDecoder::post(const Job& job, std::vector<std::function<void()>> done) {
    MainThreadQueue* mainThread = job.mainThread ? job.mainThread : MainThreadQueue::getCurrent();
    // With no queue to deliver to, the completions are dropped.
    if (!mainThread)
        return;
    for (auto& f : done)
        mainThread->performFunctionInMainThread(std::move(f));
}

void PictureDecoder::whenFinished(const std::shared_ptr<Job>& job, std::function<void()> done) {
    bool requeue = false;
    {
        std::lock_guard<std::mutex> lock(job->mutex);
        if (job->state != Job::kState::kFinished) {
            if (done)
                job->done.push_back(std::move(done));
            // Left behind by a stopped decoder: the one in service now takes it.
            requeue = job->orphaned && job->state == Job::kState::kQueued;
            // Cleared so that a second call does not queue the same job again.
            job->orphaned = false;
            // Marks the callback as handed over; one still set below belongs to a finished job and
            // is posted at once.
            done = nullptr;
        }
    }
    if (requeue)
        getInstance()->enqueue(job);
    if (!done)
        return;
    std::vector<std::function<void()>> now;
    now.push_back(std::move(done));
    post(*job, std::move(now));
}

void PictureDecoder::run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // Back from a job, or just started: waitForIdle() may be waiting for this flag and an
            // empty queue.
            _busy = false;
            if (_queue.empty())
                _idle.notify_all();
            _wake.wait(lock, [this] { return _stopping || (!_queue.empty() && !_held); });
            if (_stopping)
                return;
            job = std::move(_queue.front());
            _queue.pop_front();
            _busy = true;
        }
        bool mine = false;
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (job->state == Job::kState::kQueued) {
                job->state = Job::kState::kDecoding;
                mine = true;
            }
        }
        // A job the main thread took over meanwhile is its own.
        if (mine)
            decodeNow(*job);
    }
}

bool PictureDecoder::isFinished(const Job& job) {
    std::lock_guard<std::mutex> lock(job.mutex);
    return job.state == Job::kState::kFinished;
}

bool PictureDecoder::take(Job& job, std::vector<uint8_t>& pixels, int& width, int& height) {
    std::unique_lock<std::mutex> lock(job.mutex);
    // Not started yet: decoding here avoids waiting behind the rest of the queue. The worker later
    // pops the job, sees it is no longer kQueued and skips it.
    if (job.state == Job::kState::kQueued) {
        job.state = Job::kState::kDecoding;
        lock.unlock();
        decodeNow(job);
        lock.lock();
    }
    job.finished.wait(lock, [&job] { return job.state == Job::kState::kFinished; });
    if (!job.ok || job.taken)
        return false;
    job.taken = true;
    pixels = std::move(job.pixels);
    job.pixels = std::vector<uint8_t>();
    width = job.width;
    height = job.height;
    return true;
}

unsigned long PictureDecoder::getDecodedCount() {
    return decodedCount.load();
}

size_t PictureDecoder::getPendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // The job being decoded has left the queue, so it is added: two waiting and one in work give
    // 3.
    return _queue.size() + (_busy ? 1 : 0);
}

void PictureDecoder::waitForIdle() {
    // A held queue would never drain, so the hold is lifted first, and it stays lifted afterwards.
    setHeld(false);
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _stopping || (_queue.empty() && !_busy); });
}

void PictureDecoder::setHeld(bool held) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _held = held;
    }
    _wake.notify_all();
}

} // namespace engine
