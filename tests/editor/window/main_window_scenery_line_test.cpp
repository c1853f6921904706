// The scenery line's three forms, its missing-value notice, and the line button's press and drag.
#include "tests/editor/window/main_window_model_fixture.h"

namespace window::test {
namespace {

// Corners run NW, NE, SE, SW. The rectangular form uses NW and SE alone and makes the other two
// from them: NE takes NW's latitude and SE's longitude. Minutes are the fraction times 60 with two
// decimals, not rounded to the nearest: 0.2057 * 60 is 12.342 and gives 12.34, but 0.549166 * 60
// is 32.94996 and gives 32.94.
constexpr const char* kRectangular =
    "Flatten.0=1500,N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94";
// The polygon form takes the four corners as set, so NE shows its own N47 12.60 and E11 36.59.
constexpr const char* kPolygon =
    "Flatten.0=1500,N47 12.34,E11 32.94,N47 12.60,E11 36.59,N47 6.00,E11 36.00,N47 5.40,E11 32.40";
// Exclude names two corners, NW and then SE, has no altitude and ends with the excluded types.
constexpr const char* kExcludeAll = "Exclude=N47 12.34,E11 32.94,N47 6.00,E11 36.00,all";

// Starts each test with four set corners and an altitude of 1500, so a press can build at once.
// The corners are slightly askew, which lets the rectangular and polygon lines be told apart.
class SceneryLineTest : public ModelTest {
protected:
    SceneryLineTest() {
        SetCorner(Corner::kNW, "47.2057", "11.549166");
        SetCorner(Corner::kNE, "47.21", "11.61");
        SetCorner(Corner::kSE, "47.1", "11.6");
        SetCorner(Corner::kSW, "47.09", "11.54");
        Type(ControlId::kTxtGndAlt, "1500");
    }
    // A short press: mouse down and up before the drag delay fires.
    void Press() {
        MouseDown(ControlId::kCmdDragLine);
        MouseUp(ControlId::kCmdDragLine);
    }
    // Marks a corner as unread through its shown texts only; its value texts keep their numbers,
    // and the corner must still count as missing where the form needs it.
    void Unset(Corner c) {
        controls.SetText(CornerRow(c).latShown, "?");
        controls.SetText(CornerRow(c).lonShown, "?");
    }
    std::string Line() const { return Text(ControlId::kTxtCFGLine); }
};

TEST_F(SceneryLineTest, ThreeForms) {
    Press();
    EXPECT_EQ(Line(), kRectangular);
    Click(ControlId::kOptArea1);
    Press();
    EXPECT_EQ(Line(), kPolygon);
    Click(ControlId::kOptAction1);  // forces Rectangular
    Press();
    EXPECT_EQ(Line(), kExcludeAll);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SceneryLineTest, ExcludeFlagsFollowTheCheckBoxes) {
    Click(ControlId::kOptAction1);
    Click(ExclType(0));  // "All" off, the other three stay checked
    struct Case {
        bool objects, vors, ndbs;
        const char* tail;
    };
    // The boxes are read at the moment of the press, so setting them directly in the store is
    // enough. Checked types are joined in a fixed order, and an unchecked one leaves no gap:
    // without vors the tail is ",objects,ndbs".
    const Case cases[] = {
        {true, true, true, ",objects,vors,ndbs"},
        {true, false, true, ",objects,ndbs"},
        {false, true, false, ",vors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        controls.SetChecked(ExclType(1), c.objects);
        controls.SetChecked(ExclType(2), c.vors);
        controls.SetChecked(ExclType(3), c.ndbs);
        Press();
        EXPECT_EQ(Line(), std::string("Exclude=N47 12.34,E11 32.94,N47 6.00,E11 36.00") + c.tail);
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SceneryLineTest, MissingValues) {
    struct Case {
        const char* what;
        Action action;
        Shape shape;
        Corner unset;  // kCount: none
        const char* altitude;
        bool noTypes;
        bool builds;
    };
    // A rectangle and Exclude need NW and SE, a polygon needs NE and SW as well, only Flatten
    // needs the altitude, and Exclude needs at least one checked type. The rows that build have a
    // gap which their form does not use.
    const Case cases[] = {
        {"NW missing", Action::kFlatten, Shape::kRectangular, Corner::kNW, "1500", false, false},
        {"SE missing, Exclude", Action::kExclude, Shape::kRectangular, Corner::kSE, "1500", false, false},
        {"NE missing, rectangle", Action::kFlatten, Shape::kRectangular, Corner::kNE, "1500", false, true},
        {"SW missing, Exclude", Action::kExclude, Shape::kRectangular, Corner::kSW, "1500", false, true},
        {"NE missing, polygon", Action::kFlatten, Shape::kPolygon, Corner::kNE, "1500", false, false},
        {"SW missing, polygon", Action::kFlatten, Shape::kPolygon, Corner::kSW, "1500", false, false},
        {"altitude unread", Action::kFlatten, Shape::kRectangular, Corner::kCount, "?", false, false},
        {"altitude empty", Action::kFlatten, Shape::kRectangular, Corner::kCount, "", false, false},
        {"Exclude ignores the altitude", Action::kExclude, Shape::kRectangular, Corner::kCount, "", false, true},
        {"no exclusion type", Action::kExclude, Shape::kRectangular, Corner::kCount, "1500", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The action is clicked before the shape, because choosing Exclude forces Rectangular and
        // would undo a polygon chosen earlier.
        Click(c.action == Action::kFlatten ? ControlId::kOptAction0 : ControlId::kOptAction1);
        Click(c.shape == Shape::kRectangular ? ControlId::kOptArea0 : ControlId::kOptArea1);
        // Set directly, since a typed "?" would be refused and the old altitude would stay.
        controls.SetText(ControlId::kTxtGndAlt, c.altitude);
        // Nothing in the loop checks these boxes again, so an Exclude row that needs them cannot
        // follow this one.
        if (c.noTypes)
            for (int i = 0; i < kExclTypeCount; ++i) controls.SetChecked(ExclType(i), false);
        if (c.unset != Corner::kCount) Unset(c.unset);
        // A marker text tells a rebuilt line from an untouched one, since a failed build must
        // leave the former line standing.
        controls.SetText(ControlId::kTxtCFGLine, "previous");
        Press();
        if (c.builds) {
            EXPECT_TRUE(dialogs.TakeShown().empty());
            EXPECT_NE(Line(), "previous");
        } else {
            EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice("Missing value(s)")});
            EXPECT_EQ(Line(), "previous");
        }
        // The model lives through all rows, so the corner unset above is put back before the next
        // one.
        SetCorner(Corner::kNW, "47.2057", "11.549166");
        SetCorner(Corner::kNE, "47.21", "11.61");
        SetCorner(Corner::kSE, "47.1", "11.6");
        SetCorner(Corner::kSW, "47.09", "11.54");
    }
}

TEST_F(SceneryLineTest, AltitudeAndSouthWesternCoordinatesAsTheyStand) {
    // The sign turns into S or W and the minutes come from the absolute value: -122.3045 gives
    // W122 and 0.3045 * 60 = 18.27. For -33.9425 the minutes are 56.55 on paper but 56.54 is
    // expected, so a change to the rounding shows up here.
    SetCorner(Corner::kNW, "-33.9", "-122.3045");
    SetCorner(Corner::kSE, "-33.9425", "-122.2");
    Type(ControlId::kTxtGndAlt, "12.5");
    Press();
    EXPECT_EQ(Line(), "Flatten.0=12.5,S33 54.00,W122 18.27,S33 54.00,W122 12.00,S33 56.54,W122 12.00,S33 56.54,"
                      "W122 18.27");
}

TEST_F(SceneryLineTest, ChangesDoNotRebuildButNewClears) {
    Press();
    Click(ControlId::kOptAction1);
    Type(ControlId::kTxtGndAlt, "1600");
    EXPECT_EQ(Line(), kRectangular);
    // New asks before it clears, so the "yes" is queued first; the line then goes back to the text
    // it has before any build.
    dialogs.QueueAnswers({true});
    Click(ControlId::kCmdNew);
    EXPECT_EQ(Line(), "NO DATA");
}

TEST_F(SceneryLineTest, PressArmsTheDelayAndReleaseBuilds) {
    MouseDown(ControlId::kCmdDragLine);
    EXPECT_TRUE(timer.Armed());
    // Half a second separates the two gestures: a release within it builds the line, a tick turns
    // the press into a drag.
    EXPECT_EQ(timer.delayMs(), 500u);
    MouseUp(ControlId::kCmdDragLine);
    EXPECT_FALSE(timer.Armed());
    EXPECT_EQ(Line(), kRectangular);
    Tick();  // a tick after the release starts nothing
    EXPECT_EQ(controls.TakeDragRequest(), DragRequest::kNone);
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Generate SCENERY.CFG Line");
}

// Space and Enter on the line button (its click) build as a short press does; in the middle of a
// drag they build nothing.
TEST_F(SceneryLineTest, KeyboardClickBuildsAsAShortPress) {
    Click(ControlId::kCmdDragLine);
    EXPECT_EQ(Line(), kRectangular);
    EXPECT_FALSE(timer.Armed());
    EXPECT_EQ(controls.TakeDragRequest(), DragRequest::kNone);

    controls.SetText(ControlId::kTxtGndAlt, "?");
    Click(ControlId::kCmdDragLine);
    EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice("Missing value(s)")});
    EXPECT_EQ(Line(), kRectangular);

