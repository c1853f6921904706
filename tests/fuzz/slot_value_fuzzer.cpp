// Reads arbitrary text as a Flatten or Exclude slot value, runs the shape checks on it and draws
// it; the sanitizers catch any access outside the text, and the run stops (abort) when a value is
// read into a shape that is not one, a reason that does not say what was found, or a drawing off
// the plane.
//
// Input: byte 0 chooses the slot kind (bit 0: Exclude); the rest is the value.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shape/shape_checks.h"
#include "editor/shape/shape_scene.h"
#include "editor/shape/slot_value.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool CoordinateInRange(shape::GeoPoint p) {
    return std::isfinite(p.lat) && std::isfinite(p.lon) && std::fabs(p.lat) <= 90 && std::fabs(p.lon) <= 180;
}

// The coordinate in the scenery line's form with ten-thousandths of a minute: close enough to
// read back within a millionth of a degree.
std::string CoordinateText(double degrees, bool isLatitude) {
    const char letter = isLatitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    const long long units = std::llround(std::fabs(degrees) * 600000.0);  // 1/10000 minute
    char text[64];
    std::snprintf(text, sizeof text, "%c%lld %lld.%04lld", letter, units / 600000, units % 600000 / 10000,
                  units % 10000);
    return text;
}

std::string WrittenAgain(const shape::SlotShape& s) {
    std::string value;
    if (s.kind == shape::SlotKind::kFlatten) {
        char altitude[64];
        std::snprintf(altitude, sizeof altitude, "%.17g", s.altitudeFeet);
        value = altitude;
        for (const shape::GeoPoint& p : s.corners)
            value += "," + CoordinateText(p.lat, true) + "," + CoordinateText(p.lon, false);
        return value;
    }
    value = CoordinateText(s.north, true) + "," + CoordinateText(s.west, false) + "," + CoordinateText(s.south, true) +
            "," + CoordinateText(s.east, false);
    for (const shape::ExcludeKindName& k : shape::kExcludeKinds)
        if (s.kinds & k.bit) value += "," + std::string(k.name);
    return value;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const shape::SlotKind kind = (data[0] & 1) ? shape::SlotKind::kExclude : shape::SlotKind::kFlatten;
    const std::string_view value(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<shape::Subject> subjects;
    subjects.push_back({"Flatten.0", shape::ParseSlotValue(kind, value)});
    const shape::ParsedSlot& parsed = subjects[0].parsed;

    if (const auto* failure = std::get_if<shape::ParseFailure>(&parsed)) {
        Require(size_t(failure->problem) < size_t(shape::Problem::kCount));
        Require(size_t(failure->field.kind) < size_t(shape::FieldKind::kCount));
        Require(failure->found.size() <= shape::kFoundLimit);
        std::string_view found = failure->found;
        if (found.size() == shape::kFoundLimit && found.substr(found.size() - 3) == "...") found.remove_suffix(3);
        Require(value.find(found) != std::string_view::npos);
        Require(!shape::ReasonText(*failure).empty());
    } else {
        const auto& s = std::get<shape::SlotShape>(parsed);
        Require(s.kind == kind);
        for (const shape::GeoPoint& p : s.corners) Require(CoordinateInRange(p));
        if (kind == shape::SlotKind::kFlatten) {
            Require(std::isfinite(s.altitudeFeet));
        } else {
            Require(s.kinds != 0 && s.kinds < 16);
            Require(s.corners[0] == (shape::GeoPoint{s.north, s.west}));
            Require(s.corners[2] == (shape::GeoPoint{s.south, s.east}));
        }
        // Written again in the editor's form, the shape reads back to itself.
        const shape::ParsedSlot again = shape::ParseSlotValue(kind, WrittenAgain(s));
        const auto* t = std::get_if<shape::SlotShape>(&again);
        Require(t != nullptr);
        Require(t->altitudeFeet == s.altitudeFeet && t->kinds == s.kinds);
        for (size_t i = 0; i < 4; ++i)
            Require(Near(t->corners[i].lat, s.corners[i].lat) && Near(t->corners[i].lon, s.corners[i].lon));
    }

    // The checks, also of the shape against itself at another altitude.
    subjects.push_back({"Flatten.1", parsed});
    if (auto* second = std::get_if<shape::SlotShape>(&subjects[1].parsed)) second->altitudeFeet += 1;
    for (const shape::Warning& w : shape::RunChecks(subjects)) {
        Require(w.subject < subjects.size() && size_t(w.check) < shape::kChecks.size());
        // The row's text around its detail (which may hold any character of the value).
        const std::string_view row = shape::kChecks[size_t(w.check)].warning;
        const size_t at = std::min(row.find('%'), row.size());
        const std::string_view text = w.text;
        Require(text.substr(0, at) == row.substr(0, at));
        Require(at == row.size() ? text == row
                                 : text.size() >= row.size() - 1 &&
                                       text.substr(text.size() - (row.size() - at - 1)) == row.substr(at + 1));
    }

    // Drawn in its slot beside a captured corner: every point and label lands on the canvas's
    // plane as a finite number, whatever the shape's size or place.
    shape::ShapeInputs inputs;
    inputs.corners[0] = shape::GeoPoint{47.25, 11.33};
    inputs.panelOpen = true;
    inputs.slots[kind == shape::SlotKind::kExclude ? shape::kSlotCount - 1 : 0] = std::string(value);
    const shape::Scene scene = shape::BuildScene(inputs, shape::Canvas{400, 300, 24, 14});
    Require(!scene.empty);
    for (const shape::DrawnShape& d : scene.shapes) {
        for (const shape::Pixel& p : d.points) Require(std::isfinite(p.x) && std::isfinite(p.y));
        Require(std::isfinite(d.labelAt.x) && std::isfinite(d.labelAt.y));
        for (const std::string& line : shape::Readouts(d)) Require(!line.empty());
    }
    Require(std::isfinite(scene.scale.lengthPx) && scene.scale.lengthPx > 0);
    return 0;
}
