// The main window's scenery side over the scenery panel's logic, driven through the window's
// model as the real window drives it: control states, the requests to the window, the code page
// between scenery.cfg's bytes and the controls' text, and the ground altitude editor's form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/scenery/scenery_ports.h"
#include "editor/scenery/scenery_saver.h"
#include "editor/window/alt_editor_form.h"
#include "editor/window/alt_editor_layout.h"
#include "editor/window/main_window_scenery_panel_port.h"
#include "platform/code_page.h"
#include "platform/file_system_fake.h"
#include "platform/registry_fake.h"
#include "tests/editor/window/main_window_model_fixture.h"

namespace window::test {
namespace {

// The first field, up to the comma, is the altitude; four latitude and longitude pairs follow. The
// digits "1500" take four characters, so substr(4) keeps the corners with their leading comma, and
// the tests put another altitude in front of that.
constexpr char kFlatten[] = "1500,N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94";
// The same corners at altitude 1600, as a whole scenery.cfg line. The key "Flatten.0=" is ten
// characters long, so substr(10) is the bare value that a slot holds, "1600,N47 12.34,...".
constexpr char kLine[] = "Flatten.0=1600,N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94";

// Area.001 layer 1; Area.002 "Zürich" (byte 0xFC) layer 3 with one Flatten value and a byte 0xB0
// in its Exclude value; Area.003 layer 2.
const std::string kCfg = "[General]\r\nTitle=FS Scenery\r\n\r\n"
                         "[Area.001]\r\nTitle=Default Terrain\r\nLayer=1\r\nActive=TRUE\r\n\r\n"
                         "[Area.002]\r\nTitle=Z\xFCrich\r\nLayer=3\r\nActive=TRUE\r\nFlatten.0=" +
                         std::string(kFlatten) +
                         "\r\nExclude=N47 1\xB0\r\n\r\n"
                         "[Area.003]\r\nTitle=Innsbruck\r\nLayer=2\r\nActive=FALSE\r\n";

// Builds the whole chain from the window's model down to a fake registry and file system, so a
// test sends the events the real window would send and reads back the controls, the recorded
// window requests and the saved bytes.
class SceneryPortTest : public ::testing::Test {
protected:
    // Registry keys, folder and file must be in place before Start and AfterStart, because the
    // usable versions and the enabled option buttons are settled by then. kVersions[2] is the
    // entry behind kOptFSVers0, so the two run in opposite order.
    SceneryPortTest() {
        registry.Set(scenery::kVersions[2].registryKey, "EXE Path", "C:\\FS 9");
        files.AddFolder("C:\\FS 9");
        files.PutFile("C:\\FS 9\\scenery.cfg", kCfg);
        registry.Set(scenery::kVersions[1].registryKey, "EXE Path", "C:\\FS8");  // no scenery.cfg
        model.Start();
        port.AfterStart();
    }

    // Opens the panel and throws away the width steps this records, so a later TakeWidthSteps
    // returns just what the test itself caused.
    void Open() {
        model.Handle(Event::Click(ControlId::kCmdCFGOn));
        controls.TakeWidthSteps();
    }
    // Looks the row up by its section, so the tests do not depend on the order in which the table
    // keeps its rows.
    size_t RowOf(const std::string& section) const { return port.Panel().Table().Find(section).value(); }
    std::string Text(ControlId id) const { return std::string(controls.Text(id)); }
    // Gives the highlighted slots in ascending order; comparing the whole list also proves that no
    // other slot is lit.
    std::vector<int> Highlighted() const {
        std::vector<int> out;
        for (int slot = 0; slot < scenery::kSlotCount; ++slot)
            if (controls.State(SlotControl(slot)).highlighted) out.push_back(slot);
        return out;
    }

