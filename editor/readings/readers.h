// The aircraft's latitude and longitude and the ground altitude below it, each read fresh from the
// server through the connection client and converted to degrees or feet. Any failure gives 0; the
// forms with `result` also give the client's result code (kSuccess for a reading that came back),
// so that a caller can tell a failure from a true zero.
#pragma once

#include <cstdint>

#include "editor/connection/connection.h"
#include "editor/readings/position_reader.h"

namespace readings {

inline constexpr uint32_t kGroundAltitudeOffset = 0x0020;  // metres times 256
inline constexpr uint32_t kLatitudeOffset = 0x0564;        // units of 90/10001750 degree
inline constexpr uint32_t kLongitudeOffset = 0x056C;       // units of 360/2^32 degree

// The conversions of the raw signed 32-bit values, in double and then to single precision.
float GroundAltitudeFeet(int32_t raw);  // whole feet, halves to the even neighbour
float LatitudeDegrees(int32_t raw);
float LongitudeDegrees(int32_t raw);

// One complete exchange: close any earlier connection, open, queue one 4-byte read of `offset`,
// process. The connection stays open afterwards, whatever happened. True with the raw value.
bool ReadRaw(connection::Connection& connection, uint32_t offset, int32_t& raw, connection::ResultCode& result);

float ReadGroundAltitude(connection::Connection& connection, connection::ResultCode& result);
float ReadLatitude(connection::Connection& connection, connection::ResultCode& result);
float ReadLongitude(connection::Connection& connection, connection::ResultCode& result);
float ReadGroundAltitude(connection::Connection& connection);
float ReadLatitude(connection::Connection& connection);
float ReadLongitude(connection::Connection& connection);

// The three readings for the capture window, over one connection.
class ConnectionPositionReader final : public PositionReader {
public:
    explicit ConnectionPositionReader(connection::Connection& connection) : connection_(connection) {}
    float ReadLatitude(connection::ResultCode& result) override { return readings::ReadLatitude(connection_, result); }
    float ReadLongitude(connection::ResultCode& result) override {
        return readings::ReadLongitude(connection_, result);
    }
    float ReadGroundAltitude(connection::ResultCode& result) override {
        return readings::ReadGroundAltitude(connection_, result);
    }

private:
    connection::Connection& connection_;
};

}  // namespace readings
