// What the Shape window draws, worked out without a window: the captured corners and the area's
// slot values fitted north up and to scale into the drawing, each shape's colour and labels, the
// scale bar and north arrow, the readouts of the shape under the pointer (or of the captured
// shape) and the checks' warnings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shape/geometry.h"
#include "editor/shape/shape_checks.h"
#include "editor/shape/slot_value.h"

namespace shape {

inline constexpr size_t kSlotCount = 11;  // Flatten.0 to Flatten.9, Exclude

// What the main window holds that the drawing shows.
struct ShapeInputs {
    std::array<std::optional<GeoPoint>, 4> corners;  // NW, NE, SE, SW, each when captured
    bool exclude = false;                            // the action
    bool polygon = false;                            // the shape: 4-Sided Polygon
    std::string altitudeText;                        // the ground altitude box
    bool panelOpen = false;                          // the scenery panel
    std::array<std::string, kSlotCount> slots;       // the selected area's slot values
    int highlightedSlot = -1;                        // 0 to 10, -1 for none
    friend bool operator==(const ShapeInputs&, const ShapeInputs&) = default;
};

// Colours as 0xRRGGBB.
struct SlotStyle {
    std::string_view key;
    uint32_t colour;
};
inline constexpr std::array<SlotStyle, kSlotCount> kSlotStyles = {{
    {"Flatten.0", 0x1F77B4},
    {"Flatten.1", 0x2CA02C},
    {"Flatten.2", 0x9467BD},
    {"Flatten.3", 0x8C564B},
    {"Flatten.4", 0x17BECF},
    {"Flatten.5", 0xBCBD22},
    {"Flatten.6", 0xE377C2},
    {"Flatten.7", 0x7F7F7F},
    {"Flatten.8", 0x393B79},
    {"Flatten.9", 0x637939},
    {"Exclude", 0xD62728},
}};
inline constexpr SlotStyle kCapturedStyle{"Captured", 0xFF7F0E};
inline constexpr uint32_t kWarningColour = 0xC00000;

inline constexpr std::string_view kNothingToDraw = "No corners captured";

struct Pixel {
    double x = 0;
    double y = 0;  // downwards
};

// One shape as drawn: its outline once it is one (a polygon of 4 points), else its lone corners.
struct DrawnShape {
    std::string key;  // "Captured", "Flatten.0" ... "Exclude"
    uint32_t colour = 0;
    bool strong = false;  // the highlighted slot
    bool outline = false;
    std::vector<Pixel> points;
    std::vector<std::string> cornerLabels;  // beside points, empty strings for none
    std::string label;                      // key, with the altitude of a Flatten shape
    Pixel labelAt;                          // its top left: above the northernmost point
    std::vector<std::string> warnings;      // the checks' warnings for this shape
    // For the readouts and the pointer.
    Quad metres{};
    std::optional<double> altitudeFeet;
};

struct ScaleBar {
    Pixel start;  // left end
    double lengthPx = 0;
    std::string text;  // "500 m (1640 ft)"
};

struct Scene {
    bool empty = true;  // nothing to draw: only kNothingToDraw is shown
    std::vector<DrawnShape> shapes;
    ScaleBar scale;
    Pixel north;  // the tip of the north arrow, right of the scale bar
    double northLengthPx = 0;
    std::vector<std::string> warnings;  // every warning with its key, for the list under the drawing
};

struct Canvas {
    double width = 0;
    double height = 0;
    double margin = 24;
    double textHeight = 14;  // of a label, to keep labels and bar inside
};

// The shapes, their warnings and their places on a canvas of the given size.
Scene BuildScene(const ShapeInputs& inputs, const Canvas& canvas);
// The shape under a point of the canvas (the smallest that holds it), if any.
std::optional<size_t> ShapeAt(const Scene& scene, Pixel p);
// The readout lines of one shape: its key and altitude, each side's length, the area.
std::vector<std::string> Readouts(const DrawnShape& s);
// Lines for the readouts box: of the shape under the pointer, else of the captured shape, else none.
std::vector<std::string> ReadoutsFor(const Scene& scene, std::optional<Pixel> pointer);

// The length of the scale bar: 1, 2 or 5 times a power of ten metres, the longest not above `most`.
double ScaleLengthMetres(double most);

}  // namespace shape
