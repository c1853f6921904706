// Corner capture with its order checks, and the action, shape and exclusion type choices.
#include "tests/editor/window/main_window_model_fixture.h"

namespace window::test {
namespace {

using CornerCaptureTest = ModelTest;

// Drives the capture panel's model with a scripted position reader and fake dialogs, then checks
// what the corner rows show, what they store, which messages appeared and how many readings were
// taken. A captured corner is compared with the corners already there: NW against SE in a
// rectangle, neighbours along the sides in a polygon. The shape and action choices meet the same
// order rule when they ask for a rectangle. Reader results, queued answers and corner texts belong
// to the fixture and outlast a single step, so the table loops put them back between cases.
TEST(CoordinateKey, RoundsTowardsMinusInfinity) {
    EXPECT_EQ(CoordinateKey(0.0), 0);
    // Scaled by 10000 this is -0.1, which rounds down to -1. Cutting off the fraction would give 0
    // and make a place just below zero equal to zero itself.
    EXPECT_EQ(CoordinateKey(-0.00001), -1);
    EXPECT_EQ(CoordinateKey(47.10009), 471000);
    EXPECT_EQ(CoordinateKey(-47.10001), -471001);
}

TEST_F(CornerCaptureTest, FirstCornerIsStoredInBothForms) {
    Capture(Corner::kSE, 47.5f, -122.3045f);
    EXPECT_TRUE(dialogs.shown().empty());
    // One reading for the latitude and one for the longitude.
    EXPECT_EQ(reader.reads, 2);
    EXPECT_EQ(ShownLat(Corner::kSE), "N47\u00B0 30.00'");
    // -122.3045 in single precision is -122.304497: 18.26 minutes once widened.
    EXPECT_EQ(ShownLon(Corner::kSE), "W122\u00B0 18.26'");
    // The value texts read back to exactly the widened readings.
    EXPECT_EQ(std::stod(Text(CornerRow(Corner::kSE).latValue)), 47.5);
    EXPECT_EQ(std::stod(Text(CornerRow(Corner::kSE).lonValue)), double(-122.3045f));
}

// One pair of captures: the first corner has nothing to be compared with and must be stored, the
// second is the one under test. The notice names the direction in which the second corner lies
// wrong.
struct RectCase {
    const char* what;
    Corner first;
    float firstLat, firstLon;
    Corner second;
    float lat, lon;
    const char* notice;  // nullptr: stored
};

TEST_F(CornerCaptureTest, RectangularChecks) {
    // The order checks work on coordinate keys, not on the raw readings. In "within one key",
    // 47.20001 and 47.20004 both give key 472000, so SE does not count as south of NW and is
    // refused. In "south of zero by a key", SE's latitude gives -1 against NW's 0, which is
    // enough. "Both zero" breaks the latitude and the longitude rule alike, and the single notice
    // is the one for latitude.
    const RectCase cases[] = {
        {"same latitude key", Corner::kSE, 47.1f, 11.6f, Corner::kNW, 47.1f, 11.5f, "Too South"},
        {"one key north", Corner::kSE, 47.1f, 11.6f, Corner::kNW, 47.1001f, 11.5f, nullptr},
        {"same longitude", Corner::kSE, 47.1f, 11.6f, Corner::kNW, 47.2f, 11.6f, "Too East"},
        {"SE west of NW", Corner::kNW, 47.2f, 11.5f, Corner::kSE, 47.1f, 11.49f, "Too West"},
        {"SE north of NW", Corner::kNW, 47.2f, 11.5f, Corner::kSE, 47.3f, 11.6f, "Too North"},
        {"SE valid", Corner::kNW, 47.2f, 11.5f, Corner::kSE, 47.1f, 11.6f, nullptr},
        {"south of zero by a key", Corner::kNW, 0.0f, -0.00002f, Corner::kSE, -0.00001f, 0.0f, nullptr},
        {"both zero", Corner::kNW, 0.0f, 0.0f, Corner::kSE, 0.0f, 0.0f, "Too North"},
        {"within one key", Corner::kNW, 47.20001f, 11.5f, Corner::kSE, 47.20004f, 11.6f, "Too North"},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting afresh empties both corners; otherwise the captures of the next case would
        // count as updates and ask a question first.
        model.Initialize();
        Capture(c.first, c.firstLat, c.firstLon);
        ASSERT_TRUE(dialogs.TakeShown().empty());
        Capture(c.second, c.lat, c.lon);
        if (c.notice) {
            EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice(c.notice)});
            // A refused corner stays as if never captured: "?" in the shown text and "0" in the
            // value text.
            EXPECT_EQ(ShownLat(c.second), "?");
            EXPECT_EQ(Text(CornerRow(c.second).lonValue), "0");
        } else {
            EXPECT_TRUE(dialogs.TakeShown().empty());
            EXPECT_EQ(ShownLat(c.second), readings::FormatLatDisplay(c.lat));
        }
        // The check may refuse the second corner, but it must not touch the first.
        EXPECT_EQ(ShownLat(c.first), readings::FormatLatDisplay(c.firstLat));
    }
}

