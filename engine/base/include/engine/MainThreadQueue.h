#pragma once
// The hand-off of work to the main thread for the layers below the scheduler: the HTTP
// client's workers answer through it without knowing the director. The director installs
// its scheduler as the queue in force when it is created.
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    virtual ~MainThreadQueue() = default;

    /// Queues a function for the main thread's next frame. Safe from any thread.
    virtual void performFunctionInMainThread(std::function<void()> function) = 0;

    /// The queue in force, or null before the director exists. Safe from any thread.
    static MainThreadQueue* getCurrent();
    static void setCurrent(MainThreadQueue* queue);
};

} // namespace engine
