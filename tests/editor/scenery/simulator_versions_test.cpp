// Finding the simulators' folders at start-up, and the version buttons' clicks.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/editor/scenery/panel_fixture.h"

namespace scenery_test {
namespace {

// Runs the panel controller against fake registry, file, dialog and view objects, to check which
// simulator versions it finds and what a click on a version button loads. Keys and files must be
// in place before LocateSimulatorFolders, which enables buttons and picks the current version
// without loading anything. CmdCFGOn or OnVersionClick then fills the table from that version's
// scenery.cfg. A pending edit changes the path of a click, because switching to another version
// would lose it. The last tests cover the cleaning of folder texts that the located paths depend
// on.
const std::string kGood = Cfg({Area("Base", 1)});

struct Installation {
    std::optional<std::string> cfg7, cfg8, cfg9;  // nothing: no registry key
    int fsVersion;
    // The cfg fields go up by version while the buttons go down: button i belongs to version 9 -
    // i, so enabled0 is the answer for cfg9.
    bool enabled0, enabled1, enabled2;  // FS2004, FS2002, FS2000
};

// The version picked is the highest one whose button is enabled, or 0 without any. A file counts
// when its [General] has at least one entry: the row with an empty [General] for version 9 falls
// back to 8, while "[general]" with x=1 is enough for 9, since case does not matter.
TEST_F(PanelTest, LocateEnablesTheUsableVersionsAndPicksTheHighest) {
    const Installation cases[] = {
        {kGood, kGood, std::nullopt, 8, false, true, true},
        {kGood, kGood, kGood, 9, true, true, true},
        {kGood, std::nullopt, std::nullopt, 7, false, false, true},
        {std::nullopt, std::nullopt, std::nullopt, 0, false, false, false},
        {kGood, kGood, "[General]\r\n\r\n[Area.001]\r\nTitle=x\r\n", 8, false, true, true},  // empty [General]
        {kGood, std::nullopt, "[Area.001]\r\nTitle=x\r\n", 7, false, false, true},           // no [General]
        {std::nullopt, kGood, "", 8, false, true, false},
        {kGood, kGood, "[general]\r\nx=1\r\n", 9, true, true, true},
    };
    for (const Installation& c : cases) {
        platform::FakeRegistry fresh;
        // Registry and files are emptied and a new controller is made for each row, so nothing
        // installed for one case can enable a button in the next.
        registry = fresh;
        files = platform::FakeFileSystem();
        scenery::PanelController located(registry, bytes, dialogs, view);
        const std::optional<std::string>* cfgs[] = {&c.cfg7, &c.cfg8, &c.cfg9};
        // Skipping Install is what gives "no registry key". Passing the nullopt on would instead
        // leave a key whose folder has no scenery.cfg, which is a different case.
        for (int v = 7; v <= 9; ++v)
            if (*cfgs[v - 7]) Install(v, "C:\\Sim" + std::to_string(v), *cfgs[v - 7]);
        located.InitializeRight();
        located.LocateSimulatorFolders();
        EXPECT_EQ(located.FSVersion(), c.fsVersion) << c.fsVersion;
        EXPECT_EQ(located.VersionButton(0).enabled, c.enabled0) << c.fsVersion;
        EXPECT_EQ(located.VersionButton(1).enabled, c.enabled1) << c.fsVersion;
        EXPECT_EQ(located.VersionButton(2).enabled, c.enabled2) << c.fsVersion;
        // Locating stops short of loading: no button is selected, the table has no columns yet,
        // and unusable versions are passed over without a dialog.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(located.VersionButton(i).selected);
        EXPECT_FALSE(located.Table().HasColumns());
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

// The path is kept as soon as the registry gives one, even where the file is missing, so a filled
// FSPath2002 does not mean that version is usable; the button's enabled flag tells that.
TEST_F(PanelTest, FolderIsTheRegistryTextAndTheFileIsFolderAndSceneryCfg) {
    Install(9, "C:\\FS9", kGood);
    registry.Set(Key(8), "EXE Path", "D:\\Games\\FS 2002");  // a folder without scenery.cfg
    panel.LocateSimulatorFolders();
    EXPECT_EQ(panel.FSPath2004(), "C:\\FS9");
    EXPECT_EQ(panel.FSPath2002(), "D:\\Games\\FS 2002");
    EXPECT_EQ(panel.FSPath2000(), "");
    EXPECT_FALSE(panel.VersionButton(1).enabled);
    // Versions are probed upwards, 8 before 9, with one size query each. Version 7 has no key, so
    // no path is made up for it.
    std::vector<std::string> read;
    for (const auto& call : files.calls())
        if (call.op == platform::FakeFileSystem::Op::kSize) read.push_back(call.path);  // each file looked at
    EXPECT_EQ(read, (std::vector<std::string>{"D:\\Games\\FS 2002\\scenery.cfg", "C:\\FS9\\scenery.cfg"}));
}

// A good scenery.cfg does lie in the folder, so the missing "EXE Path" value is the one thing that
// can keep version 9 out.
TEST_F(PanelTest, KeyWithoutExePathLeavesTheVersionUnusable) {
    registry.Set(Key(9), "Other Value", "C:\\FS9");
    files.PutFile("C:\\FS9\\scenery.cfg", kGood);
    panel.LocateSimulatorFolders();
    EXPECT_EQ(panel.FSVersion(), 0);
    EXPECT_EQ(panel.FSPath2004(), "");
}

// Starts each test with versions 9 and 8 installed, 7 absent, the panel open on 9 and one unsaved
// edit in its single row. The dialogs are cleared last, so a test sees only what its own clicks
// bring up.
class VersionClickTest : public PanelTest {
protected:
    void SetUp() override {
        Install(8, "C:\\FS8", Cfg({Area("Eight", 1)}));
        Install(9, "C:\\FS9", Cfg({Area("Nine", 1)}));
        panel.InitializeRight();
        panel.LocateSimulatorFolders();
        panel.CmdCFGOn();  // loads FS2004
        Edit();
        dialogs.Clear();
    }
    void Edit() {
        panel.OnSlotDrop(0, "Flatten.0=100,N1 00.00,E1 00.00,N2 00.00,E2 00.00");
        // The assertion returns from Edit alone, but googletest skips the test body after a fatal
        // failure in SetUp, so no test runs without its edit.
        ASSERT_TRUE(panel.CfgModified());
    }
};

// Loading the current version again would throw the edits away, so with edits pending this click
// must do nothing. Without edits the same click does reload.
TEST_F(VersionClickTest, CurrentVersionWhileModifiedAsksNothingAndKeepsTheEdits) {
    panel.OnVersionClick(0);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(panel.CfgModified());
    EXPECT_EQ(SelectedRow().Modified(), "YES");
}

TEST_F(VersionClickTest, OtherVersionAnsweredNoSelectsTheCurrentButtonAgain) {
    dialogs.QueueAnswers({false});
    panel.OnVersionClick(1);
    // The question presets No, the answer that keeps the edits.
    EXPECT_EQ(dialogs.shown(), (std::vector<Shown>{{Kind::kQuestion, "Scenery.cfg has been modified. Discard changes?",
                                                    "Warning", platform::Preset::kNo}}));
    EXPECT_TRUE(panel.VersionButton(0).selected);
    EXPECT_FALSE(panel.VersionButton(1).selected);
    // The click has already moved the focus to the refused button, so the view is asked, once, to
    // put it back on button 0.
    EXPECT_EQ(view.versionFocus, std::vector<int>{0});
    EXPECT_EQ(panel.FSVersion(), 9);
    EXPECT_TRUE(panel.CfgModified());
    EXPECT_EQ(SelectedRow().Title(), "Nine");
    EXPECT_EQ(SelectedRow().Modified(), "YES");
}

TEST_F(VersionClickTest, OtherVersionAnsweredYesLoadsItAndDropsTheEdits) {
    dialogs.QueueAnswers({true});
    panel.OnVersionClick(1);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_FALSE(panel.CfgModified());
    EXPECT_EQ(panel.FSVersion(), 8);
    EXPECT_TRUE(panel.VersionButton(1).selected);
    ASSERT_EQ(panel.Table().Rows().size(), 1u);
    EXPECT_EQ(SelectedRow().Title(), "Eight");
    EXPECT_EQ(SelectedRow().Modified(), "NO");
}

TEST_F(VersionClickTest, UnmodifiedClickLoadsAlsoTheCurrentVersion) {
    dialogs.QueueAnswers({true});
    panel.OnVersionClick(1);
    // The file changes on disk behind the panel's back; the new title can appear only if the
    // second click on the same button reads the file again.
    files.PutFile("C:\\FS8\\scenery.cfg", Cfg({Area("Eight again", 1)}));
    panel.OnVersionClick(1);
    EXPECT_EQ(SelectedRow().Title(), "Eight again");
    panel.OnVersionClick(2);  // FS2000 is not installed: its button is disabled
    EXPECT_EQ(panel.FSVersion(), 8);
}

// A switch onto a version whose file is no scenery.cfg (any more): the notice, and the table no
// longer shows the other version's areas, so no later edit or save can carry them into this file.
TEST_F(VersionClickTest, SwitchOntoABadFileLeavesNoOtherVersionsAreasToSave) {
    const std::string notSceneryCfg = "[Area.001]\r\nTitle=Eight\r\nLayer=1\r\n";  // [General] lost
    files.PutFile("C:\\FS8\\scenery.cfg", notSceneryCfg);
    // The first pass uses the edit made in SetUp and needs a Yes to go on. The second goes back to
    // version 9 first, so that there are again foreign rows which the failed load has to remove.
    for (const bool modified : {true, false}) {
        SCOPED_TRACE(modified ? "with edits discarded" : "without edits");
        if (!modified) {
            panel.OnVersionClick(0);  // FS2004 again, unchanged
            ASSERT_EQ(SelectedRow().Title(), "Nine");
        }
        dialogs.Clear();
        if (modified) dialogs.QueueAnswers({true});  // discard the edits
        panel.OnVersionClick(1);
        EXPECT_EQ(dialogs.shown().back(), (Shown{Kind::kNotice, "This is not a Scenery.cfg file", "Bad file"}));
        // The switch itself goes through although the load fails: version and button move to 8,
        // which is why rows of version 9 must not stay behind.
        EXPECT_EQ(panel.FSVersion(), 8);
        EXPECT_TRUE(panel.VersionButton(1).selected);
        EXPECT_FALSE(panel.CfgModified());
        EXPECT_TRUE(panel.Table().Rows().empty()) << "FS2004's areas shown for FS2002's file";
        EXPECT_EQ(SlotTexts(), std::vector<std::string>(scenery::kSlotCount));

        // Nothing to edit, nothing to save: FS2002's file stays as it is.
        panel.OnSlotDrop(0, "Flatten.0=100,N1 00.00,E1 00.00,N2 00.00,E2 00.00");
        EXPECT_FALSE(panel.CfgModified());
        scenery::SceneryFileSaver saver{files, dialogs};
        // With a Yes waiting, a question from the saver could not be what stops the write; the
        // file has to survive because there is nothing to save.
        dialogs.QueueAnswers({true});
        panel.CmdSave(saver);
        EXPECT_EQ(files.File("C:\\FS8\\scenery.cfg"), notSceneryCfg);
        EXPECT_FALSE(files.File("C:\\FS8\\SCENERY_Vornalk.CFG"));
    }
    // The same version's file gone bad keeps its own table: it is still that file's areas.
    panel.OnVersionClick(0);
    files.PutFile("C:\\FS9\\scenery.cfg", "");
    // CmdCFGOn loads the current version again even though the panel is already open.
    panel.CmdCFGOn();
    EXPECT_EQ(dialogs.shown().back().text, "This is not a Scenery.cfg file");
    EXPECT_EQ(SelectedRow().Title(), "Nine");
}

}  // namespace
}  // namespace scenery_test

namespace scenery_test {
namespace {

// Slashes become backslashes, runs shrink to one and a trailing one goes. A leading run of two or
// more stays a pair, since it marks a server or device path: three before "server" become two.
// "C:" without its backslash still works, because the file name is joined on with one.
TEST(NormalizedFolder, OneSeparatorBetweenPartsAndNoneAtTheEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\FS9", "C:\\FS9"},
        {"C:\\FS9\\", "C:\\FS9"},
        {"C:\\FS9\\\\", "C:\\FS9"},
        {"C:\\\\Games\\\\\\FS9", "C:\\Games\\FS9"},
        {"C:/Games//FS9/", "C:\\Games\\FS9"},
        {"C:\\", "C:"},
        {"\\\\server\\share\\FS9\\", "\\\\server\\share\\FS9"},
        {"\\\\\\server\\\\share", "\\\\server\\share"},
        {"\\\\?\\C:\\FS9\\\\", "\\\\?\\C:\\FS9"},
        {"\\FS9\\", "\\FS9"},
        {"", ""},
    };
    for (const auto& [text, folder] : cases) EXPECT_EQ(scenery::NormalizedFolder(text), folder) << text;
}

// An "EXE Path" that ends in a backslash, long or short, names the same scenery.cfg as without it.
TEST_F(PanelTest, AnExePathEndingInABackslashIsTheFolderWithoutIt) {
    // 3 + 120 + 1 + 150 gives 274 characters, above the 260 asserted next.
    const std::string longFolder = "C:\\" + std::string(120, 'a') + "\\" + std::string(150, 'b');
    ASSERT_GE(longFolder.size(), 260u);
    for (const std::string& folder : {std::string("C:\\FS9"), longFolder}) {
        // A new file system also starts a new call list, so front() below is the first access of
        // this pass.
        files = platform::FakeFileSystem();
        files.PutFile(folder + "\\scenery.cfg", kGood);
        registry.Set(Key(9), "EXE Path", folder + "\\");
        panel.LocateSimulatorFolders();
        EXPECT_EQ(panel.FSPath2004(), folder);
        EXPECT_TRUE(panel.VersionButton(0).enabled) << folder.size();
        EXPECT_EQ(files.calls().front().path, folder + "\\scenery.cfg");
    }
}

}  // namespace
}  // namespace scenery_test
