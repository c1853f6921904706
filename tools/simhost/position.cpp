// Conversions between degrees and feet and the simulator's raw integers.
#include "tools/simhost/position.h"

#include <algorithm>
#include <cmath>

namespace simhost {

int32_t LatitudeToRaw(double degrees) {
    return int32_t(std::lround(std::clamp(degrees, -90.0, 90.0) / 90.0 * kLatitudeUnitsPer90Degrees));
}

double RawToLatitude(int32_t raw) { return raw * 90.0 / kLatitudeUnitsPer90Degrees; }

int32_t LongitudeToRaw(double degrees) {
    const double turns = std::remainder(degrees, 360.0) / 360.0;  // -0.5 to 0.5
    const int64_t raw = std::llround(turns * 4294967296.0);
    return int32_t(uint32_t(uint64_t(raw)));  // two's complement wrap: +2^31 becomes -2^31
}

double RawToLongitude(int32_t raw) { return raw * 360.0 / 4294967296.0; }

int32_t GroundFeetToRaw(double feet) {
    const double raw = std::clamp(feet / kFeetPerMetre * 256.0, -2147483648.0, 2147483647.0);
    return int32_t(std::llround(raw));
}

double RawToGroundFeet(int32_t raw) { return raw / 256.0 * kFeetPerMetre; }

Position Nudged(Position position, Nudge direction) {
    switch (direction) {
        case Nudge::kNorth:
            position.latitude = std::min(90.0, position.latitude + kNudgeDegrees);
            break;
        case Nudge::kSouth:
            position.latitude = std::max(-90.0, position.latitude - kNudgeDegrees);
            break;
        case Nudge::kEast:
            position.longitude = std::remainder(position.longitude + kNudgeDegrees, 360.0);
            break;
        case Nudge::kWest:
            position.longitude = std::remainder(position.longitude - kNudgeDegrees, 360.0);
            break;
        case Nudge::kUp:
            position.groundFeet += kNudgeFeet;
            break;
        case Nudge::kDown:
            position.groundFeet -= kNudgeFeet;
            break;
    }
    return position;
}

}  // namespace simhost
