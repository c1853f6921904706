// The save as a user meets it, through the scenery panel: edits saved with a backup and loaded
// again; a failing save says why, and the table keeps the edits until a save succeeds.
#include <gtest/gtest.h>

#include <string>

#include "editor/scenery/profile_file.h"
#include "editor/scenery/scenery_saver.h"
#include "tests/editor/scenery/panel_fixture.h"

namespace scenery_test {
namespace {

const std::string kLine = "Flatten.0=1234,N47 12.34,E008 01.00,N47 11.00,E008 02.00";

class SaveThroughPanelTest : public PanelTest {
protected:
    void SetUp() override {
        Open(kBefore);
        SelectRow("Area.002");
        dialogs.Clear();
    }
    // A user's edit: the line dropped on a free slot of Area.002.
    void Edit() { panel.OnSlotDrop(3, kLine); }
    void Save() {
        dialogs.QueueAnswers({true});  // "Are you sure?"
        panel.CmdSave(saver);
    }

    const std::string kBefore = Cfg({Area("Field", 1, "Exclude="), Area("Lake", 2, "Flatten.0=900,a")});
    const std::string kScenery = "C:\\FS9\\scenery.cfg";
    scenery::SceneryFileSaver saver{files, dialogs};
};

TEST_F(SaveThroughPanelTest, EditsAreSavedWithABackupAndShownAgain) {
    Edit();
    ASSERT_TRUE(panel.CfgModified());
    Save();
    const std::string expected = "[General]\r\nTitle=FS Scenery\r\n"
                                 "\r\n[Area.001]\r\nTitle=Field\r\nLayer=1\r\nActive=TRUE\r\n"
                                 "\r\n[Area.002]\r\nTitle=Lake\r\nLayer=2\r\nActive=TRUE\r\nFlatten.0=900,a\r\n"
                                 "Flatten.1=" +
                                 kLine.substr(10) + "\r\n";
    EXPECT_EQ(files.File(kScenery), expected);
    EXPECT_EQ(files.File("C:\\FS9\\SCENERY_Vornalk.CFG"), kBefore);
    // Loaded again: every row unchanged, nothing modified, the table shows the file.
    EXPECT_FALSE(panel.CfgModified());
    const scenery::AreaRow& lake = panel.Table().Rows()[panel.Table().Find("Area.002").value()];
    EXPECT_EQ(lake.Modified(), "NO");
    EXPECT_EQ(lake.Slot(1), kLine.substr(10));
    EXPECT_EQ(dialogs.shown().back().text, "Old SCENERY.CFG will be renamed in C:\\FS9\\SCENERY_Vornalk.CFG");
}

TEST_F(SaveThroughPanelTest, AFailedSaveKeepsTheEditsUntilTheCauseIsGone) {
    Edit();
    files.SetReadOnly(kScenery, true);
    Save();
    EXPECT_EQ(files.File(kScenery), kBefore);
    EXPECT_TRUE(panel.CfgModified());
    const auto lake = [&] { return panel.Table().Rows()[panel.Table().Find("Area.002").value()]; };
    EXPECT_EQ(lake().Modified(), "YES");
    EXPECT_EQ(lake().Slot(1), kLine.substr(10));
    EXPECT_EQ(dialogs.shown().back().title, "Saving SCENERY.CFG");
    EXPECT_NE(dialogs.shown().back().text.find("read-only"), std::string::npos);
    EXPECT_TRUE(files.FilesIn("C:\\FS9") == std::vector<std::string>{"scenery.cfg"}) << "no backup, no temporary file";

    files.SetReadOnly(kScenery, false);
    Save();
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_NE(files.File(kScenery)->find("Flatten.1=" + kLine.substr(10) + "\r\n"), std::string::npos);
    EXPECT_EQ(files.File("C:\\FS9\\SCENERY_Vornalk.CFG"), kBefore);
}

// The table keeps what it loaded: a change another program made elsewhere in the file survives
// the save; a change to the edited area stops it, and the edits stay for the user.
TEST_F(SaveThroughPanelTest, ChangesMadeOutsideSinceTheLoad) {
    Edit();
    std::string theirs = kBefore;
    theirs.replace(theirs.find("Title=Field"), 11, "Title=Their Field");
    files.PutFile(kScenery, theirs);
    Save();
    EXPECT_FALSE(panel.CfgModified());
    const scenery::ProfileFile saved(*files.File(kScenery));
    EXPECT_EQ(saved.GetString("Area.001", "Title"), "Their Field");
    EXPECT_EQ(saved.GetString("Area.002", "Flatten.1"), kLine.substr(10));

    // Loaded again from the saved file; now the edited area gets a Flatten.1 from outside.
    SelectRow("Area.002");
    panel.OnSlotDrop(5, kLine);
    const std::string before = *files.File(kScenery);
    std::string added = before;
    added.replace(added.find("Flatten.1="), 10, "Flatten.2=9,z\r\nFlatten.1=");
    files.PutFile(kScenery, added);
    dialogs.Clear();
    Save();
    EXPECT_EQ(files.File(kScenery), added);
    EXPECT_EQ(files.FilesIn("C:\\FS9"), (std::vector<std::string>{"scenery.cfg", "SCENERY_Vornalk.CFG"}));
    EXPECT_TRUE(panel.CfgModified());
    EXPECT_EQ(panel.Table().Rows()[panel.Table().Find("Area.002").value()].Modified(), "YES");
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_NE(dialogs.shown()[1].text.find("\nArea.002 \"Lake\"\n"), std::string::npos) << dialogs.shown()[1].text;
}

// What the file holds beyond the usual survives a load, an edit of its area and a save: line ends
// of a CR alone, and a value longer than the 4095 characters of a profile read.
TEST_F(SaveThroughPanelTest, CrOnlyLineEndsAndLongValuesSurviveAnEdit) {
    const std::string longValue = "100," + std::string(5000, 'N');
    struct Case {
        const char* what;
        std::string before;
        std::string after;
        std::string slot0;  // Flatten.0 as loaded again
    };
    const Case cases[] = {
        {"CR-only line ends", "[General]\rTitle=FS\r\r[Area.001]\rTitle=Field\rLayer=1\rFlatten.0=900,a\rExclude=x,y\r",
         "[General]\r\nTitle=FS\r\n\r\n[Area.001]\r\nTitle=Field\r\nLayer=1\r\nFlatten.0=900,a\r\nExclude=x,y\r\n"
         "Flatten.1=" +
             kLine.substr(10) + "\r\n",
         "900,a"},
        {"a value of 5004 characters",
         "[General]\r\nTitle=FS\r\n[Area.001]\r\nTitle=Field\r\nLayer=1\r\nFlatten.0=" + longValue + "\r\n",
         "[General]\r\nTitle=FS\r\n[Area.001]\r\nTitle=Field\r\nLayer=1\r\nFlatten.0=" + longValue +
             "\r\nFlatten.1=" + kLine.substr(10) + "\r\n",
         longValue},
    };
    for (const Case& c : cases) {
        files.PutFile(kScenery, c.before);
        files.Remove("C:\\FS9\\SCENERY_Vornalk.CFG");
        panel.LoadSceneryFile("C:\\FS9", 9);
        ASSERT_EQ(panel.Table().Rows().size(), 1u) << c.what;
        Edit();
        Save();
        EXPECT_EQ(files.File(kScenery), c.after) << c.what;
        EXPECT_FALSE(panel.CfgModified()) << c.what;
        EXPECT_EQ(panel.Table().Rows()[0].Slot(0), c.slot0) << c.what << ": loaded whole again";
    }
}

TEST_F(SaveThroughPanelTest, NothingChangedAndNoTouchNoFile) {
    panel.CmdSave(saver);
    EXPECT_EQ(dialogs.shown().back(), (Shown{Kind::kNotice, "Nothing has changed", "Saving SCENERY.CFG"}));
    Edit();
    files.ClearCalls();
    dialogs.QueueAnswers({false});
    panel.CmdSave(saver);
    EXPECT_EQ(files.CallCount(), 0u);
    EXPECT_TRUE(panel.CfgModified());
}

}  // namespace
}  // namespace scenery_test