    // The order of these members matters: they are constructed from top to bottom, and saver, port
    // and model take references to the ones above them. The constructor's body runs after the last
    // of them, so it can already use model and port.
    platform::FakeDialogs dialogs;
    platform::FakeTimer timer;
    FakeReader reader;
    platform::FakeRegistry registry;
    platform::FakeFileSystem files;
    // Reads go through this wrapper and writes through the saver, both on the same fake files.
    // That is why a save can be followed by a load that sees the new content.
    scenery::FileSystemBytes bytes{files};
    scenery::SceneryFileSaver saver{files, dialogs};
    // Maps single bytes to the code points of the same value, so byte 0xB0 in the file becomes
    // U+00B0 in a control, which is two bytes in UTF-8.
    platform::Latin1CodePage codePage;
    RecordingWindow window;
    ControlStore controls{kLayout};
    SceneryPanelPort port{controls, registry, bytes, dialogs, saver, codePage, window};
    MainWindowModel model{controls, dialogs, timer, reader, port};
};

// The state before the panel is first opened: a usable version is already known, but no table is
// loaded and no option button is checked.
TEST_F(SceneryPortTest, StartsNarrowWithTheUsableVersionsEnabledAndNoneSelected) {
    EXPECT_EQ(controls.WidthTwips(), 9675);
    EXPECT_TRUE(controls.State(ControlId::kOptFSVers0).enabled);   // FS2004
    EXPECT_FALSE(controls.State(ControlId::kOptFSVers1).enabled);  // FS2002: no scenery.cfg
    EXPECT_FALSE(controls.State(ControlId::kOptFSVers2).enabled);  // FS2000: no key
    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2})
        EXPECT_FALSE(controls.State(v).checked);
    for (int slot = 0; slot < scenery::kSlotCount; ++slot) {
        EXPECT_TRUE(controls.State(SlotControl(slot)).locked);
        EXPECT_EQ(Text(SlotControl(slot)), "");
    }
    EXPECT_TRUE(controls.State(ControlId::kCmdCFGOn).visible);
    EXPECT_FALSE(controls.State(ControlId::kCmdCFGOff).visible);
    // The version is chosen at the start although its button stays unchecked; the button becomes
    // checked when the panel opens.
    EXPECT_EQ(port.Panel().FSVersion(), 9);
    EXPECT_TRUE(dialogs.shown().empty());
}

// Follows one click on the open button through its effects: the animated width, the swapped open
// and close buttons, the loaded table, the focus and the first selected row.
TEST_F(SceneryPortTest, OpeningLoadsTheTableWidensInStepsAndFocusesTheTable) {
    controls.TakeWidthSteps();
    model.Handle(Event::Click(ControlId::kCmdCFGOn));
    const std::vector<int> steps = controls.TakeWidthSteps();
    // At least a start and an end width are needed, as front and back are compared separately
    // below.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front(), 9675);
    EXPECT_EQ(steps.back(), 14655);
    // The last step is left out because it is shorter: from 9675 to 14655 is 4980 twips, so 49
    // steps of 100 reach 14575 and 80 remain.
    for (size_t i = 1; i + 1 < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 100);
    EXPECT_TRUE(controls.State(ControlId::kOptFSVers0).checked);
    EXPECT_FALSE(controls.State(ControlId::kCmdCFGOn).visible || controls.State(ControlId::kCmdCFGOn).enabled);
    EXPECT_TRUE(controls.State(ControlId::kCmdCFGOff).visible && controls.State(ControlId::kCmdCFGOff).enabled);
    EXPECT_TRUE(controls.State(ControlId::kLstScenCFG).enabled);
    ASSERT_FALSE(window.tables.empty());
    // The window is told the number of rows: three areas here, and 0 once the panel is closed.
    EXPECT_EQ(window.tables.back(), 3u);
    EXPECT_EQ(window.focus, std::vector<ControlId>{ControlId::kLstScenCFG});
    // The highest layer's row is selected and its slots shown, the code page's bytes as UTF-8.
    EXPECT_EQ(window.selections.back(), RowOf("Area.002"));
    EXPECT_EQ(Text(TxtFlatten(0)), kFlatten);
    EXPECT_EQ(Text(ControlId::kTxtExclude), "N47 1\u00B0");
}

