// Local projection and the measures of four-sided shapes: lengths, area, order of the corners,
// convexity and the ground two shapes share.
#include "editor/shape/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shape::GeoPoint;
using shape::kMetresPerDegree;
using shape::LocalFrame;
using shape::Quad;
using shape::Vec2;

// Exercises the projection of latitude and longitude to metres around a centre, and the plane
// measures of quads. A LocalFrame is either given its centre or finds it from a set of points, and
// ProjectQuad carries four corners into that frame. From there the lengths, areas, crossing,
// convexity and overlap work on metres with x to the east and y to the north. GreatCircleMetres
// and AcrossMetres take degrees directly, without a frame, so one of them can cross-check a
// projected width. The tests share no state.
TEST(LocalFrame, MetresEastShrinkWithTheCosineOfTheCentresLatitude) {
    const LocalFrame innsbruck(GeoPoint{47.0, 11.0});
    const Vec2 north = innsbruck.Project({47.0 + 1.0 / 60, 11.0});
    EXPECT_NEAR(north.x, 0, 1e-9);
    EXPECT_NEAR(north.y, 1853.25, 0.01);  // a minute of latitude is a nautical mile, near enough
    const Vec2 east = innsbruck.Project({47.0, 11.0 + 1.0 / 60});
    EXPECT_NEAR(east.x, 1853.25 * std::cos(47.0 * shape::kPi / 180), 0.01);
    EXPECT_NEAR(east.y, 0, 1e-9);
    // The cosine comes from the centre's latitude, not the point's. Two degrees west at cos 60 =
    // 0.5 is exactly one degree's length, whereas cos 59, about 0.515, would give roughly 3% more
    // and miss the tolerance.
    const Vec2 southWest = LocalFrame(GeoPoint{60.0, 0.0}).Project({59.0, -2.0});
    EXPECT_NEAR(southWest.x, -kMetresPerDegree, 1e-6);  // cos 60 = 1/2
    EXPECT_NEAR(southWest.y, -kMetresPerDegree, 1e-6);
}

TEST(LocalFrame, CentredOnTheMiddleOfTheExtentAlsoAcrossTheDateLine) {
    // The fifth point lies off the middle to tell the extent's middle from the mean of the points:
    // the mean longitude would be 11.348, the middle of 11.33 and 11.37 is 11.35.
    const GeoPoint runway[] = {{47.26, 11.33}, {47.26, 11.37}, {47.25, 11.37}, {47.25, 11.33}, {47.255, 11.34}};
    const GeoPoint c = LocalFrame::Around(runway).centre();
    EXPECT_DOUBLE_EQ(c.lat, 47.255);
    EXPECT_DOUBLE_EQ(c.lon, 11.35);

    // Fiji: a shape on both sides of the 180th meridian stays one small shape.
    const GeoPoint fiji[] = {{-16.5, 179.99}, {-16.5, -179.99}, {-16.51, -179.99}, {-16.51, 179.99}};
    const LocalFrame frame = LocalFrame::Around(fiji);
    // The 180th meridian may come back as +180 or -180, both the same place, so only the size is
    // compared.
    EXPECT_NEAR(std::fabs(frame.centre().lon), 180.0, 1e-9);
    const Quad q = shape::ProjectQuad(frame, {fiji[0], fiji[1], fiji[2], fiji[3]});
    // The step from 179.99 to -179.99 must count as 0.02 degrees east. Taken as a plain difference
    // it would be -359.98 degrees, and the quad would span the globe.
    EXPECT_NEAR(q[1].x - q[0].x, 0.02 * kMetresPerDegree * std::cos(16.505 * shape::kPi / 180), 1e-6);
    EXPECT_FALSE(shape::SidesCross(q));
    EXPECT_NEAR(shape::GreatCircleMetres(fiji[0], fiji[1]), 0.02 * kMetresPerDegree * std::cos(16.5 * shape::kPi / 180),
                0.01);
}

TEST(WrapLongitudeDelta, IntoMinus180To180) {
    // The result lies in a range that holds -180 but not 180, which is why 180 comes back as -180.
    // 725 takes off two whole turns to give 5, so a single correction by 360 is not enough.
    const double cases[][2] = {{0, 0},          {179.5, 179.5},  {180, -180}, {-180, -180},
                               {359.98, -0.02}, {-359.98, 0.02}, {725, 5}};
    for (const auto& c : cases) EXPECT_NEAR(shape::WrapLongitudeDelta(c[0]), c[1], 1e-9) << c[0];
}

