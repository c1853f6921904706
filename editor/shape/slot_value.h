// Reading the value of a Flatten.n or Exclude key of scenery.cfg back into a shape: what this
// editor writes ("1500,N47 12.34,E11 32.94,...", "N47 12.34,E11 32.94,N47 6.00,E11 36.00,all")
// and what people type by hand (either letter case, "N53", "N45 30", "n7 17.23", blanks around
// fields). Every value gives either a shape or the reason it is not one: the field and what was
// found there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "editor/shape/geometry.h"

namespace shape {

enum class SlotKind : uint8_t { kFlatten, kExclude };

// The kinds of default scenery an Exclude value removes, one bit each.
struct ExcludeKindName {
    uint8_t bit;
    std::string_view name;  // as written after the corners, compared without regard to case
};
inline constexpr ExcludeKindName kExcludeKinds[] = {{1, "all"}, {2, "objects"}, {4, "vors"}, {8, "ndbs"}};

// A shape read from a slot. A Flatten value keeps its four corners in the order written (this
// editor writes north-west, north-east, south-east, south-west); an Exclude value is the
// rectangle of its four edges, whose corners are listed in that same order.
struct SlotShape {
    SlotKind kind = SlotKind::kFlatten;
    double altitudeFeet = 0;  // Flatten only
    std::array<GeoPoint, 4> corners{};
    double north = 0, west = 0, south = 0, east = 0;  // Exclude only, degrees
    uint8_t kinds = 0;                                // Exclude only, bits of kExcludeKinds
};

// Which field a reason names. Flatten fields: the altitude, then latitude and longitude of
// corners 1 to 4; Exclude fields: north, west, south, east, then the kinds.
enum class FieldKind : uint8_t {
    kAltitude,
    kLatitude,   // of corner `corner`
    kLongitude,  // of corner `corner`
    kNorth,
    kWest,
    kSouth,
    kEast,
    kKinds,
    kAfterCorners,  // a field after the fourth corner of a Flatten value
    kCount
};

struct Field {
    FieldKind kind = FieldKind::kAltitude;
    uint8_t corner = 0;  // 1 to 4 for kLatitude and kLongitude
    friend bool operator==(const Field&, const Field&) = default;
};

enum class Problem : uint8_t {
    kMissing,           // the value ends before this field
    kEmpty,             // nothing between two commas
    kNotANumber,        // altitude
    kNotLatitude,       // no N or S in front (an E or W here means latitude and longitude swapped)
    kNotLongitude,      // no E or W in front
    kNoDegrees,         // no digits after the letter
    kDegreesNotWhole,   // "N47.5": decimal degrees
    kLatitudeOver90,    // more than 90 degrees
    kLongitudeOver180,  // more than 180 degrees
    kBadMinutes,        // what follows the degrees is not a number of minutes
    kMinutesOver60,     // 60 minutes or more
    kUnknownKind,       // not one of kExcludeKinds
    kUnexpected,        // a field where the value should have ended
    kCount
};

struct ProblemText {
    Problem problem;
    std::string_view text;
};
inline constexpr std::array<ProblemText, size_t(Problem::kCount)> kProblemTexts = {{
    {Problem::kMissing, "missing"},
    {Problem::kEmpty, "empty"},
    {Problem::kNotANumber, "not a number"},
    {Problem::kNotLatitude, "no N or S in front"},
    {Problem::kNotLongitude, "no E or W in front"},
    {Problem::kNoDegrees, "no degrees"},
    {Problem::kDegreesNotWhole, "degrees not whole"},
    {Problem::kLatitudeOver90, "over 90 degrees"},
    {Problem::kLongitudeOver180, "over 180 degrees"},
    {Problem::kBadMinutes, "minutes not a number"},
    {Problem::kMinutesOver60, "minutes 60 or more"},
    {Problem::kUnknownKind, "not all, objects, vors or ndbs"},
    {Problem::kUnexpected, "one field too many"},
}};
constexpr bool ProblemTextsInOrder() {
    for (size_t i = 0; i < kProblemTexts.size(); ++i)
        if (size_t(kProblemTexts[i].problem) != i || kProblemTexts[i].text.empty()) return false;
    return true;
}
static_assert(ProblemTextsInOrder(), "kProblemTexts: row i is problem i, each with a text");

// Why a value is not a shape. `found` is the field's text without the blanks around it,
// shortened to kFoundLimit characters ("..." marks the cut).
struct ParseFailure {
    Field field;
    Problem problem = Problem::kMissing;
    std::string found;
};
inline constexpr size_t kFoundLimit = 24;

// "corner 2 latitude: minutes 60 or more, found \"N47 72.10\"", "kinds: missing".
std::string FieldName(Field field);
std::string ReasonText(const ParseFailure& failure);

using ParsedSlot = std::variant<SlotShape, ParseFailure>;

ParsedSlot ParseSlotValue(SlotKind kind, std::string_view value);

// One coordinate in the scenery line's form, "N47 12.34", with the hand-written variants above.
// Degrees north or east positive; on failure the problem (never kMissing or kUnexpected).
struct CoordinateResult {
    bool ok = false;
    double degrees = 0;
    Problem problem = Problem::kEmpty;
};
CoordinateResult ParseCoordinateText(std::string_view text, bool isLatitude);

}  // namespace shape
