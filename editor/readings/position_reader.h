// The three readings the capture window takes from the running simulator. Each returns 0 on any
// failure, without a message.
#pragma once

namespace readings {

class PositionReader {
public:
    virtual ~PositionReader() = default;
    virtual float ReadLatitude() = 0;        // degrees, north positive
    virtual float ReadLongitude() = 0;       // degrees, east positive
    virtual float ReadGroundAltitude() = 0;  // whole feet
};

}  // namespace readings
