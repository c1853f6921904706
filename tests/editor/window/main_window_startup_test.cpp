// Start state, "New" and closing the main window.
#include "tests/editor/window/main_window_model_fixture.h"

namespace window::test {
namespace {

// FS2004's scenery.cfg: one area whose Flatten.0 is set.
const std::string kCfg =
    "[General]\r\nTitle=FS Scenery\r\n\r\n[Area.001]\r\nTitle=Field\r\nLayer=1\r\nActive=TRUE\r\n"
    "Flatten.0=1500,N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94\r\n";

// Adds to the shared model fixture a way to bring the scenery panel into a known state from
// whatever state the test has left it in.
class StartupTest : public ModelTest {
protected:
    // The scenery panel open on kCfg, with an unsaved edit (Flatten.0 deleted) when `modified`.
    void OpenPanel(bool modified) {
        // Version 0 means that none was found yet. Checking it keeps a second call in the same
        // test from installing again.
        if (Panel().FSVersion() == 0) Install(kCfg);
        // An edit left over from an earlier call makes the close below ask whether to discard it,
        // so the Yes must be queued first. Closing and reopening then loads kCfg afresh, as the
        // edit was never saved.
        if (Panel().CfgModified()) dialogs.QueueAnswers({true});
        if (Panel().PanelOpen()) Click(ControlId::kCmdCFGOff);
        Click(ControlId::kCmdCFGOn);
        if (modified) {
            // Deleting works on the selected slot and asks first, hence the click and the queued
            // Yes.
            Click(TxtFlatten(0));
            dialogs.QueueAnswers({true});
            Click(ControlId::kCmdDelFlat);
        }
        // A failed ASSERT here leaves just this helper; the calling test goes on.
        ASSERT_TRUE(Panel().PanelOpen());
        ASSERT_EQ(Panel().CfgModified(), modified);
        // Removes the questions asked during the set-up, so the caller's TakeShown returns its own
        // alone.
        dialogs.TakeShown();
    }
};
using PanelTest = StartupTest;

// Nothing is installed in this test, so the scenery side stays without a version and its three
// option buttons stay disabled.
TEST_F(StartupTest, StartState) {
    for (const CornerControls& c : kCorners) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.latShown), "?");
        EXPECT_EQ(Text(c.lonShown), "?");
        EXPECT_EQ(Text(c.latValue), "0");
        EXPECT_EQ(Text(c.lonValue), "0");
        EXPECT_FALSE(Visible(c.latValue));
        EXPECT_FALSE(Visible(c.lonValue));
        // A rectangle is fixed by two opposite corners, so just the north-west and south-east
        // controls are visible at the start.
        const bool shown = c.corner == Corner::kNW || c.corner == Corner::kSE;
        EXPECT_EQ(Visible(c.button), shown);
        EXPECT_EQ(Visible(c.latShown), shown);
        EXPECT_EQ(Visible(c.lonShown), shown);
    }
    EXPECT_EQ(Text(ControlId::kTxtGndAlt), "?");
    EXPECT_EQ(model.Altitude().LastValid(), "?");
    EXPECT_EQ(Text(ControlId::kTxtCFGLine), "NO DATA");
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Generate SCENERY.CFG Line");
    EXPECT_TRUE(Checked(ControlId::kOptAction0));
    EXPECT_FALSE(Checked(ControlId::kOptAction1));
    EXPECT_TRUE(Checked(ControlId::kOptArea0));
    EXPECT_FALSE(Checked(ControlId::kOptArea1));
    EXPECT_EQ(model.Corners().CurrentAction(), Action::kFlatten);
    EXPECT_EQ(model.Corners().CurrentShape(), Shape::kRectangular);
    EXPECT_FALSE(Enabled(ControlId::kFrmExcludeType));
    // The types are already checked but cannot be changed while the action is Flatten.
    for (int i = 0; i < kExclTypeCount; ++i) {
        EXPECT_TRUE(Checked(ExclType(i)));
        EXPECT_FALSE(Enabled(ExclType(i)));
    }
    EXPECT_EQ(Text(ControlId::kLblAction), "Flatten");
    EXPECT_EQ(Text(ControlId::kLblSeparator), "-");
    EXPECT_EQ(Text(ControlId::kLblArea), "Rectangular");
    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2}) {
        EXPECT_FALSE(Checked(v));
        EXPECT_FALSE(Enabled(v));
    }
    for (int i = 0; i <= 10; ++i) {
        // Index 10 is the Exclude slot, after the Flatten slots 0 to 9.
        const ControlId slot = i < 10 ? TxtFlatten(i) : ControlId::kTxtExclude;
        EXPECT_EQ(Text(slot), "");
        EXPECT_TRUE(controls.State(slot).locked);
        EXPECT_FALSE(controls.State(slot).highlighted);
    }
    EXPECT_FALSE(Visible(ControlId::kCmdCFGOff));
    EXPECT_TRUE(Visible(ControlId::kCmdCFGOn));
    // 99 means that no slot is selected; it lies outside the slot indexes 0 to 10.
    EXPECT_EQ(Panel().SelectedSlot(), 99);
    EXPECT_FALSE(Panel().CfgModified());
    EXPECT_EQ(Panel().FSVersion(), 0);
    EXPECT_EQ(controls.WidthTwips(), 9675);
    EXPECT_FALSE(timer.Armed());
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(reader.reads, 0);
}