TEST_F(SceneryPortTest, RowEventsShowTheRowsSlotsAndTheTitleUnderThePointer) {
    Open();
    // The event carries the row index. The port selects that row, marks it as the drop target too
    // and replaces the slot texts; Area.003 has no Flatten value, so slot 0 turns empty.
    model.Handle(Event::Click(ControlId::kLstScenCFG, int(RowOf("Area.003"))));
    EXPECT_EQ(window.selections.back(), RowOf("Area.003"));
    EXPECT_EQ(port.Panel().Table().DropHighlight(), RowOf("Area.003"));
    EXPECT_EQ(Text(TxtFlatten(0)), "");
    // A click beside the rows and the input focus keep the selection and its drop highlight.
    model.Handle(Event::Click(ControlId::kLstScenCFG, -1));
    model.Handle(Event::Focus(ControlId::kLstScenCFG));
    EXPECT_EQ(port.Panel().Table().Selected(), RowOf("Area.003"));

    // Builds a mouse move over the table for a given row, where -1 stands for a position over no
    // row.
    const auto move = [&](int row) {
        model.Handle(Event{EventKind::kMouseMove, ControlId::kLstScenCFG, kNoControl, DragState::kOver, row});
    };
    move(int(RowOf("Area.002")));
    move(-1);  // over no row: the tip stays
    // Exactly one tip after two moves: the move to -1 neither clears the tip nor sends another.
    ASSERT_EQ(window.tips.size(), 1u);
    EXPECT_EQ(window.tips[0], "Z\xFCrich");  // bytes: the window converts them
}

// The slot under the pointer decides what is highlighted, but not where the value lands: Flatten
// values are kept without gaps.
TEST_F(SceneryPortTest, TheLineDraggedOverASlotHighlightsItAndItsDropIsStoredPacked) {
    Open();
    controls.SetText(ControlId::kTxtCFGLine, kLine);
    model.Handle(Event::DragOver(TxtFlatten(5), ControlId::kCmdDelFlat, DragState::kEnter));
    EXPECT_TRUE(Highlighted().empty()) << "only the line button's drag highlights";
    model.Handle(Event::DragOver(TxtFlatten(5), ControlId::kCmdDragLine, DragState::kEnter));
    EXPECT_EQ(Highlighted(), std::vector<int>{5});
    // Slot 0 is filled and slot 1 is the first free one, so a drop on slot 5 ends up in slot 1,
    // without its "Flatten.0=" key. The target was empty, so no question is asked.
    model.Handle(Event::Drop(TxtFlatten(5), ControlId::kCmdDragLine));
    EXPECT_EQ(Text(TxtFlatten(0)), kFlatten);
    EXPECT_EQ(Text(TxtFlatten(1)), std::string(kLine).substr(10));
    EXPECT_EQ(Text(TxtFlatten(5)), "");
    EXPECT_TRUE(Highlighted().empty());
    const scenery::AreaRow& row = port.Panel().Table().Rows()[RowOf("Area.002")];
    EXPECT_EQ(row.Modified(), "YES");
    EXPECT_EQ(row.Slot(1), std::string(kLine).substr(10));
    // The control holds this text as UTF-8. It has to pass back through the code page when the row
    // is stored, or the single byte 0xB0 would become two bytes in the file.
    EXPECT_EQ(row.Slot(scenery::kExcludeSlot), "N47 1\xB0") << "the Exclude slot's bytes go back unchanged";
    // One drop asks the window to redraw one row, once.
    EXPECT_EQ(window.rows, std::vector<size_t>{RowOf("Area.002")});
    EXPECT_TRUE(port.Panel().CfgModified());
    // A Flatten line on the Exclude slot stores nothing.
    model.Handle(Event::Drop(ControlId::kTxtExclude, ControlId::kCmdDragLine));
    EXPECT_EQ(Text(ControlId::kTxtExclude), "N47 1\u00B0");
    EXPECT_TRUE(dialogs.shown().empty());
}

