// Position and ground altitude readers.
#include "editor/readings/readers.h"

#include <cmath>

// The conversions are computed in IEEE double precision and then narrowed; on 32-bit x86 the x87
// unit would keep extended precision (or whatever the process's control word says) and could tip
// a ground altitude that lies at a half onto the other side.
#if defined(__GNUC__) && defined(__i386__)
#pragma GCC target("sse2,fpmath=sse")
#endif

namespace readings {
namespace {

constexpr double kFeetPerMetre = 3.2808;

template <float (*Convert)(int32_t)>
float ReadConverted(connection::Connection& connection, uint32_t offset) {
    int32_t raw = 0;
    connection::ResultCode result;
    return ReadRaw(connection, offset, raw, result) ? Convert(raw) : 0.0f;
}

}  // namespace

float GroundAltitudeFeet(int32_t raw) {
    // nearbyint in the default rounding mode sends halves to the even neighbour.
    return float(std::nearbyint(double(raw) / 256.0 * kFeetPerMetre));
}

float LatitudeDegrees(int32_t raw) { return float(double(raw) / 10001750.0 * 90.0); }

float LongitudeDegrees(int32_t raw) { return float(double(raw) / 65536.0 / 65536.0 * 360.0); }

bool ReadRaw(connection::Connection& connection, uint32_t offset, int32_t& raw, connection::ResultCode& result) {
    connection.CloseConnection();
    int32_t value = 0;
    if (!connection.OpenConnection(result)) return false;
    if (!connection.QueueRead(offset, sizeof value, &value, result)) return false;
    if (!connection.ProcessBatch(result)) return false;
    raw = value;
    return true;
}

float ReadGroundAltitude(connection::Connection& connection) {
    return ReadConverted<GroundAltitudeFeet>(connection, kGroundAltitudeOffset);
}

float ReadLatitude(connection::Connection& connection) {
    return ReadConverted<LatitudeDegrees>(connection, kLatitudeOffset);
}

float ReadLongitude(connection::Connection& connection) {
    return ReadConverted<LongitudeDegrees>(connection, kLongitudeOffset);
}

}  // namespace readings
