#pragma once
// What the frames of a headless run cost: each frame's main-thread time (the director's
// update and draw) and the resident memory, sampled once a minute of game time. Long runs
// (the soak) write it out with the scenario command frame-stats FILE.
#include <cstddef>
#include <string>
#include <vector>

class FrameStats final {
public:
    /// The frame budget: a frame that takes longer is counted as slow.
    static constexpr double kBudgetSeconds = 1.0 / 30;
    /// Frames between two memory samples (a minute at 30 frames a second).
    static constexpr long long kSampleFrames = 1800;

    struct Sample {
        double gameSeconds = 0; ///< frame time when sampled
        long long residentKb = 0;
        long long heapInUseKb = -1; ///< blocks malloc has handed out (-1: not known)
        long long heapHeldKb = -1;  ///< what malloc holds from the system for them
    };

    /// One frame: the real time it took and the main thread's CPU time in it, in seconds.
    /// The budget is held against the CPU time, which a busy machine does not stretch;
    /// the real time is kept beside it.
    static void record(double wallSeconds, double cpuSeconds);
    /// The part of the frame about to be recorded that went to drawing it (CPU seconds),
    /// told by whatever draws the frames; a slow frame's log line shows it.
    static void recordDraw(double cpuSeconds);
    /// The drawing time told for the current frame (0 when nothing was drawn); taken by
    /// record, which starts the next frame at 0.
    static double drawSeconds() { return _draw; }
    /// The CPU time the calling thread has used, in seconds.
    static double threadCpuSeconds();
    /// The statistics so far as JSON: frames, slowFrames (CPU time over the budget), maxMs,
    /// maxAt (game seconds), meanMs, p99Ms, slowAt (game seconds of the first 20 slow
    /// frames), the same of the real time (wallSlowFrames, wallMaxMs, wallMaxAt,
    /// wallMeanMs) and samples [{t, rssKb, heapInUseKb, heapHeldKb}] (the heap figures
    /// where the C library tells them). False when the file cannot be written.
    static bool write(const std::string& path);
    static void reset();

private:
    static long long _frames;
    static long long _slow;
    static double _total;
    static double _max;
    static double _maxAt; // game seconds of the longest frame
    static long long _wallSlow;
    static double _wallTotal;
    static double _wallMax;
    static double _wallMaxAt;
    static std::vector<double> _slowAt; // game seconds of the first slow frames
    static constexpr size_t kSlowKept = 20;
    static std::vector<unsigned> _histogram; // frames per 0.1 ms, up to 100 ms
    static std::vector<Sample> _samples;
    static double _draw;
};