// A double click arrives after a click on the same control, as from a real window, so each pair is
// sent in that order.
TEST_F(SceneryPortTest, DoubleClickOnAFilledFlattenSlotOpensTheEditorWhoseConfirmationUpdatesTheRow) {
    Open();
    model.Handle(Event::Click(TxtFlatten(1)));
    model.Handle(Event::DoubleClick(TxtFlatten(1)));  // empty
    model.Handle(Event::Click(ControlId::kTxtExclude));
    model.Handle(Event::DoubleClick(ControlId::kTxtExclude));  // not a Flatten slot
    EXPECT_TRUE(window.editors.empty());
    model.Handle(Event::Click(TxtFlatten(0)));
    model.Handle(Event::DoubleClick(TxtFlatten(0)));
    // The editor receives the slot's full text, not just the altitude, because it has to return a
    // complete value.
    EXPECT_EQ(window.editors, std::vector<std::string>{kFlatten});

    // Stands in for the editor's confirmation. The call names no slot, so the new text goes to the
    // slot clicked before, and that selection is dropped afterwards.
    port.ConfirmAltitude(std::string("1600") + std::string(kFlatten).substr(4));
    EXPECT_EQ(Text(TxtFlatten(0)), std::string("1600") + std::string(kFlatten).substr(4));
    EXPECT_EQ(port.Panel().Table().Rows()[RowOf("Area.002")].Modified(), "YES");
    EXPECT_EQ(port.Panel().SelectedSlot(), scenery::kNoSlot);
}

// Runs one edit from drop to file and back, then a second edit through both answers to the closing
// question. Answers are queued before the event that asks, since the fake dialog replies at once.
TEST_F(SceneryPortTest, SaveWritesTheFileAndLoadsItAgainAndClosingAsksFirst) {
    Open();
    controls.SetText(ControlId::kTxtCFGLine, kLine);
    dialogs.QueueAnswers({true});  // "Modify existing values, continue?"
    // Slot 0 already holds a value, so this drop would overwrite it and asks first, unlike a drop
    // on an empty slot.
    model.Handle(Event::Drop(TxtFlatten(0), ControlId::kCmdDragLine));
    ASSERT_TRUE(port.Panel().CfgModified());

    dialogs.QueueAnswers({true});  // "Are you sure?"
    model.Handle(Event::Click(ControlId::kCmdSave));
    EXPECT_FALSE(port.Panel().CfgModified());
    const std::optional<std::string> saved = files.File("C:\\FS 9\\SCENERY.CFG");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("Flatten.0=" + std::string(kLine).substr(10) + "\r\n"), std::string::npos);
    // The content from before the save is kept byte for byte under this second name, including the
    // 0xFC and 0xB0 bytes.
    EXPECT_EQ(files.File("C:\\FS 9\\SCENERY_Vornalk.CFG"), kCfg);
    EXPECT_EQ(Text(TxtFlatten(0)), std::string(kLine).substr(10)) << "the table shows the file as saved";

    // Closing with an unsaved edit: No keeps the panel open and wide, Yes closes and narrows it.
    model.Handle(Event::Click(TxtFlatten(0)));
    dialogs.QueueAnswers({true});
    model.Handle(Event::Click(ControlId::kCmdDelFlat));
    // Drains the recorded steps, so the empty list after the No proves that the width was not
    // touched.
    controls.TakeWidthSteps();
    dialogs.QueueAnswers({false});
    model.Handle(Event::Click(ControlId::kCmdCFGOff));
    EXPECT_TRUE(controls.TakeWidthSteps().empty());
    EXPECT_TRUE(controls.State(ControlId::kCmdCFGOff).visible);
    dialogs.QueueAnswers({true});
    model.Handle(Event::Click(ControlId::kCmdCFGOff));
    const std::vector<int> steps = controls.TakeWidthSteps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 9675);
    EXPECT_TRUE(controls.State(ControlId::kCmdCFGOn).visible);
    EXPECT_EQ(window.tables.back(), 0u);
    EXPECT_EQ(dialogs.unanswered, 0);
}

