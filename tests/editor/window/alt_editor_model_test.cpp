// The ground altitude editor: what it opens with, the change validation, OK and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/scenery/scenery_saver.h"
#include "editor/window/alt_editor_model.h"
#include "platform/dialogs_fake.h"
#include "tests/editor/scenery/panel_fixture.h"

namespace window {
namespace {

using platform::FakeDialogs;
using Outcome = GndAltEditorModel::Outcome;

const std::string kCorners = ",N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94";

class GndAltEditorTest : public testing::Test {
protected:
    FakeDialogs dialogs;
    GndAltEditorModel editor{dialogs};
};

TEST_F(GndAltEditorTest, OpensWithTheAltitudePartValidated) {
    struct Case {
        std::string slot;
        std::string shown;
        float lastValid;
    };
    const std::vector<Case> cases = {
        {"1500" + kCorners, "1500", 1500},
        {"  1500  " + kCorners, "1500", 1500},
        {"007" + kCorners, "7", 7},
        {"12." + kCorners, "12", 12},
        {"1e3" + kCorners, "1000", 1000},
        {"12.5" + kCorners, "12.5", 12.5f},
        {"-2000" + kCorners, "-2000", -2000},
        {"99999" + kCorners, "99999", 99999},
        {"-2001" + kCorners, "0", 0},  // out of range: the last accepted value, none yet
        {"100000" + kCorners, "0", 0},
        {"high" + kCorners, "0", 0},
        {kCorners, "", 0},  // no altitude: opens empty
        {"-" + kCorners, "-", 0},
        {" - " + kCorners, "-", 0},
        {"1500", "1500", 1500},  // no comma: all altitude
        {"", "", 0},
    };
    for (const Case& c : cases) {
        editor.Load(c.slot);
        EXPECT_EQ(editor.Text(), c.shown) << c.slot;
        EXPECT_EQ(editor.LastValidAlt(), c.lastValid) << c.slot;
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// What the user types stays as typed while it is a number in range or the start of one; only
// other texts give way to the last accepted value.
TEST_F(GndAltEditorTest, EveryChangeIsValidated) {
    editor.Load("1500" + kCorners);
    EXPECT_TRUE(editor.TakeSelectAll()) << "the opening selects the text, so that typing replaces it";
    EXPECT_FALSE(editor.TakeSelectAll());
    struct Step {
        const char* typed;
        const char* shown;
        float lastValid;
    };
    const Step steps[] = {
        {"15000", "15000", 15000},
        {"150000", "15000", 15000},  // out of range: the last accepted value comes back
        {"0150", "0150", 150},
        {"150.", "150.", 150},
        {"1.5e2", "1.5e2", 150},
        {"1e3", "1e3", 1000},
        {"1e", "1e", 1000},  // the start of a number: kept, the value stays
        {"1e-", "1e-", 1000},
        {"1E+", "1E+", 1000},
        {"1e-x", "1000", 1000},
        {"-", "-", 0},  // kept as typed, counts as 0
        {"-5", "-5", -5},
        {"-5x", "-5", -5},  // not a number: the last accepted value
        {"", "", 0},
        {"x", "0", 0},
        {".5", "0", 0},  // digits come first
        {"99999.5", "0", 0},
        {"12.25", "12.25", 12.25f},
        {"+12", "12.25", 12.25f},  // no plus sign, as in the main window's box
        {" 12", "12.25", 12.25f},
        {"1e6", "12.25", 12.25f},
    };
    for (const Step& s : steps) {
        editor.OnTextChanged(s.typed);
        EXPECT_EQ(editor.Text(), s.shown) << s.typed;
        EXPECT_EQ(editor.LastValidAlt(), s.lastValid) << s.typed;
    }
}

// Typed one key at a time, "1450.5" keeps its point on the way (it once became 14505).
TEST_F(GndAltEditorTest, ADecimalTypedKeyByKeyStaysAsTyped) {
    editor.Load("1400" + kCorners);
    std::string typed;
    for (char c : std::string("1450.5")) {
        typed += c;
        editor.OnTextChanged(typed);
        ASSERT_EQ(editor.Text(), typed);
    }
    dialogs.QueueAnswers({true});
    ASSERT_EQ(editor.OnOk(), Outcome::kConfirmed);
    EXPECT_EQ(editor.ConfirmedSlotText(), "1450.5" + kCorners);
}

// OK writes the value in plain decimal text, whatever form it was typed in.
TEST_F(GndAltEditorTest, OkWritesThePlainDecimalText) {
    const std::pair<const char*, const char*> cases[] = {
        {"007", "7"},      {"1e3", "1000"},    {"12.", "12"},      {"1450.5", "1450.5"},   {"-0", "0"},
        {"1e-3", "0.001"}, {"-2000", "-2000"}, {"99999", "99999"}, {"0150.250", "150.25"},
    };
    for (const auto& [typed, written] : cases) {
        editor.Load("1500" + kCorners);
        editor.OnTextChanged(typed);
        ASSERT_EQ(editor.Text(), typed);
        dialogs.QueueAnswers({true});
        ASSERT_EQ(editor.OnOk(), Outcome::kConfirmed) << typed;
        EXPECT_EQ(editor.ConfirmedSlotText(), written + kCorners) << typed;
    }
    // The start of a number is no number: OK closes without writing, as with "-" or nothing.
    for (const char* typed : {"1e", "1e-"}) {
        editor.Load("1500" + kCorners);
        editor.OnTextChanged(typed);
        EXPECT_EQ(editor.OnOk(), Outcome::kClosed) << typed;
        EXPECT_FALSE(editor.ConfirmedSlotText());
    }
}

TEST_F(GndAltEditorTest, ConfirmedOkReplacesTheAltitudeAndKeepsTheCorners) {
    editor.Load("1500" + kCorners);
    editor.OnTextChanged("1600");
    dialogs.QueueAnswers({true});
    EXPECT_EQ(editor.OnOk(), Outcome::kConfirmed);
    EXPECT_EQ(editor.ConfirmedSlotText(), "1600" + kCorners);
    EXPECT_EQ(dialogs.shown(), (std::vector<FakeDialogs::Shown>{
                                   {FakeDialogs::Kind::kQuestion, "Modify existing values, continue?", "Warning"}}));
}

TEST_F(GndAltEditorTest, NoKeepsTheEditorOpenWithTheTypedValue) {
    editor.Load("1500" + kCorners);
    editor.OnTextChanged("1600");
    dialogs.QueueAnswers({false});
    EXPECT_EQ(editor.OnOk(), Outcome::kOpen);
    EXPECT_EQ(editor.Text(), "1600");
    EXPECT_FALSE(editor.ConfirmedSlotText());
    dialogs.QueueAnswers({true});
    EXPECT_EQ(editor.OnOk(), Outcome::kConfirmed);  // and a second OK can still confirm
    EXPECT_EQ(editor.ConfirmedSlotText(), "1600" + kCorners);
}

TEST_F(GndAltEditorTest, OkWithoutANumberClosesWithoutAsking) {
    for (const std::string& slot : {"1500" + kCorners, kCorners, "-" + kCorners}) {
        for (const char* typed : {"-", ""}) {
            editor.Load(slot);
            editor.OnTextChanged(typed);
            EXPECT_EQ(editor.OnOk(), Outcome::kClosed) << slot << " / " << typed;
            EXPECT_FALSE(editor.ConfirmedSlotText());
        }
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GndAltEditorTest, NoCornerTextIsLost) {
    struct Case {
        std::string slot;
        const char* typed;  // nullptr: OK on what the editor opened with
        Outcome outcome;
        std::string slotAfter;
    };
    const std::vector<Case> cases = {
        {kCorners, nullptr, Outcome::kClosed, ""},                 // opened empty
        {"-" + kCorners, nullptr, Outcome::kClosed, ""},           // opened with "-"
        {kCorners, "100", Outcome::kConfirmed, "100" + kCorners},  // a number typed into the empty box
        {"-" + kCorners, "-50", Outcome::kConfirmed, "-50" + kCorners},
        {"1500", "1600", Outcome::kConfirmed, "1600"},  // no comma: all altitude
        {" 1500 " + kCorners, "007", Outcome::kConfirmed, "7" + kCorners},
        {"150000" + kCorners, nullptr, Outcome::kConfirmed, "0" + kCorners},  // shown as 0, confirmed
        {"1500,,", "1", Outcome::kConfirmed, "1,,"},
    };
    for (const Case& c : cases) {
        editor.Load(c.slot);
        if (c.typed) editor.OnTextChanged(c.typed);
        dialogs.QueueAnswers({true});
        EXPECT_EQ(editor.OnOk(), c.outcome) << c.slot;
        if (c.outcome == Outcome::kConfirmed) {
            EXPECT_EQ(editor.ConfirmedSlotText(), c.slotAfter) << c.slot;
        } else {
            EXPECT_FALSE(editor.ConfirmedSlotText()) << c.slot;
        }
        dialogs.Clear();
    }
}

TEST_F(GndAltEditorTest, CancelChangesNothingAndAReopenedEditorStartsAfresh) {
    editor.Load("1500" + kCorners);
    editor.OnTextChanged("1600");
    EXPECT_EQ(editor.OnCancel(), Outcome::kClosed);
    EXPECT_FALSE(editor.ConfirmedSlotText());
    EXPECT_TRUE(dialogs.shown().empty());

    dialogs.QueueAnswers({true});
    ASSERT_EQ(editor.OnOk(), Outcome::kConfirmed);
    editor.Load("100000" + kCorners);  // a new opening forgets the old value and confirmation
    EXPECT_EQ(editor.Text(), "0");
    EXPECT_FALSE(editor.ConfirmedSlotText());
}

// The editor on a slot of the scenery panel, as the window wires them: a double-click opens it on
// the SelectedSlot's text; a confirmed OK puts the new text into the slot and calls UpdateData.
class GndAltEditorOnPanelTest : public scenery_test::PanelTest {
protected:
    void SetUp() override {
        Open(scenery_test::Cfg(
            {scenery_test::Area("Field", 1, "Flatten.0=100,a\r\nFlatten.1=200,b\r\nFlatten.2=1500" + kCorners)}));
        SelectRow("Area.001");
        dialogs.Clear();
    }
    // Click and double-click on slot 2; true when the editor opened.
    bool OpenEditorOnSlot2() {
        panel.OnSlotClick(2);
        if (!panel.OnSlotDoubleClick(2)) return false;
        editor.Load(panel.Slot(panel.SelectedSlot()).text);
        return true;
    }
    void Confirmed() {
        panel.SetSlotText(panel.SelectedSlot(), *editor.ConfirmedSlotText());
        panel.UpdateData();
    }

    GndAltEditorModel editor{dialogs};
};

TEST_F(GndAltEditorOnPanelTest, NewAltitudeReachesTheRowAndTheSavedFile) {
    ASSERT_TRUE(OpenEditorOnSlot2());
    EXPECT_EQ(editor.Text(), "1500");
    editor.OnTextChanged("1600");
    dialogs.QueueAnswers({true});
    ASSERT_EQ(editor.OnOk(), Outcome::kConfirmed);
    Confirmed();
    EXPECT_EQ(SelectedRow().Slot(2), "1600" + kCorners);
    EXPECT_EQ(SelectedRow().Slot(0), "100,a");
    EXPECT_EQ(SelectedRow().Modified(), "YES");
    EXPECT_TRUE(panel.CfgModified());

    scenery::SceneryFileSaver saver(files, dialogs);
    dialogs.QueueAnswers({true});
    panel.CmdSave(saver);
    EXPECT_NE(files.File("C:\\FS9\\scenery.cfg")->find("\r\nFlatten.2=1600" + kCorners + "\r\n"), std::string::npos);
    EXPECT_FALSE(panel.CfgModified());
}

TEST_F(GndAltEditorOnPanelTest, CancelAndAnEmptySlotChangeNothing) {
    ASSERT_TRUE(OpenEditorOnSlot2());
    editor.OnTextChanged("1600");
    EXPECT_EQ(editor.OnCancel(), Outcome::kClosed);
    EXPECT_EQ(SelectedRow().Slot(2), "1500" + kCorners);
    EXPECT_FALSE(panel.CfgModified());

    panel.OnSlotClick(5);
    EXPECT_FALSE(panel.OnSlotDoubleClick(5));  // empty: no editor
}

// The editor stands by its formula: left = the main window's outer left + the slot's left inside
// the client area - the editor's width; top = the main window's outer top + the slot's top inside
// the client area (not counted from the window's outer corner, which would move it by the frame).
constexpr TwipPoint PlacementAt(TwipPoint mainWindow, const TwipRect& slotInClient) {
    return Beside(AnchorPlace(mainWindow, slotInClient), kAltEditorDialog.widthTwips, kAltEditorDialog.heightTwips,
                  kAltEditorDialog.side);
}
constexpr TwipPoint GndAltEditorPlacement(TwipPoint mainWindow, TwipPoint slotBox) {
    return PlacementAt(mainWindow, TwipRect{slotBox.x, slotBox.y, 3735, 255});
}
constexpr TwipPoint GndAltEditorPlacement(TwipPoint mainWindow, ControlId slot) {
    return PlacementAt(mainWindow, FindLayout(slot)->rect);
}

TEST(GndAltEditorPlacement, TheMainWindowsOuterCornerPlusTheSlotsPlaceInTheClientArea) {
    static_assert(GndAltEditorPlacement({0, 0}, {1815, 0}) == TwipPoint{0, 0});
    EXPECT_EQ(GndAltEditorPlacement({1500, 900}, {9900, 3300}), (TwipPoint{1500 + 9900 - 1815, 900 + 3300}));
    EXPECT_EQ(GndAltEditorPlacement({0, 0}, {600, 120}), (TwipPoint{600 - 1815, 120}));  // may lie off the screen
    // A slot's place is its place in the client area, not counted from the window's outer corner:
    // the editor stands higher than the slot by the caption, left by the border.
    EXPECT_EQ(GndAltEditorPlacement({1500, 900}, TxtFlatten(0)), (TwipPoint{1500 + 10440 - 1815, 900 + 4320}));
    EXPECT_EQ(GndAltEditorPlacement({1500, 900}, TxtFlatten(9)), (TwipPoint{1500 + 10440 - 1815, 900 + 4320 + 2160}));
}

}  // namespace
}  // namespace window
