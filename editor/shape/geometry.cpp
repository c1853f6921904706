// Local projection and four-sided shapes. Overlaps are found by cutting each shape into two
// triangles that lie inside it and clipping the triangles against each other.
#include "editor/shape/geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shape {
namespace {

constexpr double kRadiansPerDegree = kPi / 180.0;

double Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Which way the path o, a, b turns: 1 left, -1 right, 0 straight on. Turns by less than about a
// billionth of a radian count as straight, so that corners on one line, projected with rounding,
// do not seem to zigzag.
int Turn(Vec2 o, Vec2 a, Vec2 b) {
    const double cross = Cross(o, a, b);
    const double scale = std::hypot(a.x - o.x, a.y - o.y) * std::hypot(b.x - o.x, b.y - o.y);
    return std::fabs(cross) <= 1e-9 * scale ? 0 : Sign(cross);
}

// Segments ab and cd meet at a point inside both (not at an end, not along a common line).
bool ProperlyCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    return Turn(a, b, c) * Turn(a, b, d) < 0 && Turn(c, d, a) * Turn(c, d, b) < 0;
}

using Polygon = std::vector<Vec2>;
using Triangle = std::array<Vec2, 3>;

double PolygonArea(const Polygon& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

double TriangleArea(const Triangle& t) { return Cross(t[0], t[1], t[2]) / 2; }

Triangle Anticlockwise(Triangle t) {
    if (TriangleArea(t) < 0) std::swap(t[1], t[2]);
    return t;
}

// The two triangles of a shape whose sides do not cross, both inside it: the diagonal 1-3 unless
// corner 2 or 4 points inwards, then the diagonal 2-4. False for a shape without inside.
bool Triangulate(const Quad& q, std::array<Triangle, 2>& out) {
    if (SidesCross(q)) return false;
    const int turn = Sign(SignedArea(q));
    if (turn == 0) return false;
    const Triangle a{q[0], q[1], q[2]}, b{q[0], q[2], q[3]};
    if (Sign(TriangleArea(a)) * turn >= 0 && Sign(TriangleArea(b)) * turn >= 0) {
        out = {a, b};
    } else {
        out = {Triangle{q[0], q[1], q[3]}, Triangle{q[1], q[2], q[3]}};
    }
    return true;
}

// Sutherland-Hodgman: the part of `subject` inside the anticlockwise triangle `clip`.
Polygon Clip(const Triangle& subject, const Triangle& clip) {
    Polygon out(subject.begin(), subject.end());
    for (size_t e = 0; e < 3 && !out.empty(); ++e) {
        const Vec2 p = clip[e], q = clip[(e + 1) % 3];
        Polygon in = std::move(out);
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const Vec2 cur = in[i], next = in[(i + 1) % in.size()];
            const double dc = Cross(p, q, cur), dn = Cross(p, q, next);
            if (dc >= 0) out.push_back(cur);
            if ((dc >= 0) != (dn >= 0)) {
                const double t = dc / (dc - dn);
                out.push_back({cur.x + t * (next.x - cur.x), cur.y + t * (next.y - cur.y)});
            }
        }
    }
    return out;
}

}  // namespace

double WrapLongitudeDelta(double degrees) {
    if (degrees >= -180.0 && degrees < 180.0) return degrees;
    double d = std::fmod(degrees + 180.0, 360.0);
    if (d < 0) d += 360.0;
    return d - 180.0;
}

LocalFrame::LocalFrame(GeoPoint centre) : centre_(centre), cosLat_(std::cos(centre.lat * kRadiansPerDegree)) {}

LocalFrame LocalFrame::Around(std::span<const GeoPoint> points) {
    if (points.empty()) return LocalFrame();
    const double reference = points[0].lon;
    double south = points[0].lat, north = south, west = 0, east = 0;
    for (const GeoPoint& p : points) {
        south = std::min(south, p.lat);
        north = std::max(north, p.lat);
        const double offset = WrapLongitudeDelta(p.lon - reference);
        west = std::min(west, offset);
        east = std::max(east, offset);
    }
    return LocalFrame({(south + north) / 2, reference + WrapLongitudeDelta((west + east) / 2)});
}

Vec2 LocalFrame::Project(GeoPoint p) const {
    return {WrapLongitudeDelta(p.lon - centre_.lon) * cosLat_ * kMetresPerDegree,
            (p.lat - centre_.lat) * kMetresPerDegree};
}

Quad ProjectQuad(const LocalFrame& frame, const std::array<GeoPoint, 4>& corners) {
    Quad q;
    for (size_t i = 0; i < 4; ++i) q[i] = frame.Project(corners[i]);
    return q;
}

double Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::array<double, 4> SideLengths(const Quad& q) {
    return {Distance(q[0], q[1]), Distance(q[1], q[2]), Distance(q[2], q[3]), Distance(q[3], q[0])};
}

double SignedArea(const Quad& q) { return PolygonArea(Polygon(q.begin(), q.end())); }

double Area(const Quad& q) { return std::fabs(SignedArea(q)); }

bool SidesCross(const Quad& q) {
    return ProperlyCross(q[0], q[1], q[2], q[3]) || ProperlyCross(q[1], q[2], q[3], q[0]);
}

bool IsConvex(const Quad& q) {
    if (SidesCross(q)) return false;
    bool left = false, right = false;
    for (size_t i = 0; i < 4; ++i) {
        const int s = Turn(q[i], q[(i + 1) % 4], q[(i + 2) % 4]);
        left = left || s > 0;
        right = right || s < 0;
    }
    return !(left && right);
}

double OverlapArea(const Quad& a, const Quad& b) {
    std::array<Triangle, 2> ta, tb;
    if (!Triangulate(a, ta) || !Triangulate(b, tb)) return 0;
    double shared = 0;
    for (const Triangle& s : ta)
        for (const Triangle& c : tb) {
            const Polygon part = Clip(Anticlockwise(s), Anticlockwise(c));
            if (part.size() >= 3) shared += std::fabs(PolygonArea(part));
        }
    return shared;
}

double GreatCircleMetres(GeoPoint a, GeoPoint b) {
    const double lat1 = a.lat * kRadiansPerDegree, lat2 = b.lat * kRadiansPerDegree;
    const double dLat = lat2 - lat1;
    const double dLon = WrapLongitudeDelta(b.lon - a.lon) * kRadiansPerDegree;
    const double s = std::sin(dLat / 2), t = std::sin(dLon / 2);
    const double h = s * s + std::cos(lat1) * std::cos(lat2) * t * t;
    return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

double AcrossMetres(const std::array<GeoPoint, 4>& corners) {
    double across = 0;
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) across = std::max(across, GreatCircleMetres(corners[i], corners[j]));
    return across;
}

}  // namespace shape