// ---- The ground altitude editor's form ----

class EditorFormTest : public ::testing::Test {
protected:
    // Builds a new form and destroys the previous one, while controls, dialogs and confirmed carry
    // on. A test may therefore open twice and check the results of both openings together.
    void Open(std::string_view slotText) {
        form.emplace(controls, dialogs, slotText, [this](const std::string& text) { confirmed.push_back(text); });
    }
    // Passes the complete new text of the box, as a change event does, not a single keystroke.
    void Type(std::string_view text) { form->Handle(Event::TextChanged(AltEditorId::kEditTxtGndAlt, text)); }
    void Click(AltEditorId id) { form->Handle(Event::Click(id)); }
    std::string Box() const { return std::string(controls.Text(AltEditorId::kEditTxtGndAlt)); }

    platform::FakeDialogs dialogs;
    ControlStore controls{kAltEditorLayout};
    // Optional because the form needs the slot text, which each test supplies through Open. It is
    // declared after controls and dialogs, so it is destroyed before the objects it refers to.
    std::optional<GndAltEditorForm> form;
    std::vector<std::string> confirmed;
};

TEST_F(EditorFormTest, ShowsTheAltitudeValidatesTypingAndConfirmsOnYes) {
    Open(kFlatten);
    EXPECT_EQ(Box(), "1500");
    // Before "::" the name form is looked up as a namespace or type, so the fixture's member of
    // the same name does not get in the way.
    EXPECT_EQ(controls.TakeSelectAll(), form::ControlId(AltEditorId::kEditTxtGndAlt)) << "the opening selects the text";
    // A text with a letter is refused and the box goes back to the last accepted one, "1500".
    Type("1600x");
    EXPECT_EQ(Box(), "1500");
    Type("007");
    EXPECT_EQ(Box(), "007");  // as typed
    Type("1600");
    // After a No the typed altitude stays in the box, so the same text can be confirmed by the
    // second click.
    dialogs.QueueAnswers({false});
    Click(AltEditorId::kEditCmdOK);
    EXPECT_FALSE(controls.TakeCloseRequest()) << "No keeps the editor open";
    EXPECT_TRUE(confirmed.empty());
    EXPECT_EQ(Box(), "1600");
    dialogs.QueueAnswers({true});
    Click(AltEditorId::kEditCmdOK);
    EXPECT_TRUE(controls.TakeCloseRequest());
    // The callback ran once, for the Yes, with the new altitude joined to the unchanged corners:
    // "1600" plus ",N47 12.34,...".
    EXPECT_EQ(confirmed, std::vector<std::string>{"1600" + std::string(kFlatten).substr(4)});
    EXPECT_EQ(dialogs.shown().back(), (platform::FakeDialogs::Shown{platform::FakeDialogs::Kind::kQuestion,
                                                                    "Modify existing values, continue?", "Warning"}));
}

TEST_F(EditorFormTest, CancelAndAnEmptyBoxCloseWithoutAChange) {
    Open(kFlatten);
    Type("1600");
    Click(AltEditorId::kEditCmdCancel);
    EXPECT_TRUE(controls.TakeCloseRequest());
    Open(kFlatten);
    Type("");
    // An empty box gives no altitude to store, so OK behaves like Cancel here: it closes without
    // asking and without calling back.
    Click(AltEditorId::kEditCmdOK);
    EXPECT_TRUE(controls.TakeCloseRequest());
    EXPECT_TRUE(confirmed.empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace window::test
