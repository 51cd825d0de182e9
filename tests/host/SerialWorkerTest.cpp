// The activity's background worker: jobs in order, and a stop that wakes a sleeping job,
// drops the queued ones and ignores later posts, while the worker itself stays callable
// (the activity stops its workers before it lets them go, as a job may still use them).
#include "SerialWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

TEST(SerialWorkerTest, RunsJobsInTheOrderPosted) {
    SerialWorker worker;
    std::mutex mutex;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        worker.post([&, i] {
            std::lock_guard<std::mutex> lock(mutex);
            order.push_back(i);
        });
    worker.waitForIdle();
    EXPECT_FALSE(worker.isBusy());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SerialWorkerTest, StopWakesASleepingJobDropsTheQueueAndIgnoresLaterPosts) {
    SerialWorker worker;
    std::atomic<bool> sleeping{false};
    std::atomic<int> sleepAnswer{-1};
    std::atomic<int> laterRuns{0};
    worker.post([&] {
        sleeping = true;
        // The job reaches its worker through the worker itself, as the activity's do.
        sleepAnswer = worker.sleepFor(60.0) ? 1 : 0;
        worker.post([&] { ++laterRuns; });
    });
    worker.post([&] { ++laterRuns; });
    while (!sleeping)
        std::this_thread::yield();

    const auto start = std::chrono::steady_clock::now();
    worker.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "stop waited out the job's sleep";
    EXPECT_EQ(sleepAnswer, 0);

    worker.post([&] { ++laterRuns; });
    worker.stop(); // a second stop, then the destructor's, change nothing
    EXPECT_FALSE(worker.isBusy());
    EXPECT_EQ(laterRuns, 0);
}