// Goes through the three ways a recapture can end: No to the question, Yes with a position that
// fails the check, and Yes with one that passes. NW's old latitude must survive the first two.
TEST_F(CornerCaptureTest, RecaptureAsksFirstAndAFailedCheckKeepsTheOldValues) {
    Capture(Corner::kSE, 47.1f, 11.6f);
    Capture(Corner::kNW, 47.2f, 11.5f);
    const std::string oldLat = Text(CornerRow(Corner::kNW).latValue);

    dialogs.QueueAnswers({false});
    reader.reads = 0;
    Capture(Corner::kNW, 47.3f, 11.4f);
    EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Question("Update existing values?", "Warning")});
    EXPECT_EQ(reader.reads, 0);  // No: nothing is read

    dialogs.QueueAnswers({true});
    // 47.0 lies south of SE's 47.1, so NW is refused although the user agreed to the update.
    Capture(Corner::kNW, 47.0f, 11.4f);
    EXPECT_EQ(dialogs.TakeShown(),
              (std::vector<Shown>{Question("Update existing values?", "Warning"), Notice("Too South")}));
    EXPECT_EQ(reader.reads, 2);  // both readings come before the checks
    EXPECT_EQ(Text(CornerRow(Corner::kNW).latValue), oldLat);

    dialogs.QueueAnswers({true});
    // 47.3 is north of SE's 47.1 and 11.4 is west of its 11.6, so this time the new values replace
    // the old.
    Capture(Corner::kNW, 47.3f, 11.4f);
    EXPECT_EQ(std::stod(Text(CornerRow(Corner::kNW).latValue)), double(47.3f));
}

// A reading that gets no answer is said in one notice with the client's result code and its words;
// the corner keeps its earlier values and no shape check runs (a stored 0 would refuse the next
// corner as "Too North").
TEST_F(CornerCaptureTest, AReadingWithoutAnswerIsSaidAndStoresNothing) {
    using connection::ResultCode;
    // The first two codes are what the reader is scripted to return for each coordinate; the third
    // is the one the notice has to name.
    struct Case {
        const char* what;
        ResultCode lat, lon;
        ResultCode said;
        int reads;  // a failed latitude is not followed by a longitude reading
    };
    const Case cases[] = {
        {"no server", ResultCode::kNoServer, ResultCode::kSuccess, ResultCode::kNoServer, 1},
        {"no answer to the latitude", ResultCode::kSendFailedWithError, ResultCode::kSuccess,
         ResultCode::kSendFailedWithError, 1},
        {"no answer to the longitude", ResultCode::kSuccess, ResultCode::kNotServed, ResultCode::kNotServed, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.Initialize();
        // Captured while the reader still succeeds, so that there is a neighbour for SE and a
        // filled corner for the second half of the case.
        Capture(Corner::kNW, 47.2f, 11.5f);
        const std::string lat = Text(CornerRow(Corner::kNW).latValue);
        ASSERT_TRUE(dialogs.TakeShown().empty());

        reader.latResult = c.lat;
        reader.lonResult = c.lon;
        // Leaves NW's two readings out of the count.
        reader.reads = 0;
        Capture(Corner::kSE, 47.1f, 11.6f);
        const std::string notice = NoReadingNotice(c.said);
        EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice(notice)});
        EXPECT_EQ(reader.reads, c.reads);
        EXPECT_EQ(ShownLat(Corner::kSE), "?");
        EXPECT_EQ(ShownLon(Corner::kSE), "?");
        EXPECT_EQ(Text(CornerRow(Corner::kSE).latValue), "0");

        // Over a captured corner (after Yes to the question) the earlier values stay.
        dialogs.QueueAnswers({true});
        // This position would pass the order check if it were read, so the old latitude can stay
        // only because the reading failed.
        Capture(Corner::kNW, 47.3f, 11.4f);
        EXPECT_EQ(dialogs.TakeShown(),
                  (std::vector<Shown>{Question("Update existing values?", "Warning"), Notice(notice)}));
        EXPECT_EQ(Text(CornerRow(Corner::kNW).latValue), lat);
        // The scripted results belong to the reader and would carry over; the next case needs a
        // working reader for its first NW capture.
        reader.latResult = reader.lonResult = ResultCode::kSuccess;
    }
}

