// Slot values read back: the lines this editor writes, the forms people type by hand, and a
// reason naming the field and what was found for every value that is not a shape.
#include "editor/shape/slot_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shape::ParseCoordinateText;
using shape::ParseFailure;
using shape::ParseSlotValue;
using shape::SlotKind;
using shape::SlotShape;

// Feeds slot texts to the parser and checks both outcomes of its result, a SlotShape or a
// ParseFailure. Accepted lines are compared corner by corner in signed decimal degrees, first in
// the editor's own form and then in the looser forms typed by hand. ParseCoordinateText is tried
// by itself on single coordinates. Rejected lines go through ReasonText, so the field named, the
// problem and the quoted text are pinned down together.
constexpr double kMinute = 1.0 / 60.0;

TEST(ParseSlotValue, LinesThisEditorWritesReadBackToTheirCorners) {
    // The rectangular and the polygon Flatten line and the Exclude line of the same captured corners.
    const auto rect = ParseSlotValue(
        SlotKind::kFlatten, "1500,N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94");
    // get_if gives null when the value failed to parse, so the ASSERT has to come before any use
    // of the pointer.
    const SlotShape* r = std::get_if<SlotShape>(&rect);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, SlotKind::kFlatten);
    EXPECT_DOUBLE_EQ(r->altitudeFeet, 1500);
    EXPECT_DOUBLE_EQ(r->corners[0].lat, 47 + 12.34 * kMinute);
    EXPECT_DOUBLE_EQ(r->corners[0].lon, 11 + 32.94 * kMinute);
    // 6.00 minutes are 0.1 of a degree and 36.00 minutes 0.6, hence 47.1 and 11.6.
    EXPECT_DOUBLE_EQ(r->corners[2].lat, 47.1);
    EXPECT_DOUBLE_EQ(r->corners[2].lon, 11.6);
    EXPECT_DOUBLE_EQ(r->corners[3].lon, r->corners[0].lon);

    // Unlike the rectangle's, these corners share no values with their neighbours, so a corner
    // filled in from another one would show.
    const auto poly = ParseSlotValue(
        SlotKind::kFlatten, "1500,N47 12.34,E11 32.94,N47 12.60,E11 36.59,N47 6.00,E11 36.00,N47 5.40,E11 32.40");
    const SlotShape* p = std::get_if<SlotShape>(&poly);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->corners[1].lon, 11 + 36.59 * kMinute);
    EXPECT_DOUBLE_EQ(p->corners[3].lat, 47 + 5.40 * kMinute);

    // The line holds only the north-west and south-east corners. The other two are made up from
    // the four limits.
    const auto excl = ParseSlotValue(SlotKind::kExclude, "N47 12.34,E11 32.94,N47 6.00,E11 36.00,all");
    const SlotShape* e = std::get_if<SlotShape>(&excl);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, SlotKind::kExclude);
    EXPECT_DOUBLE_EQ(e->north, 47 + 12.34 * kMinute);
    EXPECT_DOUBLE_EQ(e->west, 11 + 32.94 * kMinute);
    EXPECT_DOUBLE_EQ(e->south, 47.1);
    EXPECT_DOUBLE_EQ(e->east, 11.6);
    // "all" has a bit of its own, 1, and does not set the bits of the single kinds.
    EXPECT_EQ(e->kinds, 1);
    // The rectangle's corners run NW, NE, SE, SW like a Flatten line's.
    EXPECT_EQ(e->corners[1], (shape::GeoPoint{e->north, e->east}));
    EXPECT_EQ(e->corners[3], (shape::GeoPoint{e->south, e->west}));

    const auto kinds = ParseSlotValue(SlotKind::kExclude, "S33 56.54,W122 18.27,S34 0.00,W122 10.00,objects,ndbs");
    const SlotShape* k = std::get_if<SlotShape>(&kinds);
    ASSERT_NE(k, nullptr);
    // The kinds add up as bits: objects is 2, vors 4 and ndbs 8, so this line gives 10.
    EXPECT_EQ(k->kinds, 2 | 8);
    // The letter's sign covers degrees and minutes together: S33 56.54 is -(33 + 0.9423), about
    // -33.9423. Negating the degrees alone would give about -32.0577.
    EXPECT_DOUBLE_EQ(k->north, -(33 + 56.54 * kMinute));
    EXPECT_DOUBLE_EQ(k->west, -(122 + 18.27 * kMinute));
}

