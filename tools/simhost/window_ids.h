// The stand-in's window: its class name and the ids of its controls, for the window code and
// for tests that drive it from another process.
#pragma once

namespace simhost {

inline constexpr char kWindowClass[] = "SimhostWindow";
inline constexpr char kWindowTitle[] = "simhost";

enum ControlId : int {
    kLatitudeNow = 100,
    kLongitudeNow,
    kGroundNow,
    kLatitudeEdit,
    kLongitudeEdit,
    kGroundEdit,
    kApply,
    kNorth,
    kSouth,
    kWest,
    kEast,
    kUp,
    kDown,
    kEvents,
};

}  // namespace simhost