TEST(Quad, LengthsAndArea) {
    // 1000 m east-west by 500 m north-south, corners NW, NE, SE, SW (clockwise, north up).
    const Quad q{Vec2{-500, 250}, Vec2{500, 250}, Vec2{500, -250}, Vec2{-500, -250}};
    // Side i runs from corner i to the next one, the last side closing back to corner 0. Here that
    // gives NW-NE 1000, NE-SE 500, SE-SW 1000 and SW-NW 500.
    const auto sides = shape::SideLengths(q);
    EXPECT_DOUBLE_EQ(sides[0], 1000);
    EXPECT_DOUBLE_EQ(sides[1], 500);
    EXPECT_DOUBLE_EQ(sides[2], 1000);
    EXPECT_DOUBLE_EQ(sides[3], 500);
    // The sign carries the direction: clockwise with north up is negative, anticlockwise positive.
    // Code that needs the size alone has to use Area.
    EXPECT_DOUBLE_EQ(shape::SignedArea(q), -500000);
    EXPECT_DOUBLE_EQ(shape::Area(q), 500000);
    EXPECT_NEAR(shape::Area(q) / shape::kSquareMetresPerAcre, 123.55, 0.01);
    EXPECT_DOUBLE_EQ(shape::Area(q) / shape::kSquareMetresPerHectare, 50);
    // The same corners listed backwards keep the size of the area and flip only its sign.
    EXPECT_DOUBLE_EQ(shape::SignedArea({q[3], q[2], q[1], q[0]}), 500000);
}

TEST(Quad, OrderOfTheCornersAndConvexity) {
    struct Case {
        const char* name;
        Quad q;
        bool cross;
        bool convex;
        // Size of the signed sum, so the two lobes of a bow tie cancel. The lopsided one has lobes
        // of 4.8 and 0.3 turning opposite ways, which leaves 4.5, while the even ones come to 0.
        double area;
    };
    // Degenerate shapes count as convex and uncrossed: repeated corners, a straight corner, all
    // corners on one line, even a line folded back on itself. Convexity therefore says nothing
    // about whether a shape has any area.
    const Case cases[] = {
        {"square, clockwise", {Vec2{0, 2}, Vec2{2, 2}, Vec2{2, 0}, Vec2{0, 0}}, false, true, 4},
        {"square, anticlockwise", {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}}, false, true, 4},
        {"bow tie: SE and SW swapped", {Vec2{0, 2}, Vec2{2, 2}, Vec2{0, 0}, Vec2{2, 0}}, true, false, 0},
        {"bow tie: NE and SE swapped", {Vec2{0, 2}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 0}}, true, false, 0},
        {"lopsided bow tie", {Vec2{0, 3}, Vec2{4, 3}, Vec2{0, 0}, Vec2{1, 0}}, true, false, 4.5},
        {"dart: second corner pushed in", {Vec2{0, 4}, Vec2{1, 1}, Vec2{4, 0}, Vec2{0, 0}}, false, false, 4},
        {"dart: fourth corner pushed in", {Vec2{0, 4}, Vec2{4, 4}, Vec2{4, 0}, Vec2{3, 3}}, false, false, 4},
        {"triangle: two corners at one place", {Vec2{0, 2}, Vec2{2, 2}, Vec2{2, 0}, Vec2{2, 0}}, false, true, 2},
        {"straight corner on a side", {Vec2{0, 2}, Vec2{1, 2}, Vec2{2, 2}, Vec2{1, 0}}, false, true, 2},
        {"all corners at one place", {Vec2{5, 5}, Vec2{5, 5}, Vec2{5, 5}, Vec2{5, 5}}, false, true, 0},
        {"corners on one line", {Vec2{0, 0}, Vec2{1, 1}, Vec2{2, 2}, Vec2{3, 3}}, false, true, 0},
        {"folded back on a line", {Vec2{0, 0}, Vec2{3, 0}, Vec2{1, 0}, Vec2{2, 0}}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape::SidesCross(c.q), c.cross);
        EXPECT_EQ(shape::IsConvex(c.q), c.convex);
        EXPECT_DOUBLE_EQ(shape::Area(c.q), c.area);
    }
}

