// The threads runtime's GetTickCount64 as the programs carry it: the 64-bit count from
// GetTickCount's wraps where Windows has none (Windows XP), and the import slot every call of
// GetTickCount64 in a program of the win32 tree goes through.
#include "platform/runtime/tick_count64_win32.h"

#include <gtest/gtest.h>

namespace {

TEST(TickCount64, CountsTheWrapsOfTheThirtyTwoBitCount) {
    struct Case {
        uint64_t last;
        uint32_t now;
        uint64_t expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 1000, 1000},
        {0x00000000FFFFFFF0u, 0xFFFFFFFFu, 0x00000000FFFFFFFFu},
        {0x00000000FFFFFFF0u, 5, 0x0000000100000005u},  // the count wrapped
        {0x0000000100000005u, 10, 0x000000010000000Au},
        {0x00000007FFFFFFFFu, 0, 0x0000000800000000u},
        {0x0000000300001000u, 0x1000, 0x0000000300001000u},  // no time passed
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ExtendTickCount(c.last, c.now), c.expected) << c.last << " " << c.now;
}

TEST(TickCount64, BothWaysFollowTheSystemCount) {
    const uint32_t before = GetTickCount();
    const uint64_t counted = platform::CountedTickCount64();
    const uint64_t imported = GetTickCount64();  // through the slot that the runtime calls too
    const uint32_t after = GetTickCount();
    EXPECT_LE(uint32_t(counted) - before, after - before);
    EXPECT_LE(uint32_t(imported) - before, after - before);
    EXPECT_LE(platform::CountedTickCount64(), platform::CountedTickCount64());
}

}  // namespace