TEST_F(StartupTest, ChangesAreReportedOncePerControl) {
    // Drops the changes left by the start, so the list below belongs to the click alone.
    controls.TakeChanged();
    const uint64_t before = controls.Revision();
    Click(ControlId::kOptArea1);
    const std::vector<form::ControlId> changed = controls.TakeChanged();
    EXPECT_GT(controls.Revision(), before);
    EXPECT_NE(std::find(changed.begin(), changed.end(), ControlId::kCmdNE), changed.end());
    // The changed list holds this control once, and taking the list empties it, so the next call
    // returns nothing.
    EXPECT_EQ(std::count(changed.begin(), changed.end(), ControlId::kLblArea), 1);
    EXPECT_TRUE(controls.TakeChanged().empty());
}

TEST_F(StartupTest, NewWithNothingCapturedResetsWithoutAsking) {
    // A generated line by itself is not a captured value: it is cleared without a question.
    controls.SetText(ControlId::kTxtCFGLine, "Exclude=N1 0.00,E1 0.00,N0 0.00,E2 0.00,all");
    Click(ControlId::kCmdNew);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(Text(ControlId::kTxtCFGLine), "NO DATA");
}

// The untouched altitude is "?", so both "1500" and "" differ from it and lead to the question. A
// No leaves the typed text in place.
TEST_F(StartupTest, NewAsksWhenAnyValueIsSet) {
    // The ground altitude alone counts, and so does an empty box.
    for (const char* altitude : {"1500", ""}) {
        SCOPED_TRACE(altitude);
        Type(ControlId::kTxtGndAlt, altitude);
        dialogs.QueueAnswers({false});
        Click(ControlId::kCmdNew);
        // The question is preset to No, since a Yes throws away the captured values.
        EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Question("This will clear ALL current values, continue?",
                                                                   "Warning", platform::Preset::kNo)});
        EXPECT_EQ(Text(ControlId::kTxtGndAlt), altitude);
    }
    SetCorner(Corner::kNW, "47.2", "11.5");
    dialogs.QueueAnswers({true});
    Click(ControlId::kCmdNew);
    // The empty altitude box and the captured corner are both set here, yet they lead to a single
    // question.
    EXPECT_EQ(dialogs.TakeShown().size(), 1u);
    EXPECT_EQ(Text(ControlId::kTxtGndAlt), "?");
    EXPECT_EQ(ShownLat(Corner::kNW), "?");
    EXPECT_EQ(Text(CornerRow(Corner::kNW).lonValue), "0");
}

TEST_F(StartupTest, NewKeepsActionShapeAndPanel) {
    Click(ControlId::kOptArea1);
    SetCorner(Corner::kNE, "47.21", "11.61");
    // Neither the closed width 9675 nor the open width 14655, so finding 14565 again proves that
    // "New" did not set the width at all.
    controls.SetWidthTwips(14565);
    controls.SetText(TxtFlatten(0),
                     "1500,N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94");
    dialogs.QueueAnswers({true});
    Click(ControlId::kCmdNew);
    EXPECT_EQ(model.Corners().CurrentShape(), Shape::kPolygon);
    EXPECT_TRUE(Visible(ControlId::kCmdNE));
    EXPECT_EQ(ShownLat(Corner::kNE), "?");
    EXPECT_EQ(ShownLon(Corner::kNE), "?");
    EXPECT_EQ(controls.WidthTwips(), 14565);
    EXPECT_NE(Text(TxtFlatten(0)), "");

    // In Exclude the step buttons come back enabled; the box and the read button do not.
    Click(ControlId::kOptAction1);
    // The previous "New" cleared the corners, so a value is captured again to make this one ask.
    SetCorner(Corner::kNW, "47.2", "11.5");
    dialogs.QueueAnswers({true});
    Click(ControlId::kCmdNew);
    EXPECT_EQ(model.Corners().CurrentAction(), Action::kExclude);
    EXPECT_TRUE(Checked(ExclType(3)));
    EXPECT_TRUE(Enabled(ControlId::kCmdSetGndAlt0));
    EXPECT_TRUE(Enabled(ControlId::kCmdSetGndAlt1));
    EXPECT_FALSE(Enabled(ControlId::kTxtGndAlt));
    EXPECT_FALSE(Enabled(ControlId::kCmdGndAlt));
}

