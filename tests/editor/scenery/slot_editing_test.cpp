// The slots of the selected area: row clicks, slot clicks and highlight, drags and drops, delete,
// and opening and closing the panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/scenery/panel_fixture.h"

namespace scenery_test {
namespace {

using Slots = std::vector<std::string>;

// Checks how the text of a dropped line travels: its key is cut off, the value goes into a slot,
// the slots are packed, and the result is copied to the selected row, which marks row and panel as
// modified. Two states must be kept apart: the highlight, which shows where a click or drag is,
// and the selected slot, which delete and the altitude editor act on. Without a selected row there
// is nowhere to store a value, so edits have to stop early. The later tests open, close and save
// the panel, and check that the view is told after a change and not before.
const std::string kFlattenLine = "Flatten.0=1234,N47 12.34,E008 01.00,N47 11.00,E008 02.00";
const std::string kExcludeLine = "Exclude=N47 12.34,E008 01.00,N47 11.00,E008 02.00,all";
// Slots and rows hold the value without its key: "Flatten.0=" is 10 characters long and "Exclude="
// is 8.
const std::string kFlattenValue = kFlattenLine.substr(10);
const std::string kExcludeValue = kExcludeLine.substr(8);

// Opens a file with two rows: Area.001 with slots 0 and 1 filled, and Area.002 with slots 0 to 2
// and the Exclude slot filled. Area.001 is selected at the start, so slots from 2 on are free
// unless a test picks the other row.
class SlotTest : public PanelTest {
protected:
    void SetUp() override {
        Open(Cfg({Area("Two filled", 1, "Flatten.0=a\r\nFlatten.1=b"),
                  Area("Three filled", 2, "Flatten.0=a\r\nFlatten.1=b\r\nFlatten.2=c\r\nExclude=x")}));
        SelectRow("Area.001");
        // Forgets what the view recorded while opening and selecting, so that tests can compare
        // its records exactly.
        view = {};
    }
};

TEST_F(SlotTest, RowClickShowsItsSlots) {
    SelectRow("Area.002");
    // Eleven texts: ten Flatten slots, then the Exclude slot last.
    EXPECT_EQ(SlotTexts(), (Slots{"a", "b", "c", "", "", "", "", "", "", "", "x"}));
    EXPECT_EQ(panel.Table().DropHighlight(), panel.Table().Find("Area.002"));
    EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
    EXPECT_TRUE(HighlightedSlots().empty());
}

// A row click forgets the slot selected before it, also on the same row: a delete or the
// ground altitude editor must not act on a slot of the row the user left, or on one no longer lit.
TEST_F(SlotTest, RowClickResetsTheSelectedSlot) {
    for (const char* row : {"Area.002", "Area.001"}) {
        SCOPED_TRACE(row);
        // Slot 1 holds "b" in both rows, so this click selects it in either pass and the row click
        // has something to reset.
        panel.OnSlotClick(1);
        ASSERT_EQ(panel.SelectedSlot(), 1);
        ASSERT_EQ(HighlightedSlots(), std::vector<int>{1});
        SelectRow(row);
        EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
        EXPECT_TRUE(HighlightedSlots().empty());
        dialogs.Clear();
        panel.OnDeleteClick();
        // With no slot selected, delete ends in a notice before any question, and the row stays
        // unmodified.
        EXPECT_EQ(dialogs.shown(), (std::vector<Shown>{{Kind::kNotice, "Nothing selected", "Deleting"}}));
        EXPECT_EQ(SelectedRow().Modified(), "NO");
    }
}

TEST_F(SlotTest, DropLandsInTheFirstFreeFlattenSlotAndMarksTheRow) {
    panel.OnSlotDragOver(5, true);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{5});
    // Slots 0 and 1 are taken, so a value dropped on 5 ends up in 2: Flatten slots are kept
    // without gaps, and the slot under the pointer does not fix the final position.
    panel.OnSlotDrop(5, kFlattenLine);
    EXPECT_EQ(SlotTexts(), (Slots{"a", "b", kFlattenValue, "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(SelectedRow().Slot(2), kFlattenValue);
    EXPECT_EQ(SelectedRow().Slot(5), "");
    EXPECT_EQ(SelectedRow().Modified(), "YES");
    EXPECT_TRUE(panel.CfgModified());
    EXPECT_TRUE(HighlightedSlots().empty());
    // One change, told once to the view, for row index 0, which is Area.001.
    EXPECT_EQ(view.rows, std::vector<size_t>{0});
    EXPECT_TRUE(dialogs.shown().empty());  // an empty slot: no question
}

TEST_F(SlotTest, DropOnAFilledSlotAsksFirst) {
    // Answers are used in the order they are queued: No for the first drop, Yes for the second.
    dialogs.QueueAnswers({false, true});
    panel.OnSlotDragOver(1, true);
    panel.OnSlotDrop(1, kFlattenLine);  // No: nothing changes, the highlight stays
    EXPECT_EQ(SlotTexts()[1], "b");
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_EQ(SelectedRow().Modified(), "NO");
    panel.OnSlotDrop(1, kFlattenLine);  // Yes
    // The new value takes the place of "b" instead of going to free slot 2; this loss is what the
    // question is for.
    EXPECT_EQ(SlotTexts()[1], kFlattenValue);
    EXPECT_EQ(dialogs.shown(), (std::vector<Shown>{{Kind::kQuestion, "Modify existing values, continue?", "Warning"},
                                                   {Kind::kQuestion, "Modify existing values, continue?", "Warning"}}));
}

TEST_F(SlotTest, ExcludeLineReplacesTheExcludeValueAndPacksTheFlattenSlots) {
    SelectRow("Area.002");
    // Emptying slot 0 leaves "", b, c. Storing the Exclude value also packs the Flatten slots,
    // giving b, c, "".
    panel.SetSlotText(0, "");  // as if the first value had been cleared
    // The Exclude slot already holds "x", so this drop has to be confirmed as well.
    dialogs.QueueAnswers({true});
    panel.OnSlotDrop(scenery::kExcludeSlot, kExcludeLine);
    EXPECT_EQ(SlotTexts(), (Slots{"b", "c", "", "", "", "", "", "", "", "", kExcludeValue}));
    EXPECT_EQ(SelectedRow().Slot(scenery::kExcludeSlot), kExcludeValue);
}

// The line's key must fit the slot: "Flatten." for the Flatten slots and "Exclude=" for the last
// one, with case counting, so "flatten.0=1" is refused. A refused line brings no dialog, but the
// drag highlight is still taken away, as the drag is over.
TEST_F(SlotTest, LinesOfTheWrongKindStoreNothing) {
    const std::pair<int, std::string> drops[] = {
        {scenery::kExcludeSlot, kFlattenLine}, {3, kExcludeLine}, {3, "NO DATA"}, {3, "flatten.0=1"}, {3, ""}};
    for (const auto& [slot, line] : drops) {
        panel.OnSlotDragOver(slot, true);
        panel.OnSlotDrop(slot, line);
        EXPECT_EQ(SlotTexts(), (Slots{"a", "b", "", "", "", "", "", "", "", "", ""})) << line;
        EXPECT_TRUE(HighlightedSlots().empty()) << line;
    }
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SlotTest, OnlyADragFromTheLineButtonHighlights) {
    panel.OnSlotClick(0);
    // The second argument tells whether the drag comes from the line button. With false, the
    // highlight stays where the last click put it.
    panel.OnSlotDragOver(4, false);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{0});
    panel.OnSlotDragOver(4, true);
    // Moving on from 4 to 6 must put out 4, so that one slot at most is lit.
    panel.OnSlotDragOver(6, true);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{6});
}

TEST_F(SlotTest, DeleteClearsTheSelectedSlotAndPacks) {
    SelectRow("Area.002");
    panel.OnSlotClick(1);
    EXPECT_EQ(panel.SelectedSlot(), 1);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
    dialogs.QueueAnswers({false, true});
    panel.OnDeleteClick();  // No
    EXPECT_EQ(SlotTexts()[1], "b");
    EXPECT_FALSE(panel.CfgModified());
    // No new click is needed: answering No has left slot 1 selected.
    panel.OnDeleteClick();  // Yes
    // Clearing slot 1 turns a, b, c into a, "", c, and packing moves c down to slot 1. The Exclude
    // value is not part of the packing.
    EXPECT_EQ(SlotTexts(), (Slots{"a", "c", "", "", "", "", "", "", "", "", "x"}));
    EXPECT_EQ(SelectedRow().Slot(1), "c");
    EXPECT_EQ(SelectedRow().Slot(2), "");
    EXPECT_EQ(SelectedRow().Modified(), "YES");
    // The selection has to go, because slot 1 now holds "c"; a second delete would otherwise clear
    // a value the user never picked.
    EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
    EXPECT_EQ(dialogs.shown(), (std::vector<Shown>{{Kind::kQuestion, "Clear line?", "Warning"},
                                                   {Kind::kQuestion, "Clear line?", "Warning"}}));
    panel.OnSlotClick(scenery::kExcludeSlot);
    EXPECT_EQ(panel.SelectedSlot(), scenery::kExcludeSlot);
    dialogs.QueueAnswers({true});
    panel.OnDeleteClick();
    EXPECT_EQ(SelectedRow().Slot(scenery::kExcludeSlot), "");
}

// Highlight and selection part ways here: the clicked slot lights up, but as it holds nothing,
// delete has nothing to act on.
TEST_F(SlotTest, ClickOnAnEmptySlotHighlightsButSelectsNothing) {
    for (int slot : {5, scenery::kExcludeSlot}) {
        panel.OnSlotClick(slot);
        EXPECT_EQ(HighlightedSlots(), std::vector<int>{slot});
        EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
        panel.OnDeleteClick();
        EXPECT_EQ(dialogs.TakeShown(), (std::vector<Shown>{{Kind::kNotice, "Nothing selected", "Deleting"}}));
    }
    panel.OnSlotClick(0);
    panel.OnSlotClick(7);  // a click on an empty slot takes the selection away again
    EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
}

// The return value tells the caller whether to open the editor. The slot must be a filled Flatten
// slot: slot 2 of Area.001 is empty, and the Exclude slot of Area.002 is refused although it holds
// "x".
TEST_F(SlotTest, DoubleClickOpensTheAltitudeEditorOnFilledFlattenSlotsOnly) {
    EXPECT_TRUE(panel.OnSlotDoubleClick(0));
    EXPECT_FALSE(panel.OnSlotDoubleClick(2));
    SelectRow("Area.002");
    EXPECT_FALSE(panel.OnSlotDoubleClick(scenery::kExcludeSlot));
    // A double-click that came without its click still leaves the slot selected for the editor.
    panel.OnSlotClick(5);
    EXPECT_TRUE(panel.OnSlotDoubleClick(1));
    EXPECT_EQ(panel.SelectedSlot(), 1);
    EXPECT_EQ(HighlightedSlots(), std::vector<int>{1});
    // The editor's change goes in through the slot and UpdateData.
    panel.OnSlotClick(1);
    panel.SetSlotText(1, "99");
    panel.UpdateData();
    EXPECT_EQ(SelectedRow().Slot(1), "99");
    EXPECT_TRUE(panel.CfgModified());
}

TEST_F(SlotTest, ToolTipIsTheTitleOfTheRowUnderThePointer) {
    panel.OnTableMouseMove(panel.Table().Find("Area.002"));
    EXPECT_EQ(panel.Table().ToolTip(), "Three filled");
    // No row under the pointer leaves the last title in place instead of clearing it.
    panel.OnTableMouseMove(std::nullopt);
    EXPECT_EQ(panel.Table().ToolTip(), "Three filled");
}

TEST_F(SlotTest, TableClickGivesTheSelectedRowTheDropHighlight) {
    // Row indexes start at 0, so 1 is Area.002.
    panel.OnRowSelected(1);
    EXPECT_EQ(panel.Table().DropHighlight(), std::optional<size_t>(1));
    EXPECT_EQ(panel.Table().Selected(), std::optional<size_t>(1));
}

TEST_F(PanelTest, WithoutAreasDropAndDeleteChangeNothingAndSaySo) {
    // The file is valid but lists no areas, so it loads and leaves the panel without a selected
    // row.
    Open(Cfg({}));
    panel.OnSlotDrop(0, kFlattenLine);
    EXPECT_EQ(dialogs.TakeShown(),
              (std::vector<Shown>{{Kind::kNotice, "No area selected", "Adding SCENERY.CFG Line"}}));
    panel.OnSlotDrop(0, "NO DATA");  // nothing to store: nothing to say
    EXPECT_TRUE(dialogs.TakeShown().empty());
    // Puts text into a slot that no row stands behind. Delete must stop at the missing row, before
    // asking whether to clear the line.
    panel.SetSlotText(3, "left from before");
    panel.OnSlotClick(3);
    panel.OnDeleteClick();
    EXPECT_EQ(dialogs.TakeShown(), (std::vector<Shown>{{Kind::kNotice, "No area selected", "Deleting"}}));
    // Must not mark anything as modified without a row, or the closing below would ask about edits
    // that do not exist.
    panel.UpdateData();
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_EQ(SlotTexts()[3], "left from before");
    EXPECT_TRUE(panel.CmdCFGOff());
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PanelTest, OpeningLoadsTheCurrentVersionAndWidensInSteps) {
    Install(8, "C:\\FS8", Cfg({Area("Eight", 1)}));
    Install(9, "C:\\FS9", Cfg({Area("Nine", 1)}));
    panel.InitializeRight();
    EXPECT_EQ(view.widths, std::vector<int>{9675});
    panel.LocateSimulatorFolders();
    // Drops the width set by InitializeRight, so the list below holds the opening steps alone.
    view = {};
    panel.CmdCFGOn();
    EXPECT_TRUE(panel.VersionButton(0).selected);
    EXPECT_EQ(SelectedRow().Title(), "Nine");
    EXPECT_TRUE(panel.PanelOpen());
    std::vector<int> widths;
    // The steps run 9675, 9775 and so on to 14575, as another 100 would pass 14655. The final
    // width is added as a last, shorter step of 80, which makes 51 widths.
    for (int w = 9675; w <= 14655; w += 100) widths.push_back(w);
    widths.push_back(14655);
    EXPECT_EQ(view.widths, widths);
    EXPECT_EQ(panel.WidthTwips(), 14655);
    EXPECT_EQ(view.tableFocus, 1);
    panel.OnTableClickOrFocus();
    EXPECT_EQ(panel.Table().DropHighlight(), panel.Table().Selected());
}

TEST_F(PanelTest, OpeningWithoutAnySimulatorLoadsNothingAndSaysWhatWasLookedFor) {
    Install(9, "C:\\FS9", std::nullopt);  // a folder without scenery.cfg is no installation either
    panel.InitializeRight();
    panel.LocateSimulatorFolders();
    panel.CmdCFGOn();
    EXPECT_TRUE(panel.PanelOpen());
    EXPECT_FALSE(panel.Table().HasColumns());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0], (Shown{Kind::kNotice, std::string(scenery::kNoInstallation), "Vornalk"}));
    // The comparison above holds whatever the constant says; this loop pins down the words the
    // user needs from it.
    for (const char* words : {"FS2004, FS2002 or FS2000", "\"EXE Path\"", "Capturing corners"})
        EXPECT_NE(dialogs.shown()[0].text.find(words), std::string::npos) << words;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(panel.VersionButton(i).selected);
    for (int i = 0; i < scenery::kSlotCount; ++i) EXPECT_FALSE(panel.Slot(i).enabled) << "no row: no slot";
    // Each opening says it again.
    ASSERT_TRUE(panel.CmdCFGOff());
    panel.CmdCFGOn();
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// The panel closed and opened again onto a file that is no scenery.cfg: no row is selected, so
// the slots do not keep the last row's values, and nothing can be edited into nowhere.
TEST_F(PanelTest, ReopenedOntoABadFileTheSlotsAreEmptyAndDisabled) {
    Open(Cfg({Area("A", 1, "Flatten.0=100,N1 0.00,E1 0.00,N1 0.00,E1 0.00,N1 0.00,E1 0.00,N1 0.00,E1 0.00")}));
    ASSERT_EQ(SlotTexts()[0], "100,N1 0.00,E1 0.00,N1 0.00,E1 0.00,N1 0.00,E1 0.00,N1 0.00,E1 0.00");
    // Leaves a slot selected before closing, so that the failed load has a selection to reset.
    panel.OnSlotClick(0);
    ASSERT_TRUE(panel.CmdCFGOff());
    // Lacks [General], which is what makes the loader refuse it.
    files.PutFile("C:\\FS9\\scenery.cfg", "[Area.001]\r\nTitle=A\r\n");
    panel.CmdCFGOn();
    EXPECT_EQ(dialogs.TakeShown(), (std::vector<Shown>{{Kind::kNotice, "This is not a Scenery.cfg file", "Bad file"}}));
    EXPECT_FALSE(panel.Table().Selected());
    EXPECT_EQ(SlotTexts(), std::vector<std::string>(scenery::kSlotCount));
    for (int i = 0; i < scenery::kSlotCount; ++i) EXPECT_FALSE(panel.Slot(i).enabled) << i;
    EXPECT_EQ(panel.SelectedSlot(), scenery::kNoSlot);
    EXPECT_FALSE(panel.OnSlotDoubleClick(0)) << "no altitude editor on an empty, disabled slot";
    // Neither call may write into the empty slots, as no row would ever receive the text.
    panel.OnSlotDrop(0, kFlattenLine);
    panel.OnDeleteClick();
    EXPECT_EQ(SlotTexts(), std::vector<std::string>(scenery::kSlotCount));
    EXPECT_FALSE(panel.CfgModified());
    // A good file again: the slots come back with the selected row.
    files.PutFile("C:\\FS9\\scenery.cfg", Cfg({Area("A", 1, "Flatten.0=x")}));
    // Closes without a question, since nothing was modified; the reopening then reads the repaired
    // file.
    ASSERT_TRUE(panel.CmdCFGOff());
    panel.CmdCFGOn();
    EXPECT_EQ(SlotTexts()[0], "x");
    EXPECT_TRUE(panel.Slot(0).enabled);
}

TEST_F(PanelTest, ClosingWithUnsavedEditsAsks) {
    Open(Cfg({Area("A", 1)}));
    panel.OnSlotDrop(0, kFlattenLine);
    // CmdCFGOff returns false when the user keeps the edits, and the caller must then leave the
    // panel open.
    dialogs.QueueAnswers({false, true});
    EXPECT_FALSE(panel.CmdCFGOff());  // No: the window stays wide, the table filled
    EXPECT_TRUE(panel.PanelOpen());
    EXPECT_EQ(panel.WidthTwips(), 14655);
    // The question comes before the window moves: not one narrowing step has been taken.
    EXPECT_TRUE(view.widths.empty());
    EXPECT_TRUE(panel.CfgModified());
    EXPECT_EQ(panel.Table().Rows().size(), 1u);
    EXPECT_TRUE(panel.CmdCFGOff());  // Yes
    EXPECT_EQ(
        dialogs.shown(),
        (std::vector<Shown>{
            {Kind::kQuestion, "Scenery.cfg has been modified. Discard changes?", "Warning", platform::Preset::kNo},
            {Kind::kQuestion, "Scenery.cfg has been modified. Discard changes?", "Warning", platform::Preset::kNo}}));
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_FALSE(panel.PanelOpen());
    EXPECT_FALSE(panel.Table().HasColumns());
    EXPECT_TRUE(panel.Table().Rows().empty());
    EXPECT_EQ(view.widths.front(), 14655);
    // Closing counts down from 14655, so its widths, 14555 and on, are not the opening widths in
    // reverse, which would go on with 14575.
    EXPECT_EQ(view.widths[1], 14555);
    EXPECT_EQ(view.widths.back(), 9675);
    EXPECT_EQ(view.widths.size(), 51u);        // 14655 down to 9755 in 100s, then 9675
    EXPECT_EQ(SlotTexts()[0], kFlattenValue);  // the slots keep their texts
}

// A view that reads the slots whenever it is told they changed, as the window does.
struct SlotReadingView : RecordingView {
    void Changed(PanelPart part) override {
        // Also returns while panel is null, since the controller may call Changed before the test
        // has set the pointer.
        if (part != PanelPart::kSlots || !panel) return;
        shown.clear();
        for (int i = 0; i < scenery::kSlotCount; ++i)
            shown.push_back(panel->Slot(i).text + (panel->Slot(i).highlighted ? " *" : ""));
    }
    // Set after construction, because the controller takes the view in its constructor and so must
    // be made second.
    const scenery::PanelController* panel = nullptr;
    std::vector<std::string> shown;
};

TEST_F(PanelTest, ViewIsToldAfterTheSlotsChanged) {
    Install(9, "C:\\FS9", Cfg({Area("A", 1, "Flatten.0=a\r\nFlatten.1=b")}));
    SlotReadingView reading;
    scenery::PanelController watched(registry, bytes, dialogs, reading);
    reading.panel = &watched;
    // Builds the same list as the view does, but after the controller call has returned; " *"
    // marks a highlighted slot in both.
    auto current = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < scenery::kSlotCount; ++i)
            out.push_back(watched.Slot(i).text + (watched.Slot(i).highlighted ? " *" : ""));
        return out;
    };
    watched.InitializeRight();
    watched.LocateSimulatorFolders();
    watched.CmdCFGOn();
    EXPECT_EQ(reading.shown, current());
    watched.OnSlotClick(1);
    EXPECT_EQ(reading.shown, current());
    watched.OnSlotDragOver(4, true);
    EXPECT_EQ(reading.shown, current());
    dialogs.QueueAnswers({true});
    watched.OnSlotClick(0);
    watched.OnDeleteClick();
    EXPECT_EQ(reading.shown, current());
    // Deleting slot 0 has moved "b" down into it, so the value dropped on 6 goes to slot 1.
    watched.OnSlotDrop(6, kFlattenLine);
    EXPECT_EQ(reading.shown, current());
    EXPECT_EQ(current()[1], kFlattenValue);
}

