// Number test and number texts of the capture panel.
#include "editor/window/main_window_capture_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace window {
namespace {

// Pins down the rules by which the capture panel turns text into numbers and numbers into text.
// ParseNumber has to accept a whole text or refuse it, DoubleText has to give text that reads back
// to the same double, and the two plain forms have to write ordinary decimals. The tests share no
// state, so their order does not matter.
TEST(ParseNumber, AcceptsSignedDecimalsWithExponent) {
    struct Case {
        const char* text;
        double value;
    };
    // An exponent too large for a double still has the form of a number: "1e400" comes back as
    // infinity, not as a refusal.
    const Case cases[] = {
        {"0", 0},       {"1500", 1500}, {"-5", -5},       {"12.5", 12.5},
        {"12.", 12},    {"007", 7},     {"1e3", 1000},    {"1E-2", 0.01},
        {"2.5e+1", 25}, {"-0", 0},      {"99999", 99999}, {"1e400", std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = ParseNumber(c.text);
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.value);
    }
}

TEST(ParseNumber, RejectsEverythingElse) {
    for (const char* text : {"", "-", "+5", " 5", "5 ", ".5", "-.5", "1,500", "1e", "1e+", "e3", "5a", "0x10", "?",
                             "--5", "1.2.3", "nan", "inf", "1\xC2\xA0"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseNumber(text).has_value());
    }
}

TEST(DoubleText, ReadsBackExactly) {
    for (float f : {47.2057f, 11.549166f, -122.3045f, -33.9425f, 0.0001f, 47.1f, -0.00001f, 0.0f}) {
        const double value = f;
        const std::string text = DoubleText(value);
        SCOPED_TRACE(text);
        EXPECT_EQ(std::stod(text), value);
    }
    // Widening to double keeps the single's rounding error, so the text shows 47.2056999206543 and
    // not 47.2057.
    EXPECT_EQ(DoubleText(double(47.2057f)), "47.2056999206543");
    EXPECT_EQ(DoubleText(47.5), "47.5");
    EXPECT_EQ(DoubleText(0.1), "0.1");
}

TEST(PlainNumberText, NoExponentNoTrailingZeros) {
    EXPECT_EQ(PlainNumberText(13.5), "13.5");
    EXPECT_EQ(PlainNumberText(1234), "1234");
    EXPECT_EQ(PlainNumberText(-2000), "-2000");
    // Negative zero loses its sign.
    EXPECT_EQ(PlainNumberText(-0.0), "0");
    EXPECT_EQ(PlainNumberText(12.1 + 1), "13.1");
    EXPECT_EQ(PlainNumberText(0.00001), "0.00001");
    EXPECT_EQ(PlainNumberText(-1.5e-7), "-0.00000015");
    EXPECT_EQ(PlainSingleText(1234.0f), "1234");
    // The digits are chosen at single precision; widened to double, 0.1f would show further digits
    // after 0.1.
    EXPECT_EQ(PlainSingleText(0.1f), "0.1");
    EXPECT_EQ(PlainSingleText(std::nanf("")), "0");
}

}  // namespace
}  // namespace window
