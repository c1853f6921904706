// The Shape window's drawing as data. All shapes shown together share one projection centred on
// them, so that they keep their places relative to each other; the scale is the largest that
// fits every shape inside the margin.
#include "editor/shape/shape_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace shape {
namespace {

constexpr std::string_view kCornerNames[4] = {"NW", "NE", "SE", "SW"};
constexpr double kSmallestExtentMetres = 50;  // a lone corner shows in a drawing this wide
constexpr double kHitPx = 4;                  // the pointer this close to a line or corner is on it

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Feet(double metres) { return Format("%.0f", metres / kMetresPerFoot); }

// A Flatten shape's altitude as its label and readouts show it: 1500 ft, 12.5 ft.
std::string AltitudeLabel(double feet) { return Format("%.15g", feet) + " ft"; }

// The ground altitude box as a number, when it holds one.
std::optional<double> AltitudeOfText(const std::string& text) {
    if (text.empty() || text == "?") return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct Pending {
    DrawnShape drawn;
    std::vector<GeoPoint> geo;  // the points, in the drawn order
    std::optional<size_t> subject;
};

// The captured corners: the rectangle of NW and SE (for the Rectangular shape and every Exclude)
// or the four corners of the polygon, once all it needs are captured; before that the corners
// captured so far on their own.
std::optional<Pending> Captured(const ShapeInputs& in, SlotShape& asShape) {
    Pending p;
    p.drawn.key = std::string(kCapturedStyle.key);
    p.drawn.colour = kCapturedStyle.colour;
    const auto& c = in.corners;
    const bool polygon = in.polygon && !in.exclude;
    if (!polygon && c[0] && c[2]) {
        p.geo = {*c[0], {c[0]->lat, c[2]->lon}, *c[2], {c[2]->lat, c[0]->lon}};
        p.drawn.outline = true;
    } else if (polygon && c[0] && c[1] && c[2] && c[3]) {
        p.geo = {*c[0], *c[1], *c[2], *c[3]};
        p.drawn.outline = true;
    }
    if (p.drawn.outline) {
        p.drawn.cornerLabels.assign(std::begin(kCornerNames), std::end(kCornerNames));
    } else {
        for (size_t i = 0; i < 4; ++i) {
            if (!c[i] || (!polygon && (i == 1 || i == 3))) continue;  // NE and SW belong to the polygon
            p.geo.push_back(*c[i]);
            p.drawn.cornerLabels.emplace_back(kCornerNames[i]);
        }
    }
    if (p.geo.empty()) return std::nullopt;
    p.drawn.label = p.drawn.key;
    if (!in.exclude) {
        p.drawn.altitudeFeet = AltitudeOfText(in.altitudeText);
        if (p.drawn.altitudeFeet) p.drawn.label += ", " + AltitudeLabel(*p.drawn.altitudeFeet);
    }
    if (p.drawn.outline) {
        asShape.kind = in.exclude ? SlotKind::kExclude : SlotKind::kFlatten;
        asShape.altitudeFeet = p.drawn.altitudeFeet.value_or(0);
        std::copy(p.geo.begin(), p.geo.end(), asShape.corners.begin());
        asShape.north = p.geo[0].lat;
        asShape.west = p.geo[0].lon;
        asShape.south = p.geo[2].lat;
        asShape.east = p.geo[2].lon;
        asShape.kinds = 1;
    }
    return p;
}

double EstimatedWidth(const std::string& text, double textHeight) { return double(text.size()) * textHeight * 0.55; }

struct Box {
    double left, top, right, bottom;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// Label blocks (the key, then the warnings) above the shape's top left, kept inside the canvas
// and moved down past the blocks placed before them.
void PlaceLabels(std::vector<DrawnShape>& shapes, const Canvas& canvas) {
    std::vector<Box> placed;
    const double line = canvas.textHeight;
    for (DrawnShape& s : shapes) {
        double left = s.points[0].x, top = s.points[0].y;
        for (const Pixel& p : s.points) {
            left = std::min(left, p.x);
            top = std::min(top, p.y);
        }
        double width = EstimatedWidth(s.label, line);
        for (const std::string& w : s.warnings) width = std::max(width, EstimatedWidth(w, line));
        const double height = line * double(1 + s.warnings.size());
        Box box{left, top - height - 2, left + width, top - 2};
        const auto shift = [&](double dx, double dy) {
            box.left += dx, box.right += dx, box.top += dy, box.bottom += dy;
        };
        if (box.right > canvas.width - 2) shift(canvas.width - 2 - box.right, 0);
        if (box.left < 2) shift(2 - box.left, 0);
        if (box.top < 2) shift(0, 2 - box.top);
        for (bool moved = true; moved;) {
            moved = false;
            for (const Box& o : placed)
                if (box.Overlaps(o)) {
                    shift(0, o.bottom - box.top + 1);
                    moved = true;
                }
        }
        placed.push_back(box);
        s.labelAt = {box.left, box.top};
    }
}

bool Inside(const std::vector<Pixel>& poly, Pixel p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pixel a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double SegmentDistance(Pixel p, Pixel a, Pixel b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

double ScaleLengthMetres(double most) {
    if (!(most >= 1)) return 1;
    // The logarithm may land a hair below a whole power of ten (x87 precision): put it right.
    double power = std::pow(10.0, std::floor(std::log10(most)));
    if (power * 10 <= most) power *= 10;
    if (power > most) power /= 10;
    for (const double step : {5.0, 2.0, 1.0})
        if (step * power <= most) return step * power;
    return power;
}

Scene BuildScene(const ShapeInputs& inputs, const Canvas& canvas) {
    Scene scene;
    std::vector<Pending> pending;
    std::vector<Subject> slotSubjects;

    SlotShape captured;
    if (std::optional<Pending> p = Captured(inputs, captured)) {
        if (p->drawn.outline) {
            const Subject subject{p->drawn.key, captured};
            for (const Warning& w : RunChecks(std::span(&subject, 1))) p->drawn.warnings.push_back(w.text);
        }
        pending.push_back(std::move(*p));
    }

    if (inputs.panelOpen) {
        for (size_t i = 0; i < kSlotCount; ++i) {
            if (inputs.slots[i].empty()) continue;
            const SlotKind kind = i + 1 == kSlotCount ? SlotKind::kExclude : SlotKind::kFlatten;
            slotSubjects.push_back({std::string(kSlotStyles[i].key), ParseSlotValue(kind, inputs.slots[i])});
            const SlotShape* s = std::get_if<SlotShape>(&slotSubjects.back().parsed);
            if (!s) continue;
            Pending p;
            p.drawn.key = slotSubjects.back().key;
            p.drawn.colour = kSlotStyles[i].colour;
            p.drawn.strong = int(i) == inputs.highlightedSlot;
            p.drawn.outline = true;
            p.drawn.label = p.drawn.key;
            if (kind == SlotKind::kFlatten) {
                p.drawn.altitudeFeet = s->altitudeFeet;
                p.drawn.label += ", " + AltitudeLabel(s->altitudeFeet);
            }
            p.geo.assign(s->corners.begin(), s->corners.end());
            p.drawn.cornerLabels.assign(4, "");
            p.subject = slotSubjects.size() - 1;
            pending.push_back(std::move(p));
        }
    }
    const std::vector<Warning> slotWarnings = RunChecks(slotSubjects);

    // The list under the drawing: the captured shape's warnings first, then the slots'.
    for (const Pending& p : pending)
        if (!p.subject)
            for (const std::string& w : p.drawn.warnings) scene.warnings.push_back(p.drawn.key + ": " + w);
    for (const Warning& w : slotWarnings) {
        scene.warnings.push_back(slotSubjects[w.subject].key + ": " + w.text);
        for (Pending& p : pending)
            if (p.subject == w.subject) p.drawn.warnings.push_back(w.text);
    }

    scene.empty = pending.empty();
    if (scene.empty) return scene;

    // One frame for everything shown; the fit of its extent into the canvas.
    std::vector<GeoPoint> all;
    for (const Pending& p : pending) all.insert(all.end(), p.geo.begin(), p.geo.end());
    const LocalFrame frame = LocalFrame::Around(all);
    double west = 0, east = 0, south = 0, north = 0;
    bool first = true;
    for (Pending& p : pending) {
        std::vector<Vec2> m;
        for (const GeoPoint& g : p.geo) m.push_back(frame.Project(g));
        for (const Vec2& v : m) {
            west = first ? v.x : std::min(west, v.x);
            east = first ? v.x : std::max(east, v.x);
            south = first ? v.y : std::min(south, v.y);
            north = first ? v.y : std::max(north, v.y);
            first = false;
        }
        if (m.size() == 4) std::copy(m.begin(), m.end(), p.drawn.metres.begin());
        p.drawn.points.resize(m.size());
        for (size_t i = 0; i < m.size(); ++i) p.drawn.points[i] = {m[i].x, m[i].y};  // metres for now
    }
    const double line = canvas.textHeight;
    // Room above for a label line, and below for the scale bar on the left and the north arrow
    // with its letter on the right.
    const double arrow = 2.5 * line, band = arrow + 1.5 * line;
    const double left = canvas.margin, right = canvas.width - canvas.margin;
    const double top = canvas.margin + line, bottom = canvas.height - canvas.margin - band;
    const double spanX = std::max(east - west, kSmallestExtentMetres);
    const double spanY = std::max(north - south, kSmallestExtentMetres);
    const double scale = std::max(1e-9, std::min((right - left) / spanX, (bottom - top) / spanY));
    const double midX = (west + east) / 2, midY = (south + north) / 2;
    const double centreX = (left + right) / 2, centreY = (top + bottom) / 2;
    for (Pending& p : pending) {
        for (Pixel& px : p.drawn.points) px = {centreX + (px.x - midX) * scale, centreY - (px.y - midY) * scale};
        scene.shapes.push_back(std::move(p.drawn));
    }
    PlaceLabels(scene.shapes, canvas);

    const double barMetres = ScaleLengthMetres((right - left) / 4 / scale);
    scene.scale.start = {left, canvas.height - canvas.margin};
    scene.scale.lengthPx = barMetres * scale;
    scene.scale.text = Format("%.0f", barMetres) + " m (" + Feet(barMetres) + " ft)";
    scene.north = {canvas.width - canvas.margin, canvas.height - canvas.margin - band + line / 2};
    scene.northLengthPx = arrow;
    return scene;
}

std::optional<size_t> ShapeAt(const Scene& scene, Pixel p) {
    size_t best = scene.shapes.size();
    double bestArea = 0;
    for (size_t i = 0; i < scene.shapes.size(); ++i) {
        const DrawnShape& s = scene.shapes[i];
        bool on = false;
        for (size_t k = 0; k < s.points.size() && !on; ++k) {
            const Pixel a = s.points[k];
            const Pixel b = s.outline ? s.points[(k + 1) % s.points.size()] : a;
            on = SegmentDistance(p, a, b) <= kHitPx;
        }
        if (!on && s.outline) on = Inside(s.points, p);
        if (!on) continue;
        const double area = s.outline ? Area(s.metres) : 0;
        if (best == scene.shapes.size() || area < bestArea) best = i, bestArea = area;
    }
    if (best == scene.shapes.size()) return std::nullopt;
    return best;
}

std::vector<std::string> Readouts(const DrawnShape& s) {
    std::vector<std::string> lines{s.key};
    if (!s.outline) return lines;
    const std::array<double, 4> sides = SideLengths(s.metres);
    const bool named = s.key == kCapturedStyle.key || s.key == kSlotStyles[kSlotCount - 1].key;
    std::string pair;
    for (size_t i = 0; i < 4; ++i) {
        const std::string name = named ? std::string(kCornerNames[i]) + "-" + std::string(kCornerNames[(i + 1) % 4])
                                       : std::to_string(i + 1) + "-" + std::to_string((i + 1) % 4 + 1);
        pair += (i % 2 ? ", " : "") + name + " " + Format("%.0f", sides[i]) + " m (" + Feet(sides[i]) + " ft)";
        if (i % 2) lines.push_back(std::exchange(pair, ""));
    }
    const double area = Area(s.metres);
    lines.push_back("Area " + Format("%.0f", area) + " m\xC2\xB2, " + Format("%.2f", area / kSquareMetresPerHectare) +
                    " ha, " + Format("%.2f", area / kSquareMetresPerAcre) + " acres");
    if (s.altitudeFeet) lines.push_back("Altitude " + AltitudeLabel(*s.altitudeFeet));
    return lines;
}

std::vector<std::string> ReadoutsFor(const Scene& scene, std::optional<Pixel> pointer) {
    if (pointer)
        if (const std::optional<size_t> under = ShapeAt(scene, *pointer)) return Readouts(scene.shapes[*under]);
    for (const DrawnShape& s : scene.shapes)
        if (s.key == kCapturedStyle.key) return Readouts(s);
    return {};
}

}  // namespace shape