// The cases run on one window, each starting from what the one before left. After "No to exit" the
// panel is still open, and after "keep the edits" it also has an unsaved edit; OpenPanel clears up
// both.
TEST_F(StartupTest, Closing) {
    struct Case {
        const char* what;
        bool modified;
        // One answer for each expected question, in the order asked: first exiting, then
        // discarding the edits.
        std::vector<bool> answers;
        bool closes;
        size_t questions;
    };
    const Case cases[] = {
        {"No to exit", false, {false}, false, 1},
        {"Yes to exit, nothing modified", false, {true}, true, 1},
        {"Yes to exit, keep the edits", true, {true, false}, false, 2},
        {"Yes to exit, discard the edits", true, {true, true}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPanel(c.modified);
        controls.SetWidthTwips(14565);
        for (bool a : c.answers) dialogs.QueueAnswers({a});
        EXPECT_EQ(model.OnCloseRequest(), c.closes);
        const auto shown = dialogs.TakeShown();
        // Stops here on a wrong count, because the entries are read by index below.
        ASSERT_EQ(shown.size(), c.questions);
        EXPECT_EQ(shown[0], Question("Are you sure?", "Exiting"));
        if (c.questions == 2) {
            EXPECT_EQ(shown[1],
                      Question("Scenery.cfg has been modified. Discard changes?", "Warning", platform::Preset::kNo));
        }
        // An edit outlives the request if the window stays open: keeping the edits gives true &&
        // !false, which is true, and discarding them gives true && !true, which is false.
        EXPECT_EQ(Panel().CfgModified(), c.modified && !c.closes);
        // True for the second and fourth case. With "keep the edits" the first answer is Yes but
        // the window does not close, so the panel keeps its width of 14565.
        const bool panelClosed = c.answers[0] && c.closes;
        EXPECT_EQ(controls.WidthTwips(), panelClosed ? 9675 : 14565);
        EXPECT_EQ(Visible(ControlId::kCmdCFGOff), !panelClosed);
    }
}

// PanelTest is another name for StartupTest, so this runs on the same fixture but is reported as a
// separate suite.
TEST_F(PanelTest, ClosingThePanelClearsTheTableAndNarrowsInSteps) {
    OpenPanel(false);
    ASSERT_EQ(side.window.tables.back(), 1u);
    // Forgets the row count from the opening, so the comparison below also proves that closing
    // reports the empty table once.
    side.window.tables.clear();
    controls.TakeWidthSteps();
    Click(ControlId::kCmdCFGOff);
    EXPECT_EQ(side.window.tables, std::vector<size_t>{0});  // all rows removed, once
    EXPECT_TRUE(Panel().Table().Rows().empty());
    // From the open width down in steps, then the closed width exactly.
    std::vector<int> steps;
    // 49 steps of 100 lead from 14655 to 9755. The next would be 9655, below the closed width, so
    // the loop ends and 9675 is added by itself, which makes 51 widths.
    for (int w = kWideWidth; w >= kNarrowWidth; w -= scenery::kWidthStepTwips) steps.push_back(w);
    steps.push_back(kNarrowWidth);
    // Checks the computed list itself against plain numbers, so a changed width or step constant
    // shows up here. The first entry equals the width the panel already has.
    EXPECT_EQ(steps.front(), 14655);
    EXPECT_EQ(steps.end()[-2], 9755);
    EXPECT_EQ(controls.TakeWidthSteps(), steps);
    EXPECT_FALSE(Visible(ControlId::kCmdCFGOff));
    EXPECT_FALSE(Enabled(ControlId::kCmdCFGOff));
    EXPECT_TRUE(Visible(ControlId::kCmdCFGOn));
    EXPECT_TRUE(Enabled(ControlId::kCmdCFGOn));
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace window::test