TEST(NoReadingNotice, SaysTheCodeItsWordsAndWhatToCheck) {
    EXPECT_EQ(NoReadingNotice(connection::ResultCode::kNoServer),
              "No reading came back from the simulator. Result code 1: no server window: is the simulator running "
              "with the module loaded?\n\nCheck that the simulator is running and that the module Zandrovelmist.dll "
              "is in the simulator's Modules folder.");
    // Every code's words are the client's own, as the probe tool prints them.
    for (const connection::ResultRow& row : connection::kResultRows) {
        const std::string text = NoReadingNotice(row.code);
        // The line break at the end of the searched text makes sure that the words are complete
        // and that nothing follows them on their line.
        EXPECT_NE(text.find("Result code " + std::to_string(int(row.code)) + ": " + row.words + "\n"),
                  std::string::npos)
            << text;
    }
}

TEST_F(CornerCaptureTest, PolygonChecksOnlyNeighbours) {
    Click(ControlId::kOptArea1);
    ASSERT_TRUE(Visible(ControlId::kCmdNE));
    SetCorner(Corner::kSW, "47.09", "11.54");
    SetCorner(Corner::kSE, "47.1", "11.6");
    SetCorner(Corner::kNW, "47.2057", "11.549166");

    struct Case {
        const char* what;
        Corner corner;
        float lat, lon;
        const char* notice;
    };
    const Case cases[] = {
        // NE is checked against SE latitude and NW longitude only: west of SW passes.
        {"NE west of SW", Corner::kNE, 47.21f, 11.55f, nullptr},
        {"NE south of SE", Corner::kNE, 47.05f, 11.61f, "Too South"},
        {"NE west of NW", Corner::kNE, 47.21f, 11.5f, "Too West"},
        {"NW south of SW", Corner::kNW, 47.08f, 11.5f, "Too South"},
        // SE is diagonal to NW and not compared: NW at SE's longitude passes.
        {"NW at SE longitude", Corner::kNW, 47.2f, 11.6f, nullptr},
        {"NW east of NE", Corner::kNW, 47.2f, 11.62f, "Too East"},
        {"SW north of NW", Corner::kSW, 47.3f, 11.5f, "Too North"},
        {"SW east of SE", Corner::kSW, 47.0f, 11.7f, "Too East"},
        {"SE west of SW", Corner::kSE, 47.0f, 11.5f, "Too West"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // NE goes back to "?", the look of an uncaptured corner. The NW cases then fill it with
        // 47.21/11.61, which is why NW passes at longitude 11.6 and is "Too East" at 11.62.
        controls.SetText(CornerRow(Corner::kNE).latShown, "?");
        controls.SetText(CornerRow(Corner::kNE).lonShown, "?");
        if (c.corner == Corner::kNW) SetCorner(Corner::kNE, "47.21", "11.61");
        // Yes is for the corners that already hold values and therefore ask before updating.
        dialogs.QueueAnswers({true});
        Capture(c.corner, c.lat, c.lon);
        std::vector<Shown> shown = dialogs.TakeShown();
        // Whether the question appears depends on the corner, so it is taken out and just the
        // outcome of the order check is compared.
        if (!shown.empty() && shown[0].kind == Kind::kQuestion) shown.erase(shown.begin());
        if (c.notice) {
            EXPECT_EQ(shown, std::vector<Shown>{Notice(c.notice)});
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(ShownLon(c.corner), readings::FormatLonDisplay(c.lon));
        }
        // A case that passes moves its corner, and the next case is worked out from the starting
        // positions.
        SetCorner(Corner::kSW, "47.09", "11.54");
        SetCorner(Corner::kSE, "47.1", "11.6");
        SetCorner(Corner::kNW, "47.2057", "11.549166");
    }
}

// Switching to the rectangle applies the capture rule to corners that are already there: SE must
// lie south and east of NW, and equal latitudes are refused too. With one of the two missing there
// is nothing to compare and the switch goes through.
TEST_F(CornerCaptureTest, ShapeSwitchToRectangularChecksNwAndSe) {
    struct Case {
        const char* what;
        const char* nwLat;  // nullptr: not captured
        const char* seLat;
        const char* nwLon;
        const char* seLon;
        const char* notice;
    };
    const Case cases[] = {
        {"SE north of NW", "47.1", "47.2", "11.5", "11.6", "SE Too North"},
        {"same latitude", "47.1", "47.1", "11.5", "11.6", "SE Too North"},
        {"SE west of NW", "47.2", "47.1", "11.6", "11.5", "SE Too West"},
        {"only NW captured", "47.1", nullptr, "11.6", nullptr, nullptr},
        {"valid rectangle", "47.2", "47.1", "11.5", "11.6", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.Initialize();
        // The polygon has to be chosen first, since it allows corners in an order that a rectangle
        // refuses.
        Click(ControlId::kOptArea1);
        if (c.nwLat) SetCorner(Corner::kNW, c.nwLat, c.nwLon);
        if (c.seLat) SetCorner(Corner::kSE, c.seLat, c.seLon);
        // NE takes no part in the rectangle check; it is filled so that the end of the test can
        // see whether its value outlives being hidden.
        SetCorner(Corner::kNE, "47.3", "11.7");
        Click(ControlId::kOptArea0);
        if (c.notice) {
            EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice(c.notice)});
            // A refused switch must leave the whole polygon in view, with its extra corners and
            // its label.
            EXPECT_TRUE(Visible(ControlId::kCmdNE));
            EXPECT_TRUE(Visible(CornerRow(Corner::kSW).latShown));
            EXPECT_EQ(Text(ControlId::kLblArea), "Polygonal");
            // The selection follows what the panel shows.
            EXPECT_EQ(model.Corners().CurrentShape(), Shape::kPolygon);
        } else {
            EXPECT_TRUE(dialogs.TakeShown().empty());
            EXPECT_FALSE(Visible(ControlId::kCmdNE));
            EXPECT_FALSE(Visible(ControlId::kCmdSW));
            EXPECT_FALSE(Enabled(CornerRow(Corner::kNE).latValue));
            EXPECT_FALSE(Visible(CornerRow(Corner::kNE).lonShown));
            EXPECT_EQ(Text(ControlId::kLblArea), "Rectangular");
            EXPECT_EQ(model.Corners().CurrentShape(), Shape::kRectangular);
            // Hidden corners keep their values and show again with the polygon.
            Click(ControlId::kOptArea1);
            EXPECT_EQ(ShownLat(Corner::kNE), readings::FormatLatDisplay(47.3));
            EXPECT_TRUE(Visible(CornerRow(Corner::kNE).latShown));
            // The value texts hold the exact numbers and stay out of sight even when their corner
            // is shown.
            EXPECT_FALSE(Visible(CornerRow(Corner::kNE).latValue));
        }
    }
}

