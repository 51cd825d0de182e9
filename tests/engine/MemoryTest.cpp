// Giving freed pages back: blocks freed in the middle of the heap (a block after them
// still held, so free() alone cannot shrink it) leave the resident set once released.
#include <engine/Memory.h>

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true; // the sanitizers' allocators keep their own pages
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(MemoryTest, FreedPagesInTheMiddleOfTheHeapGoBack) {
    if (kOwnAllocator)
        GTEST_SKIP() << "the sanitizer's allocator does not give pages back on request";
    constexpr size_t kBlock = 16 * 1024; // below the size malloc maps on its own
    constexpr size_t kBlocks = 2048;     // 32 MiB
    std::vector<char*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        char* b = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(b, nullptr);
        std::memset(b, static_cast<int>(i), kBlock); // resident, not only reserved
        blocks.push_back(b);
    }
    char* last = static_cast<char*>(std::malloc(kBlock)); // holds the heap's top
    std::memset(last, 1, kBlock);
    for (char* b : blocks)
        std::free(b);

    testing_support::LogCapture log;
    const engine::Memory::Released r = engine::Memory::releaseFreePages();
    std::free(last);
    ASSERT_GT(r.residentKbBefore, 0);
    EXPECT_GT(r.residentKbBefore - r.residentKbAfter, 16 * 1024)
        << "at least half of the 32 MiB freed should have left the resident set";
    EXPECT_GE(r.milliseconds, 0);
    EXPECT_TRUE(log.contains("KiB of freed pages given back"));
}

} // namespace
