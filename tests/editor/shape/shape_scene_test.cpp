// The Shape window's drawing as data: what is drawn for the captured corners and the slots, north
// up and to scale inside the margin, the labels, the scale bar, the readouts and the warnings.
#include "editor/shape/shape_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shape::BuildScene;
using shape::Canvas;
using shape::GeoPoint;
using shape::Pixel;
using shape::Scene;
using shape::ShapeInputs;

constexpr Canvas kCanvas{400, 300, 24, 14};
constexpr GeoPoint kNW{47.2633, 11.3250}, kNE{47.2633, 11.3683}, kSE{47.2550, 11.3683}, kSW{47.2550, 11.3250};
constexpr const char* kRunway = "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50";

ShapeInputs Captured(std::initializer_list<int> which, bool polygon = false, bool exclude = false) {
    ShapeInputs in;
    const GeoPoint corners[4] = {kNW, kNE, kSE, kSW};
    for (int i : which) in.corners[size_t(i)] = corners[i];
    in.polygon = polygon;
    in.exclude = exclude;
    in.altitudeText = "1900";
    return in;
}

void ExpectInsideTheMargin(const shape::DrawnShape& s) {
    for (const Pixel& p : s.points) {
        EXPECT_GE(p.x, kCanvas.margin - 1e-9);
        EXPECT_LE(p.x, kCanvas.width - kCanvas.margin + 1e-9);
        EXPECT_GE(p.y, kCanvas.margin - 1e-9);
        EXPECT_LE(p.y, kCanvas.height - kCanvas.margin + 1e-9);
    }
}

TEST(ShapeScene, NothingToDrawWithoutCornersOrAnOpenPanel) {
    EXPECT_TRUE(BuildScene(ShapeInputs{}, kCanvas).empty);
    ShapeInputs closed;
    closed.slots[0] = kRunway;  // the slots of a closed panel are not shown
    const Scene scene = BuildScene(closed, kCanvas);
    EXPECT_TRUE(scene.empty);
    EXPECT_TRUE(scene.shapes.empty());
    EXPECT_TRUE(scene.warnings.empty());
    // In the Rectangular shape NE and SW are hidden and not drawn.
    EXPECT_TRUE(BuildScene(Captured({1, 3}), kCanvas).empty);
    EXPECT_EQ(shape::kNothingToDraw, "No corners captured");
}

