// Rules of the capture panel as data: the corners and their controls, the order checks that a new
// corner must pass, and the number test and text forms used by the ground altitude box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/connection/result_codes.h"
#include "editor/window/main_window_controls.h"

namespace window {

// Texts and times of the capture panel.
inline constexpr std::string_view kNoticeTitle = "Vornalk";
inline constexpr std::string_view kUnsetShown = "?";
inline constexpr std::string_view kUnsetValue = "0";
inline constexpr std::string_view kNoLine = "NO DATA";
inline constexpr std::string_view kLineCaptionRest = "Generate SCENERY.CFG Line";
inline constexpr std::string_view kLineCaptionDrag = "Drag SCENERY.CFG Line   >>>";
inline constexpr uint32_t kDragDelayMs = 500;

// The notice of a corner or ground altitude reading that got no answer: this, the client's result
// code with its words (the ones the probe tool prints), and what to check.
inline constexpr std::string_view kNoReadingNotice = "No reading came back from the simulator. Result code ";
inline constexpr std::string_view kNoReadingCheck =
    "Check that the simulator is running and that the module Zandrovelmist.dll is in the simulator's Modules "
    "folder.";
std::string NoReadingNotice(connection::ResultCode result);

enum class Corner : uint8_t { kNW, kNE, kSE, kSW, kCount };
enum class Action : uint8_t { kFlatten, kExclude };
enum class Shape : uint8_t { kRectangular, kPolygon };

// The controls of one corner: its button and the shown (index 0) and value (index 1) texts of its
// latitude and longitude read-outs.
struct CornerControls {
    Corner corner;
    std::string_view name;  // "NW", "NE", "SE", "SW"
    ControlId button;
    ControlId latShown, latValue, lonShown, lonValue;
};

inline constexpr std::array<CornerControls, size_t(Corner::kCount)> kCorners = {{
    {Corner::kNW, "NW", ControlId::kCmdNW, ControlId::kTxtNWLat0, ControlId::kTxtNWLat1, ControlId::kTxtNWLon0,
     ControlId::kTxtNWLon1},
    {Corner::kNE, "NE", ControlId::kCmdNE, ControlId::kTxtNELat0, ControlId::kTxtNELat1, ControlId::kTxtNELon0,
     ControlId::kTxtNELon1},
    {Corner::kSE, "SE", ControlId::kCmdSE, ControlId::kTxtSELat0, ControlId::kTxtSELat1, ControlId::kTxtSELon0,
     ControlId::kTxtSELon1},
    {Corner::kSW, "SW", ControlId::kCmdSW, ControlId::kTxtSWLat0, ControlId::kTxtSWLat1, ControlId::kTxtSWLon0,
     ControlId::kTxtSWLon1},
}};

constexpr bool CornersInOrder() {
    for (size_t i = 0; i < kCorners.size(); ++i)
        if (size_t(kCorners[i].corner) != i) return false;
    return true;
}
static_assert(CornersInOrder(), "kCorners: row i is corner i");

constexpr const CornerControls& CornerRow(Corner c) { return kCorners[size_t(c)]; }

// The exclusion type check boxes 0 "All", 1 "Buildings, Airports, 3-D objects", 2 "VOR and ILS
// Navaids", 3 "NDB Navaids", and the flag each adds to an Exclude line.
inline constexpr int kExclTypeCount = 4;
constexpr ControlId ExclType(int i) { return ControlId(uint16_t(ControlId::kChkExclType0) + i); }
inline constexpr std::string_view kExclFlags[kExclTypeCount] = {",all", ",objects", ",vors", ",ndbs"};
static_assert(uint16_t(ControlId::kChkExclType3) - uint16_t(ControlId::kChkExclType0) == kExclTypeCount - 1);

// How the key of the new corner must compare with the key of its neighbour.
enum class Must : uint8_t { kNone, kBeAbove, kBeBelow };

struct CoordinateCheck {
    Must must;
    Corner against;
    std::string_view failure;  // the notice when the check fails
};

// One row per shape and corner: the latitude check is made first, then the longitude check.
struct CornerChecks {
    Shape shape;
    Corner corner;
    CoordinateCheck latitude;
    CoordinateCheck longitude;
};

inline constexpr CoordinateCheck kNoCheck{Must::kNone, Corner::kNW, ""};

inline constexpr CornerChecks kCornerChecks[] = {
    {Shape::kRectangular,
     Corner::kNW,
     {Must::kBeAbove, Corner::kSE, "Too South"},
     {Must::kBeBelow, Corner::kSE, "Too East"}},
    {Shape::kRectangular, Corner::kNE, kNoCheck, kNoCheck},
    {Shape::kRectangular,
     Corner::kSE,
     {Must::kBeBelow, Corner::kNW, "Too North"},
     {Must::kBeAbove, Corner::kNW, "Too West"}},
    {Shape::kRectangular, Corner::kSW, kNoCheck, kNoCheck},
    {Shape::kPolygon,
     Corner::kNW,
     {Must::kBeAbove, Corner::kSW, "Too South"},
     {Must::kBeBelow, Corner::kNE, "Too East"}},
    {Shape::kPolygon,
     Corner::kNE,
     {Must::kBeAbove, Corner::kSE, "Too South"},
     {Must::kBeAbove, Corner::kNW, "Too West"}},
    {Shape::kPolygon,
     Corner::kSE,
     {Must::kBeBelow, Corner::kNE, "Too North"},
     {Must::kBeAbove, Corner::kSW, "Too West"}},
    {Shape::kPolygon,
     Corner::kSW,
     {Must::kBeBelow, Corner::kNW, "Too North"},
     {Must::kBeBelow, Corner::kSE, "Too East"}},
};

constexpr bool CornerChecksComplete() {
    constexpr size_t n = std::size(kCornerChecks);
    if (n != 2 * size_t(Corner::kCount)) return false;
    for (size_t i = 0; i < n; ++i) {
        const CornerChecks& r = kCornerChecks[i];
        if (size_t(r.shape) != i / size_t(Corner::kCount) || size_t(r.corner) != i % size_t(Corner::kCount))
            return false;
        for (const CoordinateCheck& c : {r.latitude, r.longitude}) {
            if (c.must == Must::kNone) continue;
            if (c.against == r.corner || c.failure.empty()) return false;
        }
    }
    return true;
}
static_assert(CornerChecksComplete(), "kCornerChecks: one row per shape and corner, in order, no self-checks");

constexpr const CornerChecks& ChecksFor(Shape shape, Corner corner) {
    return kCornerChecks[size_t(shape) * size_t(Corner::kCount) + size_t(corner)];
}

// The number of a value text. Value texts are written only by this program (DoubleText), so they
// always read back.
double ValueOfText(std::string_view text);

// Comparison key: whole ten-thousandths of a degree, rounded towards minus infinity.
int64_t CoordinateKey(double degrees);

// The ground altitudes the capture panel's box and the ground altitude editor accept, in feet.
inline constexpr double kLowestFeet = -2000;
inline constexpr double kHighestFeet = 99999;

// Strict number test for texts that end up in scenery lines: an optional "-", digits, an optional
// "." with optional digits, an optional exponent ("e" or "E", optional sign, digits). No blanks, no
// "+" in front, no thousands separators. Returns the value when the text is a number.
std::optional<double> ParseNumber(std::string_view text);

// True when typing can still make a number of `text`: a number itself, or its start ("", "-",
// "12.", "1e", "1e-").
bool NumberBeingTyped(std::string_view text);

// A double as decimal text that reads back to the same double: 15 significant digits when they
// suffice, more only when needed.
std::string DoubleText(double value);

// A number as plain decimal text without exponent and without trailing zeros (13.5, 1234, -2000).
std::string PlainNumberText(double value);

// A single-precision reading as plain decimal text (7 significant digits at most).
std::string PlainSingleText(float value);

}  // namespace window
