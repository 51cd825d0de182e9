/*
 * Keeps one process-wide queue pointer in an atomic, so threads can read it during a replacement;
 * nothing here deletes the queue.
 */
#include "engine/MainThreadQueue.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<MainThreadQueue*>& currentQueue() {
    static std::atomic<MainThreadQueue*> queue{nullptr};
    return queue;
}

} // namespace

MainThreadQueue* MainThreadQueue::getCurrent() {
    return currentQueue().load();
}

void MainThreadQueue::setCurrent(MainThreadQueue* queue) {
    currentQueue().store(queue);
}

} // namespace engine
