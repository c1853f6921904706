// Text forms of a latitude or longitude in decimal degrees: hemisphere letter, whole degrees,
// whole minutes and hundredths of a minute (cut off, never rounded up).
#pragma once

#include <string>

namespace readings {

// Display form "N47° 12.34'" (withSymbols) or plain form "N47 12.34", the coordinate syntax of
// scenery lines. UTF-8: the degree sign is U+00B0.
std::string FormatCoordinate(double value, bool isLatitude, bool withSymbols);

inline std::string FormatLatDisplay(double value) { return FormatCoordinate(value, true, true); }
inline std::string FormatLonDisplay(double value) { return FormatCoordinate(value, false, true); }
inline std::string FormatLatCfg(double value) { return FormatCoordinate(value, true, false); }
inline std::string FormatLonCfg(double value) { return FormatCoordinate(value, false, false); }

}  // namespace readings
