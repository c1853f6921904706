// Coordinate text forms: the examples of both forms, the single-precision minutes and the letters.
#include "editor/readings/coordinate.h"

#include <gtest/gtest.h>

namespace {

using readings::FormatCoordinate;

struct Example {
    double value;
    const char* latDisplay;
    const char* latPlain;
    const char* lonPlain;
    const char* lonDisplay;
};

constexpr Example kExamples[] = {
    {0, "N0\u00B0 0.00'", "N0 0.00", "E0 0.00", "E0\u00B0 0.00'"},
    {47.5, "N47\u00B0 30.00'", "N47 30.00", "E47 30.00", "E47\u00B0 30.00'"},
    {47.2057, "N47\u00B0 12.34'", "N47 12.34", "E47 12.34", "E47\u00B0 12.34'"},
    {47.123456, "N47\u00B0 7.40'", "N47 7.40", "E47 7.40", "E47\u00B0 7.40'"},
    {8, "N8\u00B0 0.00'", "N8 0.00", "E8 0.00", "E8\u00B0 0.00'"},
    {-0.5, "S0\u00B0 30.00'", "S0 30.00", "W0 30.00", "W0\u00B0 30.00'"},
    // The minutes are 56.549999... in single precision, and hundredths are cut off.
    {-33.9425, "S33\u00B0 56.54'", "S33 56.54", "W33 56.54", "W33\u00B0 56.54'"},
    {-122.3045, "S122\u00B0 18.27'", "S122 18.27", "W122 18.27", "W122\u00B0 18.27'"},
    // Less than a hundredth of a minute: 0.00 with the letter of the sign.
    {0.0001, "N0\u00B0 0.00'", "N0 0.00", "E0 0.00", "E0\u00B0 0.00'"},
    {-0.0001, "S0\u00B0 0.00'", "S0 0.00", "W0 0.00", "W0\u00B0 0.00'"},
    // Hundredths below ten get a zero after the point; 180 degrees is not padded or wrapped.
    {11.60125, "N11\u00B0 36.07'", "N11 36.07", "E11 36.07", "E11\u00B0 36.07'"},
    {-180, "S180\u00B0 0.00'", "S180 0.00", "W180 0.00", "W180\u00B0 0.00'"},
    // Under eight degrees the minutes need more than double precision: rounded to double first,
    // then to single precision, they land a step below the hundredth that one rounding reaches.
    {5.535666688283285, "N5\u00B0 32.13'", "N5 32.13", "E5 32.13", "E5\u00B0 32.13'"},
    {0.00016666667070239783, "N0\u00B0 0.00'", "N0 0.00", "E0 0.00", "E0\u00B0 0.00'"},
};

TEST(FormatCoordinate, ExamplesInAllFourForms) {
    for (const Example& e : kExamples) {
        SCOPED_TRACE(e.value);
        EXPECT_EQ(readings::FormatLatDisplay(e.value), e.latDisplay);
        EXPECT_EQ(readings::FormatLatCfg(e.value), e.latPlain);
        EXPECT_EQ(readings::FormatLonCfg(e.value), e.lonPlain);
        EXPECT_EQ(readings::FormatLonDisplay(e.value), e.lonDisplay);
        EXPECT_EQ(FormatCoordinate(e.value, true, true), e.latDisplay);
        EXPECT_EQ(FormatCoordinate(e.value, false, false), e.lonPlain);
    }
}

TEST(FormatCoordinate, DegreeSignIsUtf8) {
    EXPECT_EQ(readings::FormatLatDisplay(1.0), std::string("N1\xC2\xB0 0.00'"));
}

TEST(FormatCoordinate, MinutesThatRoundUpToSixtyCarryIntoTheDegrees) {
    // 47.9999999999 has 59.999999994 minutes, which single precision makes 60.
    EXPECT_EQ(readings::FormatLatCfg(47.9999999999), "N48 0.00");
    EXPECT_EQ(readings::FormatLonCfg(-47.9999999999), "W48 0.00");
    // Just far enough below a whole degree to stay below 60 minutes.
    EXPECT_EQ(readings::FormatLatCfg(47.99999), "N47 59.99");
}

TEST(FormatCoordinate, NonFiniteValuesGiveZero) {
    EXPECT_EQ(readings::FormatLatCfg(std::numeric_limits<double>::quiet_NaN()), "N0 0.00");
    EXPECT_EQ(readings::FormatLonCfg(-std::numeric_limits<double>::infinity()), "W0 0.00");
}

}  // namespace