TEST(ShapeScene, CornersAsTheyAreCapturedThenTheirShape) {
    struct Case {
        const char* name;
        ShapeInputs in;
        bool outline;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"NW alone", Captured({0}), false, {"NW"}},
        {"rectangle of NW and SE", Captured({0, 2}), true, {"NW", "NE", "SE", "SW"}},
        {"rectangle ignores captured NE and SW", Captured({0, 1, 2, 3}), true, {"NW", "NE", "SE", "SW"}},
        {"polygon with three corners", Captured({0, 1, 3}, true), false, {"NW", "NE", "SW"}},
        {"polygon of four", Captured({0, 1, 2, 3}, true), true, {"NW", "NE", "SE", "SW"}},
        {"Exclude is always the rectangle", Captured({0, 2}, false, true), true, {"NW", "NE", "SE", "SW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scene scene = BuildScene(c.in, kCanvas);
        ASSERT_FALSE(scene.empty);
        ASSERT_EQ(scene.shapes.size(), 1u);
        const shape::DrawnShape& s = scene.shapes[0];
        EXPECT_EQ(s.key, "Captured");
        EXPECT_EQ(s.colour, shape::kCapturedStyle.colour);
        EXPECT_EQ(s.outline, c.outline);
        EXPECT_EQ(s.cornerLabels, c.labels);
        EXPECT_EQ(s.points.size(), c.labels.size());
        EXPECT_EQ(s.label, c.in.exclude ? "Captured" : "Captured, 1900 ft");
        ExpectInsideTheMargin(s);
    }
    // A lone corner stands in the middle of the drawing.
    const Scene lone = BuildScene(Captured({2}), kCanvas);
    EXPECT_NEAR(lone.shapes[0].points[0].x, kCanvas.width / 2, 1e-9);
}

TEST(ShapeScene, NorthUpAndToScale) {
    const Scene scene = BuildScene(Captured({0, 2}), kCanvas);
    const auto& p = scene.shapes[0].points;
    EXPECT_LT(p[0].y, p[3].y);  // NW above SW
    EXPECT_LT(p[0].x, p[1].x);  // NW left of NE
    EXPECT_DOUBLE_EQ(p[0].y, p[1].y);
    const auto& m = scene.shapes[0].metres;
    const double pxPerMetreX = (p[1].x - p[0].x) / (m[1].x - m[0].x);
    const double pxPerMetreY = (p[3].y - p[0].y) / (m[0].y - m[3].y);
    EXPECT_NEAR(pxPerMetreX, pxPerMetreY, 1e-9);
    // The wide runway fills the width between the margins.
    EXPECT_NEAR(p[0].x, kCanvas.margin, 1e-9);
    EXPECT_NEAR(p[1].x, kCanvas.width - kCanvas.margin, 1e-9);
    // The scale bar: a round length at most a quarter of that width, with its feet.
    EXPECT_LE(scene.scale.lengthPx, (kCanvas.width - 2 * kCanvas.margin) / 4 + 1e-9);
    EXPECT_EQ(scene.scale.text, "500 m (1640 ft)");
    EXPECT_NEAR(scene.scale.lengthPx, 500 * pxPerMetreX, 1e-9);
}

TEST(ShapeScene, ScaleLengths) {
    const double cases[][2] = {{0, 1},   {1, 1},     {1.9, 1},     {3, 2},       {7.5, 5},
                               {10, 10}, {999, 500}, {1000, 1000}, {2400, 2000}, {1.2e7, 1e7}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(shape::ScaleLengthMetres(c[0]), c[1]) << c[0];
}

TEST(ShapeScene, TheSelectedAreasSlotsInTheirColoursWithTheirWarnings) {
    ShapeInputs in = Captured({0, 2});
    in.panelOpen = true;
    in.slots[0] = kRunway;
    in.slots[1] = "1900,N47 15.80,E11 19.50,N47 75.80";
    in.slots[2] = "1950,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 19.50,N47 15.30,E11 22.10";
    in.slots[10] = "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all";
    in.highlightedSlot = 10;
    const Scene scene = BuildScene(in, kCanvas);
    ASSERT_EQ(scene.shapes.size(), 4u);  // the captured shape and the three slots that read
    EXPECT_EQ(scene.shapes[1].key, "Flatten.0");
    EXPECT_EQ(scene.shapes[1].label, "Flatten.0, 1900 ft");
    EXPECT_EQ(scene.shapes[1].colour, shape::kSlotStyles[0].colour);
    EXPECT_FALSE(scene.shapes[1].strong);
    EXPECT_EQ(scene.shapes[2].key, "Flatten.2");
    EXPECT_EQ(scene.shapes[2].warnings, (std::vector<std::string>{"sides cross: corners not in order"}));
    EXPECT_EQ(scene.shapes[3].key, "Exclude");
    EXPECT_EQ(scene.shapes[3].label, "Exclude");
    EXPECT_EQ(scene.shapes[3].colour, shape::kSlotStyles[10].colour);
    EXPECT_TRUE(scene.shapes[3].strong);
    EXPECT_EQ(scene.warnings, (std::vector<std::string>{
                                  "Flatten.1: unreadable (corner 2 latitude: minutes 60 or more, found \"N47 75.80\")",
                                  "Flatten.2: sides cross: corners not in order"}));
    // One projection for all: the captured rectangle lies where the same corners of a slot lie
    // (the captured corners are a few metres from the slots' hundredths of a minute).
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(scene.shapes[0].points[i].x, scene.shapes[3].points[i].x, 1.0);
        EXPECT_NEAR(scene.shapes[0].points[i].y, scene.shapes[3].points[i].y, 1.0);
    }
    for (const shape::DrawnShape& s : scene.shapes) ExpectInsideTheMargin(s);
}

TEST(ShapeScene, TheCapturedShapesOwnChecks) {
    // A polygon captured with SE west of SW: its sides cross.
    ShapeInputs in = Captured({0, 1, 3}, true);
    in.corners[2] = GeoPoint{47.2550, 11.3000};
    const Scene scene = BuildScene(in, kCanvas);
    EXPECT_EQ(scene.warnings, (std::vector<std::string>{"Captured: sides cross: corners not in order"}));
}

TEST(ShapeScene, LabelsStayInsideAndApart) {
    ShapeInputs in = Captured({0, 2});
    in.panelOpen = true;
    in.slots[0] = kRunway;
    in.slots[10] = "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all";  // the same top left as Flatten.0
    const Scene scene = BuildScene(in, kCanvas);
    for (size_t i = 0; i < scene.shapes.size(); ++i) {
        EXPECT_GE(scene.shapes[i].labelAt.y, 0);
        EXPECT_GE(scene.shapes[i].labelAt.x, 0);
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(std::fabs(scene.shapes[i].labelAt.y - scene.shapes[j].labelAt.y), kCanvas.textHeight)
                << scene.shapes[i].key << " and " << scene.shapes[j].key;
    }
}

TEST(ShapeScene, ReadoutsOfTheShapeUnderThePointerElseOfTheCapturedOne) {
    shape::DrawnShape rect;
    rect.key = "Captured";
    rect.outline = true;
    rect.metres = {shape::Vec2{-500, 250}, {500, 250}, {500, -250}, {-500, -250}};
    rect.altitudeFeet = 1500;
    EXPECT_EQ(shape::Readouts(rect),
              (std::vector<std::string>{"Captured", "NW-NE 1000 m (3281 ft), NE-SE 500 m (1640 ft)",
                                        "SE-SW 1000 m (3281 ft), SW-NW 500 m (1640 ft)",
                                        "Area 500000 m\xC2\xB2, 50.00 ha, 123.55 acres", "Altitude 1500 ft"}));
    rect.key = "Flatten.3";  // a slot's corners are numbered as written
    EXPECT_EQ(shape::Readouts(rect)[1], "1-2 1000 m (3281 ft), 2-3 500 m (1640 ft)");

    ShapeInputs in = Captured({0, 2});
    in.panelOpen = true;
    // A small Flatten inside the captured rectangle, at its middle.
    in.slots[0] = "1900,N47 15.60,E11 20.50,N47 15.60,E11 21.00,N47 15.40,E11 21.00,N47 15.40,E11 20.50";
    const Scene scene = BuildScene(in, kCanvas);
    const auto& small = scene.shapes[1].points;
    const Pixel inSmall{(small[0].x + small[2].x) / 2, (small[0].y + small[2].y) / 2};
    const Pixel inCapturedOnly{scene.shapes[0].points[0].x + 2, scene.shapes[0].points[0].y + 2};
    EXPECT_EQ(shape::ShapeAt(scene, inSmall), 1u);
    EXPECT_EQ(shape::ShapeAt(scene, inCapturedOnly), 0u);
    EXPECT_EQ(shape::ShapeAt(scene, {1, 1}), std::nullopt);
    EXPECT_EQ(shape::ReadoutsFor(scene, inSmall)[0], "Flatten.0");
    EXPECT_EQ(shape::ReadoutsFor(scene, Pixel{1, 1})[0], "Captured");
    EXPECT_EQ(shape::ReadoutsFor(scene, std::nullopt)[0], "Captured");
    EXPECT_EQ(shape::ReadoutsFor(scene, std::nullopt).back(), "Altitude 1900 ft");
    // Without a captured shape and with the pointer on nothing: no readouts.
    in.corners = {};
    EXPECT_TRUE(shape::ReadoutsFor(BuildScene(in, kCanvas), Pixel{1, 1}).empty());
}

}  // namespace
