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
    };

    /// One frame's main-thread time, in seconds.
    static void record(double seconds);
    /// The resident memory of this process in KiB (0 when it cannot be read).
    static long long residentKb();
    /// The statistics so far as JSON: frames, slowFrames (over the budget), maxMs, maxAt
    /// (game seconds), meanMs, p99Ms, slowAt (game seconds of the first 20 slow frames)
    /// and samples [{t, rssKb}]. False when the file cannot be written.
    static bool write(const std::string& path);
    static void reset();

private:
    static long long _frames;
    static long long _slow;
    static double _total;
    static double _max;
    static double _maxAt;               // game seconds of the longest frame
    static std::vector<double> _slowAt; // game seconds of the first slow frames
    static constexpr size_t kSlowKept = 20;
    static std::vector<unsigned> _histogram; // frames per 0.1 ms, up to 100 ms
    static std::vector<Sample> _samples;
};