// Small letters, blanks around fields, missing minutes, a trailing point and leading zeros are all
// accepted, and all of them appear in this one line.
TEST(ParseSlotValue, HandWrittenValues) {
    const auto flat = ParseSlotValue(SlotKind::kFlatten,
                                     " -12.5 , n53 , e7 17.23,N53 0.5 ,E7 18, s0 30,w0 1.,S1,W001 0");
    const SlotShape* f = std::get_if<SlotShape>(&flat);
    // The reason after << is only worked out when the assertion fails. On success the variant
    // holds no ParseFailure, and std::get would throw.
    ASSERT_NE(f, nullptr) << shape::ReasonText(std::get<ParseFailure>(flat));
    EXPECT_DOUBLE_EQ(f->altitudeFeet, -12.5);
    EXPECT_DOUBLE_EQ(f->corners[0].lat, 53);
    EXPECT_DOUBLE_EQ(f->corners[0].lon, 7 + 17.23 * kMinute);
    EXPECT_DOUBLE_EQ(f->corners[1].lat, 53 + 0.5 * kMinute);
    // "s0 30" is half a degree south. Zero degrees cannot carry a minus, so the sign has to be
    // applied after the minutes are added.
    EXPECT_DOUBLE_EQ(f->corners[2].lat, -0.5);
    EXPECT_DOUBLE_EQ(f->corners[2].lon, -kMinute);
    EXPECT_DOUBLE_EQ(f->corners[3].lat, -1);
    EXPECT_DOUBLE_EQ(f->corners[3].lon, -1);

    // Kinds in any case, with blanks; the altitude box lets an exponent through into lines.
    const auto excl = ParseSlotValue(SlotKind::kExclude, "N45 30 ,E9 ,N45 29,E9 1,  VORS ,Objects");
    const SlotShape* e = std::get_if<SlotShape>(&excl);
    ASSERT_NE(e, nullptr);
    // The order of the kinds in the text does not matter: VORS gives 4 and Objects gives 2,
    // whichever comes first.
    EXPECT_EQ(e->kinds, 2 | 4);
    EXPECT_DOUBLE_EQ(e->north, 45.5);
    const auto exp = ParseSlotValue(SlotKind::kFlatten, "1e3,N1,E1,N1,E2,N0,E2,N0,E1");
    ASSERT_TRUE(std::holds_alternative<SlotShape>(exp));
    EXPECT_DOUBLE_EQ(std::get<SlotShape>(exp).altitudeFeet, 1000);
}

TEST(ParseCoordinateText, Forms) {
    struct Case {
        const char* text;
        // Selects the letters allowed, N and S or E and W, and the limit that goes with them, 90
        // or 180 degrees.
        bool isLatitude;
        double degrees;
    };
    // The limits themselves are allowed as long as no minutes go beyond them: N90, S90 0 and W180
    // read, while N90 0.01 is turned down in the reasons test. For "S0 0.00" a negative zero would
    // do as well, since it compares equal to 0.
    const Case cases[] = {
        {"N53", true, 53},
        {"N45 30", true, 45.5},
        {"n7 17.23", true, 7 + 17.23 * kMinute},
        {"  S0 0.00  ", true, 0},
        {"N 47\t12", true, 47.2},  // blanks after the letter and tabs
        {"N90", true, 90},
        {"S90 0", true, -90},
        {"W180", false, -180},
        {"e179 59.99", false, 179 + 59.99 * kMinute},
        {"E11 .5", false, 11 + 0.5 * kMinute},
        {"N0047 06", true, 47.1},  // leading zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ParseCoordinateText(c.text, c.isLatitude);
        // The problem serves as an index into kProblemTexts, so the table has to stay in the order
        // of the enumerators.
        ASSERT_TRUE(r.ok) << shape::kProblemTexts[size_t(r.problem)].text;
        EXPECT_DOUBLE_EQ(r.degrees, c.degrees);
    }
}

