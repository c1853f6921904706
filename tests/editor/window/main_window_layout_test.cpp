/*
 * Checks the window's fixed layout table: the conversion between twips and pixels, and how the
 * rows found by control id stand to each other. RectOf() supplies rectangles to the geometry
 * tests, which compare edges and centres in twips and so do not depend on a screen resolution.
 * Everything is read from the table through FindLayout(), and the tests share no changing state,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "editor/window/main_window_layout.h"

namespace window {
namespace {

// An id without a row fails the test but does not stop it: the empty static rectangle gives the
// caller a valid reference to go on with.
const TwipRect& RectOf(ControlId id) {
    const ControlLayout* row = FindLayout(id);
    EXPECT_NE(row, nullptr) << int(id);
    static constexpr TwipRect kNone{0, 0, 0, 0};
    return row ? row->rect : kNone;
}

TEST(Layout, TwipsConvertAtCommonScreenResolutions) {
    struct Case {
        int twips, dpi, pixels;
    };
    // An inch is 1440 twips, so pixels are twips * dpi / 1440, rounded to the nearest: 7 * 96 /
    // 1440 is 0.47 and gives 0, 8 twips make 0.53 and give 1, and 9675 at 144 dpi is 967.5 and
    // gives 968.
    const Case cases[] = {
        {9675, 96, 645},  {14655, 96, 977}, {15, 96, 1},      {7, 96, 0},    {8, 96, 1},
        {9675, 120, 806}, {9675, 144, 968}, {1440, 192, 192}, {-15, 96, -1}, {0, 96, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
    }
    // Pixels must survive the way to twips and back, even at 192 dpi, where one pixel is 7.5 twips
    // and no whole number of twips matches it.
    for (int dpi : {96, 120, 144, 192}) {
        for (int px : {0, 1, 645, 977}) {
            EXPECT_EQ(TwipsToPixels(PixelsToTwips(px, dpi), dpi), px) << px << " px at " << dpi;
        }
    }
    EXPECT_EQ(PixelsToTwips(10, 0), 0);
}

// Each corner's latitude read-out stands beside its button on the outer side, its longitude
// read-out above (north) or below (south) it, centred; the value texts lie under the shown ones.
TEST(Layout, ReadOutsSurroundTheirCornerButtons) {
    using C = ControlId;
    struct Corner {
        ControlId button, latShown, latValue, lonShown, lonValue;
        bool west, north;
    };
    const Corner corners[] = {
        {C::kCmdNW, C::kTxtNWLat0, C::kTxtNWLat1, C::kTxtNWLon0, C::kTxtNWLon1, true, true},
        {C::kCmdNE, C::kTxtNELat0, C::kTxtNELat1, C::kTxtNELon0, C::kTxtNELon1, false, true},
        {C::kCmdSE, C::kTxtSELat0, C::kTxtSELat1, C::kTxtSELon0, C::kTxtSELon1, false, false},
        {C::kCmdSW, C::kTxtSWLat0, C::kTxtSWLat1, C::kTxtSWLon0, C::kTxtSWLon1, true, false},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(int(c.button));
        const TwipRect& b = RectOf(c.button);
        const TwipRect& lat = RectOf(c.latShown);
        const TwipRect& lon = RectOf(c.lonShown);
        EXPECT_EQ(b.width, kCornerButtonSize);
        EXPECT_EQ(b.height, kCornerButtonSize);
        EXPECT_TRUE(c.west ? lat.Right() <= b.left : lat.left >= b.Right());
        EXPECT_EQ(Centre(lat).y, Centre(b).y);
        EXPECT_TRUE(c.north ? lon.Bottom() <= b.top : lon.top >= b.Bottom());
        EXPECT_NEAR(Centre(lon).x, Centre(b).x, 1);
        for (auto [shown, value] : {std::pair{c.latShown, c.latValue}, std::pair{c.lonShown, c.lonValue}}) {
            const ControlLayout* v = FindLayout(value);
            ASSERT_NE(v, nullptr);
            // The hidden value text starts at "0", a valid number, so only the "?" of the shown
            // text tells that a corner is unread.
            EXPECT_TRUE(v->flags & kNeverShown);
            EXPECT_EQ(v->caption, "0");
            EXPECT_TRUE(RectOf(shown).Contains(v->rect));
            EXPECT_EQ(FindLayout(shown)->caption, "?");
        }
    }
}

// The ground altitude controls stand inside the square of lines between the buttons' centres.
TEST(Layout, GroundAltitudeControlsStayInsideTheCornerLines) {
    const TwipPoint nw = Centre(RectOf(ControlId::kCmdNW));
    const TwipPoint se = Centre(RectOf(ControlId::kCmdSE));
    const int half = kCornerLineTwips / 2;
    // The lines are taken as centred on the button centres, so half their thickness comes off at
    // each edge: the origin moves in by half and the size shrinks by twice that.
    const TwipRect inside{nw.x + half, nw.y + half, se.x - nw.x - 2 * half, se.y - nw.y - 2 * half};
    for (ControlId id :
         {ControlId::kTxtGndAlt, ControlId::kCmdSetGndAlt0, ControlId::kCmdSetGndAlt1, ControlId::kCmdGndAlt}) {
        EXPECT_TRUE(inside.Contains(RectOf(id))) << int(id);
    }
    const TwipRect& box = RectOf(ControlId::kTxtGndAlt);
    const TwipRect& up = RectOf(ControlId::kCmdSetGndAlt0);
    const TwipRect& down = RectOf(ControlId::kCmdSetGndAlt1);
    EXPECT_GE(up.left, box.Right());
    EXPECT_EQ(down.top, up.Bottom());
    EXPECT_GE(RectOf(ControlId::kCmdGndAlt).top, box.Bottom());
}

TEST(Layout, SlotsStandInRowsWithTheirLabels) {
    // Index 10 stands for the Exclude row, which goes through the same checks as the ten Flatten
    // rows except for the numbered texts and the 240-twip row spacing.
    for (int i = 0; i <= 10; ++i) {
        const ControlId label = i < 10 ? LblFlatten(i) : ControlId::kLblExclude;
        const ControlId slot = i < 10 ? TxtFlatten(i) : ControlId::kTxtExclude;
        const ControlLayout* l = FindLayout(label);
        const ControlLayout* s = FindLayout(slot);
        ASSERT_TRUE(l && s) << i;
        EXPECT_EQ(l->rect.top, s->rect.top) << i;
        EXPECT_EQ(l->align, Align::kRight) << i;
        EXPECT_TRUE(s->flags & kLocked) << i;
        EXPECT_EQ(Font(s->font).face, "Courier New");
        if (i < 10) {
            EXPECT_EQ(l->caption, "Flatten." + std::to_string(i) + ": ");
            EXPECT_EQ(s->toolTip, "Flatten." + std::to_string(i) + " (Drag here or Double-Click to edit)");
        }
        if (i > 0 && i < 10) {
            EXPECT_EQ(s->rect.top - FindLayout(TxtFlatten(i - 1))->rect.top, 240);
        }
    }
    EXPECT_EQ(FindLayout(ControlId::kLblExclude)->caption, "Exclude: ");
    EXPECT_EQ(FindLayout(ControlId::kCmdSave)->caption, "Save  CFG");
}

TEST(Layout, UnknownIdHasNoRow) {
    // Callers get a null pointer for an id outside the table and must test for it before use.
    EXPECT_EQ(FindLayout(ControlId(0)), nullptr);
    EXPECT_EQ(FindLayout(ControlId(1999)), nullptr);
}

}  // namespace
}  // namespace window
