/*
 * Reads the process's resident set from Linux's /proc and, under glibc, has the allocator return
 * free heap pages to the kernel, logging the shrinkage and the time taken.
 */
#include "engine/Memory.h"

#include "engine/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace Memory {

long long residentKb() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    long long pages = 0, resident = 0;
    const int read = std::fscanf(statm, "%lld %lld", &pages, &resident);
    std::fclose(statm);
    if (read != 2)
        return 0;
    // statm counts pages: with 4096-byte pages, 2560 resident ones give 2560 * 4 = 10240 KiB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

Released releaseFreePages() {
    Released r;
    r.residentKbBefore = residentKb();
    const auto start = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
    // Taken before the second measurement, so that reading /proc again does not count as trimming
    // time.
    r.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.residentKbAfter = residentKb();
    // Another thread may have grown the set meanwhile: nothing was given back then.
    const long long given = std::max(0LL, r.residentKbBefore - r.residentKbAfter);
    log("memory: %lld KiB of freed pages given back in %.2f ms (resident %lld KiB)", given,
        r.milliseconds, r.residentKbAfter);
    return r;
}

} // namespace Memory
} // namespace engine