TEST_F(PanelTest, SaveWritesTheChangedRowsAndLoadsTheFileAgain) {
    Open(Cfg({Area("A", 1, "Flatten.0=old"), Area("B", 2)}));
    SelectRow("Area.001");
    // The dropped line says Flatten.0, but the value lands behind "old" in slot 1 and is saved as
    // Flatten.1: the number written comes from the slot, not from the line.
    panel.OnSlotDrop(3, kFlattenLine);
    scenery::SceneryFileSaver saver(files, dialogs);
    dialogs.Clear();
    // The save asks for confirmation first.
    dialogs.QueueAnswers({true});
    panel.CmdSave(saver);
    const std::string saved = files.File("C:\\FS9\\scenery.cfg").value();
    EXPECT_NE(saved.find("Flatten.0=old\r\nFlatten.1=" + kFlattenValue + "\r\n"), std::string::npos) << saved;
    // Next to the saved file, a save also leaves this second file in the folder.
    EXPECT_TRUE(files.File("C:\\FS9\\SCENERY_Vornalk.CFG").has_value());
    EXPECT_FALSE(panel.CfgModified());
    // The row is clean because the table was loaded from the saved file, so slot 1 here shows that
    // the value survived writing and reading.
    EXPECT_EQ(panel.Table().Rows()[0].Modified(), "NO");
    EXPECT_EQ(panel.Table().Rows()[0].Slot(1), kFlattenValue);
    // Nothing changed since: the saver says so and touches nothing.
    dialogs.Clear();
    panel.CmdSave(saver);
    EXPECT_EQ(dialogs.shown(), (std::vector<Shown>{{Kind::kNotice, "Nothing has changed", "Saving SCENERY.CFG"}}));
}

}  // namespace
}  // namespace scenery_test