// With no corner captured, nothing can stop the change to a rectangle. The test then follows the
// way back: Flatten makes the polygon available again but does not select it.
TEST_F(CornerCaptureTest, ExcludeForcesRectangularAndFlattenFreesThePolygon) {
    Click(ControlId::kOptArea1);
    Type(ControlId::kTxtGndAlt, "1500");
    Click(ControlId::kOptAction1);
    EXPECT_EQ(model.Corners().CurrentShape(), Shape::kRectangular);
    EXPECT_FALSE(Enabled(ControlId::kOptArea1));
    EXPECT_FALSE(Visible(ControlId::kCmdNE));
    EXPECT_TRUE(Enabled(ControlId::kFrmExcludeType));
    EXPECT_TRUE(Enabled(ExclType(0)));
    // The first box stands for all types: while it is checked, the others are checked too and
    // locked.
    for (int i = 0; i < kExclTypeCount; ++i) EXPECT_TRUE(Checked(ExclType(i)));
    for (int i = 1; i < kExclTypeCount; ++i) EXPECT_FALSE(Enabled(ExclType(i)));
    for (ControlId c :
         {ControlId::kTxtGndAlt, ControlId::kCmdGndAlt, ControlId::kCmdSetGndAlt0, ControlId::kCmdSetGndAlt1})
        EXPECT_FALSE(Enabled(c));
    EXPECT_EQ(Text(ControlId::kLblAction), "Exclude");
    // The altitude is disabled but not erased, so it is there again when the action returns to
    // Flatten.
    EXPECT_EQ(Text(ControlId::kTxtGndAlt), "1500");

    // Disabled controls take no clicks.
    Click(ControlId::kOptArea1);
    EXPECT_EQ(model.Corners().CurrentShape(), Shape::kRectangular);
    Click(ExclType(2));
    EXPECT_TRUE(Checked(ExclType(2)));

    // Clearing the first box unlocks the others, so the click on type 2 that had no effect before
    // now clears it.
    Click(ExclType(0));
    EXPECT_FALSE(Checked(ExclType(0)));
    Click(ExclType(2));
    EXPECT_FALSE(Checked(ExclType(2)));
    Click(ControlId::kOptAction0);
    EXPECT_TRUE(Enabled(ControlId::kOptArea1));
    EXPECT_EQ(model.Corners().CurrentShape(), Shape::kRectangular);
    EXPECT_FALSE(Enabled(ControlId::kFrmExcludeType));
    for (int i = 0; i < kExclTypeCount; ++i) {
        EXPECT_TRUE(Checked(ExclType(i)));  // every action change checks all four again
        EXPECT_FALSE(Enabled(ExclType(i)));
    }
    EXPECT_TRUE(Enabled(ControlId::kTxtGndAlt));
    EXPECT_EQ(Text(ControlId::kLblAction), "Flatten");
}

