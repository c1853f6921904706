// The readers and the coordinate text give the same values whatever the x87 control word of the
// calling thread: the cases below come out differently in single or extended precision.
#include <gtest/gtest.h>

#include <string>

#include "editor/readings/coordinate.h"
#include "editor/readings/readers.h"
#include "tests/support/x87_control_words.h"

namespace {

using zv_test::kHostControlWords;
using zv_test::UnderControlWord;

TEST(ReadingsUnderAnyControlWord, ConversionsKeepTheirDoublePrecisionResults) {
    const std::pair<int32_t, float> altitudes[] = {
        {-254416, -3261.0f}, {-209861, -2689.0f}, {-112792, -1445.0f}, {160000, 2050.0f}, {480000, 6152.0f}};
    const std::pair<int32_t, float> latitudes[] = {{-299972, -2.6992757320404053f},
                                                   {-299965, -2.6992125511169434f},
                                                   {5245917, float(5245917 / 10001750.0 * 90.0)}};
    const int32_t longitudes[] = {123456789, -987654321, 2147483647};
    for (uint16_t word : kHostControlWords) {
        for (auto [raw, feet] : altitudes)
            EXPECT_EQ(UnderControlWord(word, [raw = raw] { return readings::GroundAltitudeFeet(raw); }), feet)
                << raw << " under " << word;
        for (auto [raw, degrees] : latitudes)
            EXPECT_EQ(UnderControlWord(word, [raw = raw] { return readings::LatitudeDegrees(raw); }), degrees)
                << raw << " under " << word;
        for (int32_t raw : longitudes)
            EXPECT_EQ(UnderControlWord(word, [raw] { return readings::LongitudeDegrees(raw); }),
                      float(raw / 65536.0 / 65536.0 * 360.0))
                << raw << " under " << word;
    }
}

TEST(ReadingsUnderAnyControlWord, CoordinateTextKeepsItsHundredths) {
    const std::pair<double, const char*> cases[] = {
        {5.535666688283285, "N5 32.13"}, {-33.9425, "S33 56.54"}, {47.2057, "N47 12.34"}, {-122.3045, "S122 18.27"}};
    for (uint16_t word : kHostControlWords)
        for (auto [value, text] : cases)
            EXPECT_EQ(UnderControlWord(word, [value = value] { return readings::FormatLatCfg(value); }), text)
                << value << " under " << word;
}

}  // namespace
