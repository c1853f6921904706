// The checks of shapes about to go into scenery.cfg or already in it, as one table: the check,
// its condition, and the short warning shown beside the shape it concerns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shape/slot_value.h"

namespace shape {

// One shape as the checks see it: a slot's value read back, or the captured corners.
struct Subject {
    std::string key;  // "Flatten.3", "Exclude", ...
    ParsedSlot parsed;
};

enum class Check : uint8_t {
    kUnreadable,
    kSidesCross,
    kNotConvex,
    kNorthNotAboveSouth,
    kWestNotLeftOfEast,
    kAltitudeRange,
    kNoArea,
    kTooLarge,
    kOverlap,
    kCount
};

// What a condition sees: every shape shown together (the slots of one area) and the one it checks.
struct CheckContext {
    std::span<const Subject> subjects;
    size_t index = 0;
    const Subject& subject() const { return subjects[index]; }
};

// True when the row's warning applies; `detail` then replaces the "%" of the warning text.
using Condition = bool (*)(const CheckContext& context, std::string& detail);

struct CheckRow {
    Check check;
    Condition condition;
    std::string_view warning;
};

inline constexpr double kLowestAltitudeFeet = -2000;
inline constexpr double kHighestAltitudeFeet = 99999;
inline constexpr double kLargestAcrossMetres = 50000;
// Below this a shape has no area: corners that coincide or lie on one line.
inline constexpr double kNoAreaSquareMetres = 1;

namespace condition {
// The value does not read as a shape; detail: the reason.
bool Unreadable(const CheckContext& context, std::string& detail);
// Flatten: two sides cross (a bow tie).
bool SidesCross(const CheckContext& context, std::string& detail);
// Flatten: sides that do not cross, but a corner that points inwards.
bool NotConvex(const CheckContext& context, std::string& detail);
// Exclude: the north edge is not north of the south edge.
bool NorthNotAboveSouth(const CheckContext& context, std::string& detail);
// Exclude: the west edge is not west of the east edge.
bool WestNotLeftOfEast(const CheckContext& context, std::string& detail);
// Flatten: altitude below kLowestAltitudeFeet or above kHighestAltitudeFeet.
bool AltitudeOutOfRange(const CheckContext& context, std::string& detail);
// Less than kNoAreaSquareMetres inside, for a shape not already warned of as out of order.
bool NoArea(const CheckContext& context, std::string& detail);
// Two corners more than kLargestAcrossMetres apart.
bool TooLarge(const CheckContext& context, std::string& detail);
// Flatten: shares ground with an earlier Flatten shape of another altitude; detail: their keys.
bool OverlapsAtAnotherAltitude(const CheckContext& context, std::string& detail);
}  // namespace condition

inline constexpr std::array<CheckRow, size_t(Check::kCount)> kChecks = {{
    {Check::kUnreadable, condition::Unreadable, "unreadable (%)"},
    {Check::kSidesCross, condition::SidesCross, "sides cross: corners not in order"},
    {Check::kNotConvex, condition::NotConvex, "not convex"},
    {Check::kNorthNotAboveSouth, condition::NorthNotAboveSouth, "north not above south"},
    {Check::kWestNotLeftOfEast, condition::WestNotLeftOfEast, "west not left of east"},
    {Check::kAltitudeRange, condition::AltitudeOutOfRange, "altitude outside -2000 to 99999 ft"},
    {Check::kNoArea, condition::NoArea, "no area"},
    {Check::kTooLarge, condition::TooLarge, "over 50 km across"},
    {Check::kOverlap, condition::OverlapsAtAnotherAltitude, "overlaps % at another altitude"},
}};

constexpr bool ChecksWellFormed() {
    for (size_t i = 0; i < kChecks.size(); ++i) {
        const CheckRow& r = kChecks[i];
        if (size_t(r.check) != i || r.condition == nullptr || r.warning.empty()) return false;
        if (r.warning.find('%') != r.warning.rfind('%')) return false;  // at most one place for the detail
    }
    return true;
}
static_assert(ChecksWellFormed(), "kChecks: row i is check i, each with a condition and one warning text");

struct Warning {
    size_t subject;  // index into the checked shapes
    Check check;
    std::string text;  // the row's warning with its detail
};

// Every row against every shape, shapes in order and rows in table order.
std::vector<Warning> RunChecks(std::span<const Subject> subjects);

}  // namespace shape
