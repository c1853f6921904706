// Position and ground altitude readers.
#include "editor/readings/readers.h"

#include <cmath>

#include "platform/float_precision.h"

namespace readings {
namespace {

constexpr double kFeetPerMetre = 3.2808;

template <float (*Convert)(int32_t)>
float ReadConverted(connection::Connection& connection, uint32_t offset, connection::ResultCode& result) {
    int32_t raw = 0;
    return ReadRaw(connection, offset, raw, result) ? Convert(raw) : 0.0f;
}

}  // namespace

// The conversions are computed in double precision and then narrowed: in extended precision a
// ground altitude that lies at a half could tip onto the other side.

float GroundAltitudeFeet(int32_t raw) {
    // nearbyint to nearest sends halves to the even neighbour.
    return platform::InDoublePrecision(
        [](int32_t r) { return float(std::nearbyint(double(r) / 256.0 * kFeetPerMetre)); }, raw);
}

float LatitudeDegrees(int32_t raw) {
    return platform::InDoublePrecision([](int32_t r) { return float(double(r) / 10001750.0 * 90.0); }, raw);
}

float LongitudeDegrees(int32_t raw) {
    return platform::InDoublePrecision([](int32_t r) { return float(double(r) / 65536.0 / 65536.0 * 360.0); }, raw);
}

bool ReadRaw(connection::Connection& connection, uint32_t offset, int32_t& raw, connection::ResultCode& result) {
    connection.CloseConnection();
    int32_t value = 0;
    if (!connection.OpenConnection(result)) return false;
    if (!connection.QueueRead(offset, sizeof value, &value, result)) return false;
    if (!connection.ProcessBatch(result)) return false;
    raw = value;
    result = connection::ResultCode::kSuccess;
    return true;
}

float ReadGroundAltitude(connection::Connection& connection, connection::ResultCode& result) {
    return ReadConverted<GroundAltitudeFeet>(connection, kGroundAltitudeOffset, result);
}

float ReadLatitude(connection::Connection& connection, connection::ResultCode& result) {
    return ReadConverted<LatitudeDegrees>(connection, kLatitudeOffset, result);
}

float ReadLongitude(connection::Connection& connection, connection::ResultCode& result) {
    return ReadConverted<LongitudeDegrees>(connection, kLongitudeOffset, result);
}

float ReadGroundAltitude(connection::Connection& connection) {
    connection::ResultCode result;
    return ReadGroundAltitude(connection, result);
}

float ReadLatitude(connection::Connection& connection) {
    connection::ResultCode result;
    return ReadLatitude(connection, result);
}

float ReadLongitude(connection::Connection& connection) {
    connection::ResultCode result;
    return ReadLongitude(connection, result);
}

}  // namespace readings
