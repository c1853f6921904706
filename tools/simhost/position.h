// The aircraft's position and the ground below it, and the raw integer forms in which the
// simulator keeps them in its data area.
#pragma once

#include <cstdint>

namespace simhost {

// Data area positions of the raw values (the data area starts at 0x20A43000).
inline constexpr uint32_t kGroundAltitudePosition = 0x0020;  // int32: metres times 256
inline constexpr uint32_t kLatitudeLowPosition = 0x0560;     // uint32: fraction, kept 0
inline constexpr uint32_t kLatitudePosition = 0x0564;        // int32: units of 90/10001750 degree
inline constexpr uint32_t kLongitudeLowPosition = 0x0568;    // uint32: fraction, kept 0
inline constexpr uint32_t kLongitudePosition = 0x056C;       // int32: units of 360/2^32 degree

inline constexpr double kLatitudeUnitsPer90Degrees = 10001750.0;
inline constexpr double kFeetPerMetre = 3.2808;

int32_t LatitudeToRaw(double degrees);
double RawToLatitude(int32_t raw);
// 180 degrees and -180 degrees both give -2^31: the circle wraps.
int32_t LongitudeToRaw(double degrees);
double RawToLongitude(int32_t raw);
int32_t GroundFeetToRaw(double feet);
double RawToGroundFeet(int32_t raw);

struct Position {
    double latitude = 0.0;
    double longitude = 0.0;
    double groundFeet = 0.0;
};

enum class Nudge { kNorth, kSouth, kEast, kWest, kUp, kDown };

inline constexpr double kNudgeDegrees = 0.001;  // about 110 m north-south
inline constexpr double kNudgeFeet = 10.0;

// One step in a direction: latitude stops at the poles, longitude wraps into -180 to 180.
Position Nudged(Position position, Nudge direction);

}  // namespace simhost
