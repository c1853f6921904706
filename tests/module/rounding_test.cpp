// The module's rounding function and the truncation beneath every conversion, including doubles
// that no 32- or 64-bit integer holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "module/conversions.h"

namespace module {
namespace {

TEST(RoundingFunction, HalvesGoUpAtOrAboveZeroAndNegativesKeepTheirIntegerPart) {
    struct Case {
        double x;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 0},
        {0.5, 1},
        {2.5, 3},
        {2.4, 2},
        {0.49999999999999994, 0},
        {359.99 * 182.04444444444445, 65534},
        {-0.5, 0},
        {-2.5, -2},
        {-2.7, -2},
        {-3.0, -3},
        {-23.4375, -23},
        {-0.0, 0},
        // Outside the 32-bit range the low 32 bits of the integer remain.
        {4294967296.0 + 7.5, 8},
        {2147483648.0, std::numeric_limits<int32_t>::min()},
        {1e10, 1410065408},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundingFunction(c.x), c.expected) << "x = " << c.x;
}

TEST(TruncateToBits, KeepsTheLow64BitsOfTheExactInteger) {
    struct Case {
        double x;
        uint64_t expected;
    };
    const Case cases[] = {
        {-1.5, 0xFFFFFFFFFFFFFFFF},
        {1.9999, 1},
        {-9223372036854775808.0, 0x8000000000000000},
        {9223372036854775808.0, 0x8000000000000000},  // 2^63 wraps to the most negative
        {18446744073709551616.0 + 4096.0, 4096},      // 2^64 + 4096
        {-18446744073709551616.0 - 4096.0, 0xFFFFFFFFFFFFF000},
        {std::ldexp(1.0, 70), 0},
        {std::numeric_limits<double>::max(), 0},  // a multiple of 2^971
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TruncateToBits(c.x), c.expected) << "x = " << c.x;
}

}  // namespace
}  // namespace module
