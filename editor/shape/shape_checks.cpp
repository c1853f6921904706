// The conditions of the check table. Each shape is measured in a frame centred on itself; two
// shapes compared for overlap share a frame centred on both.
#include "editor/shape/shape_checks.h"

#include <algorithm>

namespace shape {
namespace {

// Null when the parse gave something else, such as a ParseFailure; the geometric conditions then
// return false, which leaves such a subject to Unreadable.
const SlotShape* ShapeOf(const Subject& s) { return std::get_if<SlotShape>(&s.parsed); }

const SlotShape* FlattenOf(const Subject& s) {
    const SlotShape* shape = ShapeOf(s);
    return shape && shape->kind == SlotKind::kFlatten ? shape : nullptr;
}

// The frame is centred on this shape alone, so quads of two different shapes must not be compared:
// both would lie around the origin.
Quad OwnQuad(const SlotShape& s) { return ProjectQuad(LocalFrame::Around(s.corners), s.corners); }

bool ExcludeInOrder(const SlotShape& s) { return s.north > s.south && s.west < s.east; }

}  // namespace

namespace condition {

bool Unreadable(const CheckContext& context, std::string& detail) {
    const ParseFailure* failure = std::get_if<ParseFailure>(&context.subject().parsed);
    if (!failure) return false;
    detail = ReasonText(*failure);
    return true;
}

bool SidesCross(const CheckContext& context, std::string&) {
    const SlotShape* s = FlattenOf(context.subject());
    return s && shape::SidesCross(OwnQuad(*s));
}

// IsConvex is also false for crossing sides, so they are ruled out first; otherwise a bow tie
// would get this warning on top of the one for SidesCross.
bool NotConvex(const CheckContext& context, std::string&) {
    const SlotShape* s = FlattenOf(context.subject());
    if (!s) return false;
    const Quad q = OwnQuad(*s);
    return !shape::SidesCross(q) && !IsConvex(q);
}

// Equal latitudes count as wrong too, since the comparison is strict.
bool NorthNotAboveSouth(const CheckContext& context, std::string&) {
    const SlotShape* s = ShapeOf(context.subject());
    return s && s->kind == SlotKind::kExclude && !(s->north > s->south);
}

bool WestNotLeftOfEast(const CheckContext& context, std::string&) {
    const SlotShape* s = ShapeOf(context.subject());
    return s && s->kind == SlotKind::kExclude && !(s->west < s->east);
}

bool AltitudeOutOfRange(const CheckContext& context, std::string&) {
    const SlotShape* s = FlattenOf(context.subject());
    return s && !(s->altitudeFeet >= kLowestAltitudeFeet && s->altitudeFeet <= kHighestAltitudeFeet);
}

bool NoArea(const CheckContext& context, std::string&) {
    const SlotShape* s = ShapeOf(context.subject());
    if (!s) return false;
    const Quad q = OwnQuad(*s);
    // Shapes with a warning of their own for order or crossing stop here. A bow tie needs this
    // because its halves cancel in the shoelace sum: (0,0), (10,10), (10,0), (0,10) gives -100 +
    // 100 = 0.
    if (s->kind == SlotKind::kExclude ? !ExcludeInOrder(*s) : shape::SidesCross(q)) return false;
    return Area(q) < kNoAreaSquareMetres;
}

bool TooLarge(const CheckContext& context, std::string&) {
    const SlotShape* s = ShapeOf(context.subject());
    return s && AcrossMetres(s->corners) > kLargestAcrossMetres;
}

bool OverlapsAtAnotherAltitude(const CheckContext& context, std::string& detail) {
    const SlotShape* s = FlattenOf(context.subject());
    if (!s) return false;
    // Looking only at earlier subjects reports each pair once, on the later one. With overlapping
    // flattens at 100, 200 and 100 feet, the second names the first and the third names only the
    // second.
    for (size_t j = 0; j < context.index; ++j) {
        const SlotShape* other = FlattenOf(context.subjects[j]);
        if (!other || other->altitudeFeet == s->altitudeFeet) continue;
        std::array<GeoPoint, 8> both;
        std::copy(s->corners.begin(), s->corners.end(), both.begin());
        std::copy(other->corners.begin(), other->corners.end(), both.begin() + 4);
        const LocalFrame frame = LocalFrame::Around(both);
        // A sliver below the threshold, as rounding can leave along a common side, does not count
        // as overlap.
        if (OverlapArea(ProjectQuad(frame, s->corners), ProjectQuad(frame, other->corners)) < kNoAreaSquareMetres)
            continue;
        if (!detail.empty()) detail += ", ";
        detail += context.subjects[j].key;
    }
    return !detail.empty();
}

}  // namespace condition

// Warnings come out by subject, then in the order of kChecks.
std::vector<Warning> RunChecks(std::span<const Subject> subjects) {
    std::vector<Warning> warnings;
    for (size_t i = 0; i < subjects.size(); ++i) {
        const CheckContext context{subjects, i};
        for (const CheckRow& row : kChecks) {
            // Must start empty for every row: OverlapsAtAnotherAltitude appends to it and takes a
            // non-empty string as its result.
            std::string detail;
            if (!row.condition(context, detail)) continue;
            std::string text(row.warning);
            // Only the first % is filled in, and a text without one drops the detail.
            const size_t at = text.find('%');
            if (at != std::string::npos) text.replace(at, 1, detail);
            warnings.push_back({i, row.check, std::move(text)});
        }
    }
    return warnings;
}

}  // namespace shape
