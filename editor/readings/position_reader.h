// The three readings the capture window takes from the running simulator. Each returns 0 on any
// failure, without a message, and gives the client's result code in `result` (kSuccess when the
// reading came back), so that the caller can tell a failure from a true zero.
#pragma once

#include "editor/connection/result_codes.h"

namespace readings {

class PositionReader {
public:
    virtual ~PositionReader() = default;
    virtual float ReadLatitude(connection::ResultCode& result) = 0;        // degrees, north positive
    virtual float ReadLongitude(connection::ResultCode& result) = 0;       // degrees, east positive
    virtual float ReadGroundAltitude(connection::ResultCode& result) = 0;  // whole feet
};

}  // namespace readings
