/*
 * Gathers frame timings and memory samples in static fields and writes them out as one JSON
 * object. The drawing time of a frame is stored first; record then adds the frame to the totals,
 * maxima, slow-frame counts and histogram, and clears the drawing time. Writing leaves the figures
 * as they are, so it can be done in the middle of a run, while reset starts a new one. No lock
 * guards the fields, so calls from several threads would have to be serialized by the caller.
 */
#include "FrameStats.h"

#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Memory.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

long long FrameStats::_frames = 0;
// Counts by CPU time, as do the other fields without "wall" in their names; the "wall" fields use
// elapsed time.
long long FrameStats::_slow = 0;
double FrameStats::_total = 0;
double FrameStats::_max = 0;
double FrameStats::_maxAt = 0;
long long FrameStats::_wallSlow = 0;
double FrameStats::_wallTotal = 0;
double FrameStats::_wallMax = 0;
double FrameStats::_wallMaxAt = 0;
// Game times of slow frames, kept only up to kSlowKept entries while _slow goes on counting.
std::vector<double> FrameStats::_slowAt;
std::vector<unsigned> FrameStats::_histogram;
std::vector<FrameStats::Sample> FrameStats::_samples;
double FrameStats::_draw = 0;

namespace {
// The range ends at 100 ms, so the last bucket starts at 99.9 ms.
constexpr size_t kBuckets = 1000; // 0.1 ms each; the last one takes everything longer
} // namespace

// Covers the calling thread only, so a difference makes sense just between two readings on the
// same thread.
double FrameStats::threadCpuSeconds() {
    timespec ts{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Overwrites instead of adding: the last call before record counts.
void FrameStats::recordDraw(double cpuSeconds) {
    _draw = cpuSeconds;
}

// Elapsed time comes first, CPU time second; both are doubles, so swapped arguments would compile
// unnoticed.
void FrameStats::record(double wallSeconds, double seconds) {
    _wallTotal += wallSeconds;
    if (wallSeconds > _wallMax) {
        _wallMax = wallSeconds;
        _wallMaxAt = engine::Clock::getInstance()->getFrameTime();
    }
    if (wallSeconds > kBudgetSeconds)
        ++_wallSlow;
    if (_histogram.empty())
        _histogram.assign(kBuckets, 0);
    // Tested before the count goes up, so the first frame is sampled, then one in every
    // kSampleFrames.
    if (_frames % kSampleFrames == 0) {
        Sample sample{engine::Clock::getInstance()->getFrameTime(), engine::Memory::residentKb()};
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
        // Resident memory that grows while these stay flat is held outside malloc's
        // blocks (free space it keeps, or other mappings).
        const struct mallinfo2 info = mallinfo2();
        sample.heapInUseKb = static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
        sample.heapHeldKb = static_cast<long long>((info.arena + info.hblkhd) / 1024);
#endif
        _samples.push_back(sample);
    }
    ++_frames;
    _total += seconds;
    if (seconds > _max) {
        _max = seconds;
        _maxAt = engine::Clock::getInstance()->getFrameTime();
    }
    if (seconds > kBudgetSeconds) {
        ++_slow;
        if (_slowAt.size() < kSlowKept)
            _slowAt.push_back(engine::Clock::getInstance()->getFrameTime());
    }
    // Turns seconds into tenths of a millisecond: 0.01234 s gives 123.4 and lands in bucket 123.
    // The cap keeps long frames inside the array.
    const size_t bucket = std::min(kBuckets - 1, static_cast<size_t>(seconds * 10000.0));
    ++_histogram[bucket];
    _draw = 0;
}

bool FrameStats::write(const std::string& path) {
    double p99 = 0;
    long long seen = 0;
    for (size_t i = 0; _frames > 0 && i < _histogram.size(); ++i) {
        seen += _histogram[i];
        // The 99 percent test in whole numbers: with 200 frames, the bucket where the running
        // count reaches 198 is taken.
        if (seen * 100 >= _frames * 99) {
            // Reports the upper edge of the bucket in milliseconds, so bucket 123 gives 12.4.
            p99 = (i + 1) / 10.0;
            break;
        }
    }
    std::ostringstream out;
    // Reused for each piece, and snprintf cuts off what does not fit, so any added field has to
    // stay within this size.
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %lld, \"slowFrames\": %lld, \"maxMs\": %.3f, \"maxAt\": %.1f, "
                  "\"meanMs\": %.4f, \"p99Ms\": %.1f, \"slowAt\": [",
                  _frames, _slow, _max * 1000.0, _maxAt, _frames ? _total * 1000.0 / _frames : 0.0,
                  p99);
    out << buf;
    for (size_t i = 0; i < _slowAt.size(); ++i) {
        // The separator goes before every entry but the first, since JSON allows no trailing
        // comma.
        std::snprintf(buf, sizeof buf, "%s%.1f", i ? ", " : "", _slowAt[i]);
        out << buf;
    }
    std::snprintf(buf, sizeof buf,
                  "], \"wallSlowFrames\": %lld, \"wallMaxMs\": %.3f, \"wallMaxAt\": %.1f, "
                  "\"wallMeanMs\": %.4f",
                  _wallSlow, _wallMax * 1000.0, _wallMaxAt,
                  _frames ? _wallTotal * 1000.0 / _frames : 0.0);
    out << buf << ", \"samples\": [";
    for (size_t i = 0; i < _samples.size(); ++i) {
        std::snprintf(buf, sizeof buf,
                      "%s{\"t\": %.0f, \"rssKb\": %lld, \"heapInUseKb\": %lld, "
                      "\"heapHeldKb\": %lld}",
                      i ? ", " : "", _samples[i].gameSeconds, _samples[i].residentKb,
                      _samples[i].heapInUseKb, _samples[i].heapHeldKb);
        out << buf;
    }
    out << "]}\n";
    return engine::FileUtils::writeFileAtomically(path, out.str());
}

void FrameStats::reset() {
    _frames = _slow = 0;
    _total = _max = _maxAt = 0;
    _wallSlow = 0;
    _wallTotal = _wallMax = _wallMaxAt = 0;
    _slowAt.clear();
    // Emptied, not zeroed; the next record call allocates it again.
    _histogram.clear();
    _samples.clear();
    _draw = 0;
}
