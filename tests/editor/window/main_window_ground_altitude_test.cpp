// The ground altitude box: read, steps, click on "?" and the validation of every change.
#include "tests/editor/window/main_window_model_fixture.h"

namespace window::test {
namespace {

// Type() sends a text-changed event through the model, so the validation sees the new text, while
// a direct controls.SetText() writes the store and sends no event. The one-argument Type() hides
// the fixture's two-argument one, hence the qualified call inside it.
class GroundAltitudeTest : public ModelTest {
protected:
    std::string Alt() const { return Text(ControlId::kTxtGndAlt); }
    void Type(const char* text) { ModelTest::Type(ControlId::kTxtGndAlt, text); }
    void Up() { Click(ControlId::kCmdSetGndAlt0); }
    void Down() { Click(ControlId::kCmdSetGndAlt1); }
};

TEST_F(GroundAltitudeTest, UnreadBoxBecomesZero) {
    Click(ControlId::kTxtGndAlt);
    EXPECT_EQ(Alt(), "0");
    EXPECT_EQ(model.Altitude().LastValid(), "0");
    // The "0" is selected, so that what the user types replaces it (no "01500").
    EXPECT_EQ(controls.TakeSelectAll(), ControlId::kTxtGndAlt);
    Click(ControlId::kTxtGndAlt);  // only "?" is replaced
    EXPECT_FALSE(controls.TakeSelectAll());
    Type("15");
    Click(ControlId::kTxtGndAlt);
    EXPECT_EQ(Alt(), "15");
    EXPECT_FALSE(controls.TakeSelectAll()) << "a click on a value leaves the caret where it falls";

    // Both start texts are written straight into the store, because a typed "?" would be undone.
    // The button then only turns the box into a valid "0"; the step itself is not added.
    for (ControlId step : {ControlId::kCmdSetGndAlt0, ControlId::kCmdSetGndAlt1}) {
        for (const char* start : {"?", ""}) {
            controls.SetText(ControlId::kTxtGndAlt, start);
            Click(step);
            EXPECT_EQ(Alt(), "0");  // not 1 or -1
            EXPECT_EQ(model.Altitude().LastValid(), "0");
        }
    }
}

TEST_F(GroundAltitudeTest, Steps) {
    struct Case {
        const char* start;
        bool up;
        const char* result;
    };
    // A step adds or takes 1 and keeps the fraction, so 12.5 becomes 13.5 and -0.5 becomes 0.5.
    // Results must lie in -2000 to 99999 and are not clamped: -1999.5 down would be -2000.5, so
    // the text stays -1999.5 rather than becoming -2000.
    const Case cases[] = {
        {"1500", true, "1501"},        {"1500", false, "1499"}, {"99999", true, "99999"}, {"-2000", false, "-2000"},
        {"-1999", false, "-2000"},     {"12.5", true, "13.5"},  {"-0.5", true, "0.5"},    {"-1", true, "0"},
        {"99998.5", true, "99998.5"},  // 99999.5 is refused and the old text comes back
        {"-1999.5", false, "-1999.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + (c.up ? " up" : " down"));
        Type(c.start);
        // All rows share one model, so a refused start text would leave the previous row's result
        // in the box and the step would begin from the wrong number.
        ASSERT_EQ(Alt(), c.start);
        c.up ? Up() : Down();
        EXPECT_EQ(Alt(), c.result);
        EXPECT_EQ(model.Altitude().LastValid(), c.result);
    }
}

TEST_F(GroundAltitudeTest, TypedChangesAreValidated) {
    struct Case {
        const char* before;
        const char* typed;
        const char* shown;  // what the box holds afterwards
    };
    // Form and range both count: 1e3 is 1000 and stays as typed, while 1e6 is 1000000 and exceeds
    // 99999. A leading blank, plus sign or bare decimal point is refused, though a trailing point
    // passes.
    const Case cases[] = {
        {"", "-", ""},      // "-" alone is undone
        {"5", "-5", "-5"},  // a sign put in front is kept
        {"1500", "100000", "1500"},
        {"1500", "99999", "99999"},
        {"1500", "-2000", "-2000"},
        {"1500", "-2000.5", "1500"},
        {"1500", "", ""},          // emptying is accepted
        {"1500", "12.5", "12.5"},  // decimals stay as typed
        {"1500", "12.", "12."},
        {"1500", "1e3", "1e3"},
        {"1500", "1e6", "1500"},
        {"1500", "15a", "1500"},
        {"1500", "+15", "1500"},
        {"1500", " 15", "1500"},
        {"1500", "1,500", "1500"},
        {"1500", ".5", "1500"},
        {"1500", "?", "1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.typed);
        // Typing the first text, not setting it, makes it the last valid one, which is what a
        // refused change puts back.
        Type(c.before);
        ASSERT_EQ(Alt(), c.before);
        Type(c.typed);
        EXPECT_EQ(Alt(), c.shown);
        EXPECT_EQ(model.Altitude().LastValid(), c.shown);
    }
}

TEST_F(GroundAltitudeTest, EmptyBoxReportsMissingForFlatten) {
    // The two corners a rectangle needs are filled, so the emptied altitude is the only value left
    // to report.
    controls.SetText(CornerRow(Corner::kNW).latShown, "N1");
    controls.SetText(CornerRow(Corner::kNW).lonShown, "E1");
    controls.SetText(CornerRow(Corner::kSE).latShown, "N0");
    controls.SetText(CornerRow(Corner::kSE).lonShown, "E2");
    Type("1500");
    Type("");
    MouseUp(ControlId::kCmdDragLine);
    EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice("Missing value(s)")});
}

TEST_F(GroundAltitudeTest, ReadAsksOnlyOverAValue) {
    reader.altitude = 1234;
    Click(ControlId::kCmdGndAlt);
    EXPECT_TRUE(dialogs.TakeShown().empty());
    EXPECT_EQ(Alt(), "1234");

    reader.altitude = 2000;
    dialogs.QueueAnswers({false});
    Click(ControlId::kCmdGndAlt);
    EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Question("Update existing values?", "Warning")});
    EXPECT_EQ(Alt(), "1234");
    // The count is still 1: after a "no" the reader is not asked at all.
    EXPECT_EQ(reader.reads, 1);

