// The Shape window's inputs as the main window's events leave them: captures, the action and
// shape, the altitude box, and the slots only while the scenery panel is open.
#include "editor/window/shape_window_inputs.h"

#include <gtest/gtest.h>

#include "tests/editor/window/main_window_model_fixture.h"

namespace window::test {
namespace {

using ShapeInputsTest = ModelTest;

TEST_F(ShapeInputsTest, CapturesActionShapeAndAltitude) {
    shape::ShapeInputs start;
    start.altitudeText = "?";
    EXPECT_EQ(ShapeInputsOf(controls), start);

    Capture(Corner::kNW, 47.25f, 11.33f);
    shape::ShapeInputs in = ShapeInputsOf(controls);
    ASSERT_TRUE(in.corners[0].has_value());
    EXPECT_DOUBLE_EQ(in.corners[0]->lat, double(47.25f));  // the value text, not the shown minutes
    EXPECT_DOUBLE_EQ(in.corners[0]->lon, double(11.33f));
    EXPECT_FALSE(in.corners[2].has_value());
    EXPECT_FALSE(in.polygon);
    EXPECT_FALSE(in.exclude);

    Click(ControlId::kOptArea1);
    Capture(Corner::kSW, 47.24f, 11.33f);
    Type(ControlId::kTxtGndAlt, "1900");
    in = ShapeInputsOf(controls);
    EXPECT_TRUE(in.polygon);
    EXPECT_TRUE(in.corners[3].has_value());
    EXPECT_EQ(in.altitudeText, "1900");

    Click(ControlId::kOptAction1);  // Exclude forces the rectangle
    in = ShapeInputsOf(controls);
    EXPECT_TRUE(in.exclude);
    EXPECT_FALSE(in.polygon);

    // "New" clears the corners; a half-captured corner (shown text "?") does not count.
    dialogs.QueueAnswers({true});
    Click(ControlId::kCmdNew);
    controls.SetText(CornerRow(Corner::kSE).latShown, "N47\u00B0 0.00'");
    in = ShapeInputsOf(controls);
    for (const auto& c : in.corners) EXPECT_FALSE(c.has_value());
}

TEST_F(ShapeInputsTest, SlotsOnlyWhileThePanelIsOpen) {
    controls.SetText(TxtFlatten(0),
                     "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50");
    controls.SetText(ControlId::kTxtExclude, "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all");
    controls.SetHighlighted(ControlId::kTxtExclude, true);
    shape::ShapeInputs in = ShapeInputsOf(controls);
    EXPECT_FALSE(in.panelOpen);
    EXPECT_EQ(in.slots[0], "");
    EXPECT_EQ(in.highlightedSlot, -1);

    controls.SetVisible(ControlId::kCmdCFGOff, true);
    in = ShapeInputsOf(controls);
    EXPECT_TRUE(in.panelOpen);
    EXPECT_EQ(in.slots[0], std::string(controls.Text(TxtFlatten(0))));
    EXPECT_EQ(in.slots[10], "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all");
    EXPECT_EQ(in.highlightedSlot, 10);
    controls.SetHighlighted(ControlId::kTxtExclude, false);
    controls.SetHighlighted(TxtFlatten(3), true);
    EXPECT_EQ(ShapeInputsOf(controls).highlightedSlot, 3);
}

}  // namespace
}  // namespace window::test