TEST(ParseSlotValue, ReasonNamesTheFieldAndWhatWasFound) {
    struct Case {
        // Decides which fields are expected and what they are called: a Flatten line starts with
        // its altitude, an Exclude line with its north.
        SlotKind kind;
        const char* value;
        // The field, the problem and, if there was any text, what was found in quotes. Missing and
        // empty fields have nothing to quote and end after the problem.
        const char* reason;
    };
    // Reading stops at the first field that fails, and only that one is reported. In "1,900,N47
    // 15.80" the comma splits the altitude: 1 is accepted, and 900 is then refused as the latitude
    // of corner 1. A field is missing when the text ends before it and empty when commas enclose
    // nothing, but a value of blanks alone counts as missing. A comma after the last corner
    // already makes one field too many. 1e999 is beyond a double's range and is not taken as a
    // number.
    const Case cases[] = {
        {SlotKind::kFlatten, "", "altitude: missing"},
        {SlotKind::kFlatten, "   ", "altitude: missing"},
        {SlotKind::kFlatten, ",N47 15.80", "altitude: empty"},
        {SlotKind::kFlatten, "1,900,N47 15.80,E11 19.50", "corner 1 latitude: no N or S in front, found \"900\""},
        {SlotKind::kFlatten, "19OO,N47 15.80", "altitude: not a number, found \"19OO\""},
        {SlotKind::kFlatten, "-,N47 15.80", "altitude: not a number, found \"-\""},
        {SlotKind::kFlatten, "1e999,N47 15.80", "altitude: not a number, found \"1e999\""},
        // Latitude and longitude swapped in the first corner.
        {SlotKind::kFlatten, "1900,E11 19.50,N47 15.80,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50",
         "corner 1 latitude: no N or S in front, found \"E11 19.50\""},
        {SlotKind::kFlatten, "1900,N47 15.80,N11 19.50", "corner 1 longitude: no E or W in front, found \"N11 19.50\""},
        // Minutes over 60: "75.80" typed for "15.80".
        {SlotKind::kFlatten, "1900,N47 15.80,E11 19.50,N47 75.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50",
         "corner 2 latitude: minutes 60 or more, found \"N47 75.80\""},
        {SlotKind::kFlatten, "1900,N47 15.80,E11 60", "corner 1 longitude: minutes 60 or more, found \"E11 60\""},
        {SlotKind::kFlatten, "1900,N47.263,E11.325", "corner 1 latitude: degrees not whole, found \"N47.263\""},
        {SlotKind::kFlatten, "1900,N,E11", "corner 1 latitude: no degrees, found \"N\""},
        {SlotKind::kFlatten, "1900,N-47 15.80", "corner 1 latitude: no degrees, found \"N-47 15.80\""},
        {SlotKind::kFlatten, "1900,N47\xC2\xB0 15.80'",
         "corner 1 latitude: minutes not a number, found \"N47\xC2\xB0 15.80'\""},
        {SlotKind::kFlatten, "1900,N47 15.80',E11", "corner 1 latitude: minutes not a number, found \"N47 15.80'\""},
        {SlotKind::kFlatten, "1900,N47 15 80", "corner 1 latitude: minutes not a number, found \"N47 15 80\""},
        {SlotKind::kFlatten, "1900,N47 1.2.3", "corner 1 latitude: minutes not a number, found \"N47 1.2.3\""},
        {SlotKind::kFlatten, "1900,N91,E11", "corner 1 latitude: over 90 degrees, found \"N91\""},
        {SlotKind::kFlatten, "1900,N90 0.01,E11", "corner 1 latitude: over 90 degrees, found \"N90 0.01\""},
        {SlotKind::kFlatten, "1900,N47,E180 1", "corner 1 longitude: over 180 degrees, found \"E180 1\""},
        {SlotKind::kFlatten, "1900,N47,E1234567890123",
         "corner 1 longitude: over 180 degrees, found \"E1234567890123\""},
        {SlotKind::kFlatten, "1900,N47 15.80,E11 19.50,,E11 22.10", "corner 2 latitude: empty"},
        {SlotKind::kFlatten, "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30",
         "corner 4 longitude: missing"},
        {SlotKind::kFlatten,
         "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50,N47 15.00",
         "after corner 4: one field too many, found \"N47 15.00\""},
        {SlotKind::kFlatten, "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50,",
         "after corner 4: one field too many"},
        // An Exclude value in a Flatten slot: its first latitude stands where the altitude belongs.
        {SlotKind::kFlatten, "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all",
         "altitude: not a number, found \"N47 15.80\""},
        {SlotKind::kExclude, "", "north: missing"},
        {SlotKind::kExclude, "1900,N47 15.80,E11 19.50", "north: no N or S in front, found \"1900\""},
        {SlotKind::kExclude, "N47 15.80,E11 19.50,N47 15.30", "east: missing"},
        {SlotKind::kExclude, "N47 15.80,E11 19.50,E11 22.10,N47 15.30,all",
         "south: no N or S in front, found \"E11 22.10\""},
        {SlotKind::kExclude, "N47 15.80,E11 19.50,N47 15.30,E11 22.10", "kinds: missing"},
        {SlotKind::kExclude, "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all,", "kinds: empty"},
        {SlotKind::kExclude, "N47 15.80,E11 19.50,N47 15.30,E11 22.10,objects,buildings",
         "kinds: not all, objects, vors or ndbs, found \"buildings\""},
        // What was found is cut to 24 characters.
        {SlotKind::kExclude, "N47 15.80,E11 19.50,N47 15.30,E11 22.10,abcdefghijklmnopqrstuvwxyz",
         "kinds: not all, objects, vors or ndbs, found \"abcdefghijklmnopqrstu...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto parsed = ParseSlotValue(c.kind, c.value);
        const ParseFailure* f = std::get_if<ParseFailure>(&parsed);
        // Stops this test at the first value that is wrongly accepted, since there would be no
        // failure to read a reason from.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(shape::ReasonText(*f), c.reason);
        // The limit includes the dots: the 26 letters are cut to 21 plus "...", which makes 24.
        // size() counts bytes, so a degree sign in UTF-8 counts as two.
        EXPECT_LE(f->found.size(), shape::kFoundLimit);
    }
}

}  // namespace