    struct Case {
        float reading;
        const char* shown;
    };
    // The rows build on each other, since a refused reading leaves the former text: 150000 keeps
    // the 2000 of the row before. Negative zero must come out as "0", without a sign.
    const Case cases[] = {
        {2000, "2000"}, {150000, "2000"} /* out of range: refused */, {0, "0"}, {-5.5f, "-5.5"}, {-0.0f, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reading);
        reader.altitude = c.reading;
        dialogs.QueueAnswers({true});
        Click(ControlId::kCmdGndAlt);
        EXPECT_EQ(Alt(), c.shown);
    }

    controls.SetText(ControlId::kTxtGndAlt, "");
    reader.altitude = 7;
    Click(ControlId::kCmdGndAlt);  // an empty box is read without asking
    EXPECT_EQ(Alt(), "7");
    EXPECT_EQ(dialogs.PendingAnswers(), 0u);
    EXPECT_EQ(dialogs.unanswered, 0);
}

// A reading that gets no answer is said, and the box keeps its text (a 0 there would be taken for
// the ground's altitude).
TEST_F(GroundAltitudeTest, AReadingWithoutAnswerIsSaidAndTheBoxKeepsItsText) {
    // The reader holds 1234 but hands back 0 with a failed result, and neither number may reach
    // the box.
    reader.altitude = 1234;
    reader.altitudeResult = connection::ResultCode::kNoServer;
    Click(ControlId::kCmdGndAlt);
    EXPECT_EQ(dialogs.TakeShown(), std::vector<Shown>{Notice(NoReadingNotice(connection::ResultCode::kNoServer))});
    EXPECT_EQ(Alt(), "?");
    EXPECT_EQ(model.Altitude().LastValid(), "?");

    Type("1500");
    reader.altitudeResult = connection::ResultCode::kSendFailedWithError;
    dialogs.QueueAnswers({true});
    Click(ControlId::kCmdGndAlt);
    EXPECT_EQ(dialogs.TakeShown(),
              (std::vector<Shown>{Question("Update existing values?", "Warning"),
                                  Notice(NoReadingNotice(connection::ResultCode::kSendFailedWithError))}));
    EXPECT_EQ(Alt(), "1500");
    EXPECT_EQ(reader.reads, 2);
}

TEST_F(GroundAltitudeTest, ExcludeDisablesTheAltitudeControls) {
    // The value goes in while Flatten is still chosen; once Exclude is, the model ignores the
    // step, the typed text and the read button, so no reading takes place.
    Type("1500");
    Click(ControlId::kOptAction1);
    Up();
    Type("1600");
    Click(ControlId::kCmdGndAlt);
    EXPECT_EQ(Alt(), "1500");
    EXPECT_EQ(reader.reads, 0);
}

}  // namespace
}  // namespace window::test