// Exclude needs the rectangle; when the polygon's corners cannot become one, the action stays
// Flatten as well: options, summary and the next line agree.
TEST_F(CornerCaptureTest, ExcludeFromAnUnorderedPolygonKeepsFlattenAndThePolygon) {
    // SE's 47.2 lies north of NW's 47.1: allowed in a polygon, where the two are diagonal and not
    // compared, but impossible in a rectangle.
    Click(ControlId::kOptArea1);
    SetCorner(Corner::kNW, "47.1", "11.5");
    SetCorner(Corner::kNE, "47.15", "11.6");
    SetCorner(Corner::kSE, "47.2", "11.6");
    SetCorner(Corner::kSW, "47.05", "11.5");
    Type(ControlId::kTxtGndAlt, "1500");
    Click(ControlId::kOptAction1);
    EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice("SE Too North")});
    EXPECT_EQ(model.Corners().CurrentAction(), Action::kFlatten);
    EXPECT_EQ(model.Corners().CurrentShape(), Shape::kPolygon);
    EXPECT_TRUE(Checked(ControlId::kOptAction0));
    EXPECT_FALSE(Checked(ControlId::kOptAction1));
    EXPECT_TRUE(Enabled(ControlId::kOptArea1));
    EXPECT_FALSE(Enabled(ControlId::kFrmExcludeType));
    EXPECT_TRUE(Enabled(ControlId::kTxtGndAlt));
    EXPECT_TRUE(Visible(ControlId::kCmdNE));
    EXPECT_EQ(Text(ControlId::kLblAction), "Flatten");
    EXPECT_EQ(Text(ControlId::kLblArea), "Polygonal");

    MouseDown(ControlId::kCmdDragLine);
    MouseUp(ControlId::kCmdDragLine);
    // The earlier notice was already taken from the list, so a message found here would come from
    // building the line.
    EXPECT_TRUE(dialogs.shown().empty());
    // The altitude comes first, then the corners in the order NW, NE, SE, SW, as degrees and
    // minutes: latitude 47.15 becomes N47 9.00, because 0.15 of a degree is 9 minutes.
    EXPECT_EQ(Text(ControlId::kTxtCFGLine),
              "Flatten.0=1500,N47 6.00,E11 30.00,N47 9.00,E11 36.00,N47 12.00,E11 36.00,N47 3.00,E11 30.00");
}

// Clearing the first box unlocks the other types but leaves their marks alone. Checking it again
// marks and locks them all, so the choices made in between, here types 1 and 3 cleared, are lost.
TEST_F(CornerCaptureTest, AllUncheckedFreesTheOtherTypesWithTheirMarks) {
    Click(ControlId::kOptAction1);
    Click(ExclType(0));
    for (int i = 1; i < kExclTypeCount; ++i) {
        EXPECT_TRUE(Checked(ExclType(i)));
        EXPECT_TRUE(Enabled(ExclType(i)));
    }
    Click(ExclType(1));
    Click(ExclType(3));
    EXPECT_FALSE(Checked(ExclType(1)));
    EXPECT_FALSE(Checked(ExclType(0)));
    Click(ExclType(0));
    for (int i = 0; i < kExclTypeCount; ++i) EXPECT_TRUE(Checked(ExclType(i)));
    for (int i = 1; i < kExclTypeCount; ++i) EXPECT_FALSE(Enabled(ExclType(i)));
}

// The model starts with the rectangle, where NE has no visible button. The click has to be dropped
// before the reader is asked, hence the count of 0 and the corner still at "?".
TEST_F(CornerCaptureTest, HiddenCornerButtonsTakeNoClicks) {
    Capture(Corner::kNE, 47.0f, 11.0f);
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(ShownLat(Corner::kNE), "?");
}

}  // namespace
}  // namespace window::test
