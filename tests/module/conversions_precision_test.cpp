// The conversions give the results of IEEE double arithmetic whatever x87 control word the
// simulator's thread holds when it calls the module: each case below comes out differently in
// single precision, or where a product beyond double's range is not taken as infinite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "module/conversions.h"
#include "tests/support/x87_control_words.h"

namespace module {
namespace {

using zv_test::kHostControlWords;
using zv_test::UnderControlWord;

platform::ModuleVariableRecord Holding(double value) {
    platform::ModuleVariableRecord record;
    std::memcpy(record.value, &value, sizeof value);
    return record;
}

uint64_t Bits(const std::array<uint8_t, 8>& bytes) {
    uint64_t bits = 0;
    for (size_t i = 0; i < bytes.size(); ++i) bits |= uint64_t(bytes[i]) << (8 * i);
    return bits;
}

const double kJustBelowAHalf = 1000000.5 - std::ldexp(1.0, -30);

TEST(ConversionsUnderAnyControlWord, RoundingAndTruncationKeepEveryBit) {
    for (uint16_t word : kHostControlWords) {
        EXPECT_EQ(UnderControlWord(word, [] { return RoundingFunction(kJustBelowAHalf); }), 1000000) << word;
        EXPECT_EQ(UnderControlWord(word, [] { return RoundingFunction(1000000.5); }), 1000001) << word;
        EXPECT_EQ(UnderControlWord(word, [] { return RoundingFunction(-2.5); }), -2) << word;
        EXPECT_EQ(UnderControlWord(word, [] { return RoundScaled(kJustBelowAHalf, 1.0); }), 1000000) << word;
        EXPECT_EQ(UnderControlWord(word, [] { return RoundScaled(359.99, 182.04444444444445); }), 65534) << word;
        // 2^63 + 2^11 wraps to -(2^63 - 2^11), a difference that needs 52 significant bits.
        EXPECT_EQ(UnderControlWord(word, [] { return TruncateToBits(9223372036854777856.0); }), 0x8000000000000800u)
            << word;
        EXPECT_EQ(UnderControlWord(word, [] { return TruncateToBits(-1.5); }), 0xFFFFFFFFFFFFFFFFu) << word;
    }
}

TEST(ConversionsUnderAnyControlWord, VariableConversionsKeepEveryBit) {
    struct Case {
        Conversion conversion;
        double factor;
        double value;
        uint64_t expected;
    };
    const Case cases[] = {
        {Conversion::kRoundScaled, 1.0, kJustBelowAHalf, 1000000},
        {Conversion::kTruncateScaled, 65536.0, 140737488355327.98, 0x7FFFFFFFFFFFFC00u},  // 2^63 - 1024
        {Conversion::kTruncate64, 0.0, 9223372036854777856.0, 0x8000000000000800u},
        // Products beyond double's range are infinite, and infinities truncate to 0.
        {Conversion::kTruncateScaled, 1e300, 1e300, 0},
        {Conversion::kTruncateScaled, 1e300, -1e300, 0},
        {Conversion::kCelsius32, 0.0, 1e305, 0},
        {Conversion::kCelsius16, 0.0, -1e308, 0},
        {Conversion::kCelsius16, 0.0, 1e305, 16384},
    };
    for (uint16_t word : kHostControlWords)
        for (const Case& c : cases) {
            const platform::ModuleVariableRecord record = Holding(c.value);
            EXPECT_EQ(Bits(UnderControlWord(word, [&] { return Convert(c.conversion, c.factor, record); })), c.expected)
                << "conversion " << int(c.conversion) << " of " << c.value << " under " << word;
        }
}

}  // namespace
}  // namespace module