TEST(Quad, OverlapArea) {
    const Quad square{Vec2{0, 2}, Vec2{2, 2}, Vec2{2, 0}, Vec2{0, 0}};
    struct Case {
        const char* name;
        Quad other;
        double shared;
    };
    // Touching along a side or at a corner shares no ground. The arrowhead covers the part of the
    // square below y = |x - 1|, two triangles of 0.5 each, so 1 in all. Listing its corners from
    // another start must not change that, although a different diagonal then splits it properly.
    const Case cases[] = {
        {"apart", {Vec2{3, 2}, Vec2{5, 2}, Vec2{5, 0}, Vec2{3, 0}}, 0},
        {"a common side", {Vec2{2, 2}, Vec2{4, 2}, Vec2{4, 0}, Vec2{2, 0}}, 0},
        {"a common corner", {Vec2{2, 4}, Vec2{4, 4}, Vec2{4, 2}, Vec2{2, 2}}, 0},
        {"half of it, sides along sides", {Vec2{1, 2}, Vec2{3, 2}, Vec2{3, 0}, Vec2{1, 0}}, 2},
        {"a corner of it", {Vec2{1, 3}, Vec2{3, 3}, Vec2{3, 1}, Vec2{1, 1}}, 1},
        {"inside it", {Vec2{0.5, 1.5}, Vec2{1.5, 1.5}, Vec2{1.5, 0.5}, Vec2{0.5, 0.5}}, 1},
        {"around it", {Vec2{-1, 3}, Vec2{3, 3}, Vec2{3, -1}, Vec2{-1, -1}}, 4},
        {"the same corners", square, 4},
        {"the same corners, the other way round", {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 2}, Vec2{0, 2}}, 4},
        // Cuts a triangle of half a unit off each corner.
        {"a diamond through its sides", {Vec2{1, 2.5}, Vec2{2.5, 1}, Vec2{1, -0.5}, Vec2{-0.5, 1}}, 4 - 4 * 0.125},
        // An arrowhead whose notch (corner 2, then corner 4) holds the square's upper half: the
        // diagonal from corner 1 to corner 3 runs outside it.
        {"an arrowhead's notch", {Vec2{-1, 2}, Vec2{1, 0}, Vec2{3, 2}, Vec2{1, -2}}, 1},
        {"an arrowhead's notch, corners turned", {Vec2{3, 2}, Vec2{1, -2}, Vec2{-1, 2}, Vec2{1, 0}}, 1},
        {"a bow tie has no inside", {Vec2{0, 2}, Vec2{2, 2}, Vec2{0, 0}, Vec2{2, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(shape::OverlapArea(square, c.other), c.shared, 1e-9);
        // The overlap must not depend on which shape comes first, so the concave, reversed and
        // crossed quads are tried in both places.
        EXPECT_NEAR(shape::OverlapArea(c.other, square), c.shared, 1e-9);
    }
}

TEST(GreatCircle, AcrossFindsTheLongestDistanceBetweenCorners) {
    EXPECT_NEAR(shape::GreatCircleMetres({47, 11}, {48, 11}), kMetresPerDegree, 1e-6);
    // Points on opposite sides of the equator are half the circumference apart, pi times the
    // radius, the longest distance there is.
    EXPECT_NEAR(shape::GreatCircleMetres({0, 0}, {0, 180}), shape::kPi * shape::kEarthRadiusMetres, 1e-3);
    // A runway area with one corner in the southern hemisphere (S47 typed for N47).
    const std::array<GeoPoint, 4> swapped{GeoPoint{47.26, 11.33}, {47.26, 11.37}, {-47.25, 11.37}, {47.25, 11.33}};
    // From 47.26 north to 47.25 south is 94.51 degrees along one meridian. The diagonal from the
    // first corner is longer by less than a metre, which the tolerance takes in.
    EXPECT_NEAR(shape::AcrossMetres(swapped), 94.51 * kMetresPerDegree, 1);
    const std::array<GeoPoint, 4> runway{GeoPoint{47.26, 11.33}, {47.26, 11.37}, {47.25, 11.37}, {47.25, 11.33}};
    // The longest distance is a diagonal: about 3019 m east-west and 1112 m north-south make 3217
    // m, so measuring only the sides would fall short.
    EXPECT_NEAR(shape::AcrossMetres(runway), 3217, 1);
}

}  // namespace