    // The new altitude would show up in the line if the click built one, so the unchanged 1500
    // line proves that it did not.
    controls.SetText(ControlId::kTxtGndAlt, "1600");
    MouseDown(ControlId::kCmdDragLine);
    Tick();
    Click(ControlId::kCmdDragLine);
    EXPECT_EQ(Line(), kRectangular) << "a drag under way builds nothing";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SceneryLineTest, HeldPressStartsADragAndBuildsNothing) {
    MouseDown(ControlId::kCmdDragLine);
    Tick();
    // Taking the request also clears it, so the kNone after the second tick means that the tick
    // asked for nothing new.
    EXPECT_EQ(controls.TakeDragRequest(), DragRequest::kStart);
    EXPECT_TRUE(model.Line().Dragging());
    EXPECT_FALSE(timer.Armed());
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Drag SCENERY.CFG Line   >>>");
    Tick();  // at most one tick per press
    EXPECT_EQ(controls.TakeDragRequest(), DragRequest::kNone);

    // Moves and releases during the drag are no button events.
    MouseMove(ControlId::kCmdDragLine);
    MouseUp(ControlId::kCmdDragLine);
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Drag SCENERY.CFG Line   >>>");
    EXPECT_EQ(Line(), "NO DATA");

    // Over the button itself only the leave state restores the caption.
    DragOver(ControlId::kCmdDragLine, ControlId::kCmdDragLine, DragState::kOver);
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Drag SCENERY.CFG Line   >>>");
    DragOver(ControlId::kCmdDragLine, ControlId::kCmdDragLine, DragState::kLeave);
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Generate SCENERY.CFG Line");
    Drop(TxtFlatten(0), ControlId::kCmdDragLine);
    EXPECT_FALSE(model.Line().Dragging());
    EXPECT_EQ(Line(), "NO DATA");
}

TEST_F(SceneryLineTest, MouseMoveAfterADropRestoresTheCaption) {
    MouseDown(ControlId::kCmdDragLine);
    Tick();
    // The end has to be reported before the move, because moves during a drag leave the caption
    // alone.
    DragEnded();
    MouseMove(ControlId::kCmdDragLine);
    EXPECT_EQ(Text(ControlId::kCmdDragLine), "Generate SCENERY.CFG Line");
}

TEST_F(SceneryLineTest, PressDuringADragEndsIt) {
    MouseDown(ControlId::kCmdDragLine);
    Tick();
    // The start request is taken out first, so that the next one read can only come from the
    // second press.
    controls.TakeDragRequest();
    MouseDown(ControlId::kCmdDragLine);
    EXPECT_EQ(controls.TakeDragRequest(), DragRequest::kEnd);
    EXPECT_FALSE(model.Line().Dragging());
    EXPECT_TRUE(timer.Armed());
}

// Records what reaches the scenery side.
class RecordingPort : public ForwardingPort {
public:
    using ForwardingPort::ForwardingPort;
    // Notes drag-over events before passing them on, so the real scenery side still gets them;
    // other kinds of event go through unrecorded.
    void Handle(const Event& e) override {
        if (e.kind == EventKind::kDragOver) overs.push_back({e.control, e.source});
        ForwardingPort::Handle(e);
    }
    void DropLine(ControlId target, std::string_view line) override {
        // The line is copied, since a string_view does not keep the text behind it alive until the
        // test compares it.
        drops.push_back({target, std::string(line)});
        ForwardingPort::DropLine(target, line);
    }
    std::vector<std::pair<form::ControlId, form::ControlId>> overs;
    std::vector<std::pair<ControlId, std::string>> drops;
};

using SceneryDropTest = ModelTestWith<RecordingPort>;

TEST_F(SceneryDropTest, SlotDragEventsAndTheDroppedLineGoToTheScenerySide) {
    // NW and SE are enough for Exclude, so the other corners and the altitude stay unread.
    SetCorner(Corner::kNW, "47.2057", "11.549166");
    SetCorner(Corner::kSE, "47.1", "11.6");
    Click(ControlId::kOptAction1);
    MouseDown(ControlId::kCmdDragLine);
    MouseUp(ControlId::kCmdDragLine);
    DragOver(TxtFlatten(3), ControlId::kCmdDragLine, DragState::kEnter);
    DragOver(ControlId::kCmdDragLine, ControlId::kCmdDragLine, DragState::kLeave);
    Drop(ControlId::kTxtExclude, ControlId::kCmdDragLine);
    using P = std::pair<form::ControlId, form::ControlId>;
    // Only the slot's event arrives: the leave state over the line button is handled by the model
    // and goes no further.
    EXPECT_EQ(scenery.overs, (std::vector<P>{{TxtFlatten(3), ControlId::kCmdDragLine}}));
    using D = std::pair<ControlId, std::string>;
    EXPECT_EQ(scenery.drops,
              (std::vector<D>{{ControlId::kTxtExclude, "Exclude=N47 12.34,E11 32.94,N47 6.00,E11 36.00,all"}}));
    // A drop on the line button itself is no drop on the scenery side.
    Drop(ControlId::kCmdDragLine, ControlId::kCmdDragLine);
    EXPECT_EQ(scenery.drops.size(), 1u);
}

// Ctrl+V and Shift+Insert on a slot are the keyboard's drop: the line built last goes to the
// scenery side as a drop's does, with no drag at all; not on the line button, nor on a slot that
// cannot be used.
TEST_F(SceneryDropTest, PasteOnASlotIsADropOfTheLineBuiltLast) {
    using D = std::pair<ControlId, std::string>;
    model.Handle(Event::Paste(TxtFlatten(2)));
    // Before the first build the starting text is passed on as it is; the model does not hold a
    // paste back for want of a built line.
    EXPECT_EQ(scenery.drops, (std::vector<D>{{TxtFlatten(2), "NO DATA"}}));
    SetCorner(Corner::kNW, "47.2057", "11.549166");
    SetCorner(Corner::kSE, "47.1", "11.6");
    Click(ControlId::kOptAction1);
    Click(ControlId::kCmdDragLine);
    model.Handle(Event::Paste(ControlId::kTxtExclude));
    ASSERT_EQ(scenery.drops.size(), 2u);
    EXPECT_EQ(scenery.drops[1], (D{ControlId::kTxtExclude, "Exclude=N47 12.34,E11 32.94,N47 6.00,E11 36.00,all"}));
    EXPECT_FALSE(model.Line().Dragging());

    model.Handle(Event::Paste(ControlId::kCmdDragLine));
    controls.SetEnabled(TxtFlatten(4), false);
    model.Handle(Event::Paste(TxtFlatten(4)));
    EXPECT_EQ(scenery.drops.size(), 2u);
}

}  // namespace
}  // namespace window::test
