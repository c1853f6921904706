// Coordinate text: the minutes pass through single precision before they are split, which is
// why -33.9425 shows 56.54 and not 56.55.
#include "editor/readings/coordinate.h"

#include <cmath>
#include <cstdio>

#include "platform/float_precision.h"

namespace readings {
namespace {

// The minutes are rounded twice, to double and then to single precision: in extended precision
// the product would be rounded once, straight to single precision, which now and then gives the
// next hundredth.
std::string Format(double value, bool isLatitude, bool withSymbols) {
    const bool positive = !(value < 0.0);  // zero is north or east
    const char* letter = isLatitude ? (positive ? "N" : "S") : (positive ? "E" : "W");

    double x = std::fabs(value);
    if (!std::isfinite(x)) x = 0.0;  // readings are finite; keep the text well-formed regardless
    double degrees = std::floor(x);
    const float minutes = static_cast<float>((x - degrees) * 60.0);
    double whole = std::floor(static_cast<double>(minutes));
    double hundredths = std::floor((static_cast<double>(minutes) - whole) * 100.0);
    if (whole >= 60.0) {
        // A fraction just under one degree can round up to 60 minutes in single precision; carry
        // it into the degrees so that the minutes stay below 60.
        degrees += 1.0;
        whole = 0.0;
        hundredths = 0.0;
    }

    char text[400];
    std::snprintf(text, sizeof text, "%s%.0f%s%.0f%s%.0f%s", letter, degrees, withSymbols ? "\xC2\xB0 " : " ", whole,
                  hundredths >= 10.0 ? "." : ".0", hundredths, withSymbols ? "'" : "");
    return text;
}

}  // namespace

std::string FormatCoordinate(double value, bool isLatitude, bool withSymbols) {
    return platform::InDoublePrecision(Format, value, isLatitude, withSymbols);
}

}  // namespace readings
