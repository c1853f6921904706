// Plane geometry of the small shapes that scenery lines describe: a local projection centred on
// what is shown (metres east and north of the centre), side lengths, area, convexity, crossing
// sides and the overlap of two four-sided shapes. Shapes of up to some tens of kilometres are
// flat enough for this; distances "across" use the great circle, so that a typing error of
// thousands of kilometres still measures right.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace shape {

// Degrees, north and east positive.
struct GeoPoint {
    double lat = 0;
    double lon = 0;
    friend bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

// Metres east (x) and north (y) of a frame's centre.
struct Vec2 {
    double x = 0;
    double y = 0;
};

using Quad = std::array<Vec2, 4>;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEarthRadiusMetres = 6371008.8;  // mean radius
inline constexpr double kMetresPerDegree = kEarthRadiusMetres * kPi / 180.0;
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kSquareMetresPerHectare = 10000.0;
inline constexpr double kSquareMetresPerAcre = 4046.8564224;

// A longitude difference brought into -180 to 180 degrees, so that a shape on the 180th meridian
// stays in one piece.
double WrapLongitudeDelta(double degrees);

// x = (lon - centre lon) * cos(centre lat) and y = lat - centre lat, in metres.
class LocalFrame {
public:
    LocalFrame() = default;
    explicit LocalFrame(GeoPoint centre);
    // Centred on the middle of the points' extent (longitudes taken as the shortest way from the
    // first point). An empty span gives the frame at 0, 0.
    static LocalFrame Around(std::span<const GeoPoint> points);

    Vec2 Project(GeoPoint p) const;
    GeoPoint centre() const { return centre_; }

private:
    GeoPoint centre_{};
    double cosLat_ = 1;
};

Quad ProjectQuad(const LocalFrame& frame, const std::array<GeoPoint, 4>& corners);

double Distance(Vec2 a, Vec2 b);
// Lengths of the sides 1-2, 2-3, 3-4 and 4-1, in metres.
std::array<double, 4> SideLengths(const Quad& q);
// Shoelace area: positive when the corners run anticlockwise (north up), negative clockwise.
double SignedArea(const Quad& q);
double Area(const Quad& q);
// Side 1-2 crosses side 3-4, or side 2-3 crosses side 4-1, each at a point inside both (a
// "bow tie": corners not in order around the area). Sides that only touch do not cross.
bool SidesCross(const Quad& q);
// Every corner turns the same way (straight corners count either way); a shape whose sides cross
// is not convex.
bool IsConvex(const Quad& q);
// The area that two four-sided shapes share, in square metres. Shapes whose sides cross have no
// inside to share: 0.
double OverlapArea(const Quad& a, const Quad& b);

// Great-circle distance in metres, and the largest one between any two of the corners.
double GreatCircleMetres(GeoPoint a, GeoPoint b);
double AcrossMetres(const std::array<GeoPoint, 4>& corners);

}  // namespace shape
