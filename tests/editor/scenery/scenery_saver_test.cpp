// Saving scenery.cfg: the button's questions, backup names, the exact bytes of the saved file, and
// every failure leaving scenery.cfg as it was with one notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "editor/scenery/profile_file.h"
#include "editor/scenery/scenery_saver.h"
#include "platform/dialogs_fake.h"
#include "platform/file_system_fake.h"
#include "platform/file_system_host.h"

namespace {

using platform::FakeDialogs;
using platform::FakeFileSystem;
using platform::FileErrorKind;
using scenery::SaveOutcome;
using scenery::SaveRow;

// Paths are plain strings handed to the fakes, so the tests built on the fixture never touch a
// real folder. The host test at the end uses a temporary folder instead.
constexpr const char* kFolder = "C:\\Program Files\\Microsoft Games\\Flight Simulator 9";
const std::string kScenery = std::string(kFolder) + "\\SCENERY.CFG";
// One temporary name serves twice in a save: first for the backup copy until it is renamed, then
// for the new contents until they replace scenery.cfg. Most tests check that it is gone
// afterwards.
const std::string kTemporary = std::string(kFolder) + "\\~Vornalk~";
// The unnumbered name, which the saver tries first. Later saves get SCENERY_Vornalk[1].CFG, [2]
// and so on.
const std::string kFirstBackup = std::string(kFolder) + "\\SCENERY_Vornalk.CFG";

// Follows a leading number and a comma to make a Flatten value, so each Flatten line in the
// fixtures holds several commas that a save must carry through untouched.
constexpr const char* kCorners = "N47 12.34,E11 32.94,N47 12.34,E11 36.00,N47 6.00,E11 36.00,N47 6.00,E11 32.94";

// A file as installations hold them, with the oddities a save must keep.
const std::string kOriginal = std::string() +
                              "[General]\r\n"
                              "Title=FS9 World Scenery\r\n"
                              "Clean_on_Exit=TRUE\r\n"
                              "\r\n"
                              "[Area.001]\r\n"
                              "Title=Default Terrain\r\n"
                              "Local=Scenery\\World\r\n"
                              "Layer=1\r\n"
                              "Active=TRUE\r\n"
                              "\r\n"
                              "[Area.002]\r\n"
                              "Title=My Airfield\r\n"
                              "Layer=2\r\n"
                              "Active=TRUE\r\n"
                              "Flatten.0=1500," +
                              kCorners +
                              "\r\n"
                              "Flatten.1=1200," +
                              kCorners +
                              "\r\n"
                              "Flatten.2=900," +
                              kCorners +
                              "\r\n"
                              "Flatten.3=800," +
                              kCorners +
                              "\r\n"
                              "\r\n"
                              "[Area.003]\r\n"
                              "; notes about the lake\r\n"
                              "Title = Lake   \r\n"
                              "Layer=3\r\n"
                              "Exclude=\r\n"
                              "flatten.0=\r\n"
                              "Flatten.0 =\r\n"
                              "\r\n"
                              "[Area.004]\r\n"
                              "Title=Town\r\n"
                              "Layer=4\r\n"
                              "Active=TRUE\r\n"
                              "\r\n"
                              "[Area.005]\r\n"
                              "Title=Last\r\n"
                              "Layer=5";

// Goes into the Exclude slot of area 2, which has no Exclude line in kOriginal. The save therefore
// has to add the key, not replace one.
constexpr const char* kExcludeValue = "N47 12.34,E11 32.94,N47 6.00,E11 36.00,1,0,0,1";

// Builds one table row. Flatten values fill the slots from 0 up and Exclude has slot 10, so pass
// at most ten Flatten values: an eleventh would land in slot 10 and be overwritten by the Exclude.
SaveRow Row(std::string section, std::string modified, std::vector<std::string> flatten, std::string exclude = {}) {
    // The last two members start empty. Save() later fills in `loaded`; tests that call the saver
    // directly leave it empty.
    SaveRow row{std::move(section), std::move(modified), {}, {}};
    for (size_t i = 0; i < flatten.size(); ++i) row.slots[i] = std::move(flatten[i]);
    // With the default argument this slot is empty, which for a row marked YES means the file must
    // have no Exclude line with a value afterwards.
    row.slots[10] = std::move(exclude);
    return row;
}

// The table as loaded, with area 2 losing its Flatten.3 and getting an Exclude, and area 4 a
// first Flatten; areas 1 and 3 unchanged.
std::vector<SaveRow> EditedRows() {
    // The rows run from area 5 down to area 1, so the saved bytes cannot come out right by
    // following the table's order. Area 2 gives three Flatten values, which leaves slot 3 empty
    // and so removes Flatten.3.
    const std::string c = kCorners;
    // Area 1 is marked NO but carries a slot value that is not in the file. If a save ever wrote
    // unmarked rows, "999,never written" would show up and the byte comparison would fail.
    return {
        Row("Area.005", "NO", {}),
        Row("Area.004", "YES", {"250," + c}),
        Row("Area.003", "NO", {}),
        Row("Area.002", "YES", {"1500," + c, "1200," + c, "900," + c}, kExcludeValue),
        Row("Area.001", "NO", {"999,never written"}),
    };
}

// Differs from kOriginal in five places: Flatten.3 leaves area 2, Exclude follows its Flatten.2,
// area 3 loses the bare "Exclude=" line, area 4 gains Flatten.0 before its blank line, and the
// last line gets a CR LF. "flatten.0=" and "Flatten.0 =" stay, because the letter case of one and
// the space in the other differ from the exact form that is dropped.
const std::string kExpected = std::string() +
                              "[General]\r\n"
                              "Title=FS9 World Scenery\r\n"
                              "Clean_on_Exit=TRUE\r\n"
                              "\r\n"
                              "[Area.001]\r\n"
                              "Title=Default Terrain\r\n"
                              "Local=Scenery\\World\r\n"
                              "Layer=1\r\n"
                              "Active=TRUE\r\n"
                              "\r\n"
                              "[Area.002]\r\n"
                              "Title=My Airfield\r\n"
                              "Layer=2\r\n"
                              "Active=TRUE\r\n"
                              "Flatten.0=1500," +
                              kCorners +
                              "\r\n"
                              "Flatten.1=1200," +
                              kCorners +
                              "\r\n"
                              "Flatten.2=900," +
                              kCorners +
                              "\r\n"
                              "Exclude=" +
                              kExcludeValue +
                              "\r\n"
                              "\r\n"
                              "[Area.003]\r\n"
                              "; notes about the lake\r\n"
                              "Title = Lake   \r\n"
                              "Layer=3\r\n"
                              "flatten.0=\r\n"
                              "Flatten.0 =\r\n"
                              "\r\n"
                              "[Area.004]\r\n"
                              "Title=Town\r\n"
                              "Layer=4\r\n"
                              "Active=TRUE\r\n"
                              "Flatten.0=250," +
                              kCorners +
                              "\r\n"
                              "\r\n"
                              "[Area.005]\r\n"
                              "Title=Last\r\n"
                              "Layer=5\r\n";

// Gives each test a fake disk holding kOriginal, a fake for the dialogs, and a saver working on
// both. Save() plays the whole path from loading the table to pressing the button;
// ExpectNothingLost() holds the checks that failure tests share.
class SaverTest : public testing::Test {
protected:
    // Each version has a folder of its own, so a save that picked the wrong one would be seen.
    // Only the version 9 folder has a file at the start; a test that uses another must put one
    // there.
    SaverTest() {
        files_.PutFile(kScenery, kOriginal);
        folders_.fsVersion = 9;
        folders_.fsPath2004 = kFolder;
        folders_.fsPath2002 = "D:\\FS2002";
        folders_.fsPath2000 = "D:\\FS2000";
    }

    // The folder a save of the present FSVersion writes to.
    std::string SavedFolder() const {
        // Versions without a folder also fall through to kFolder. That merely gives Save()
        // something to load from; the saver itself must still write nothing for them.
        if (folders_.fsVersion == 8) return folders_.fsPath2002;
        if (folders_.fsVersion == 7) return folders_.fsPath2000;
        return kFolder;
    }
    // A save of a table loaded from `loadedBytes`: by default the file as it is now, as after
    // the reload that follows every save.
    scenery::SceneryFileSaver::Result Save(std::vector<SaveRow> rows,
                                           const std::optional<std::string>& loadedBytes = std::nullopt) {
        // Read before the save runs, since the save changes the file. A missing file counts as
        // empty text, so tests that remove scenery.cfg can still get as far as calling the saver.
        const std::string loaded = loadedBytes ? *loadedBytes
                                               : files_.File(SavedFolder() + "\\SCENERY.CFG").value_or(std::string());
        const scenery::ProfileFile file(loaded);
        // Snapshots come from the loaded text and not from the disk. When a test passes older
        // bytes, the rows remember the older sections, and this is how a change by another program
        // is staged.
        for (SaveRow& row : rows) row.loaded = scenery::ReadAreaSnapshot(file, row.section);
        // One yes answers the one question a save asks. It must be queued before the call, because
        // the saver asks while CmdSave is running.
        dialogs_.QueueAnswers({true});
        return saver_.CmdSave(true, folders_, rows, scenery::LoadedBytesOf(loaded));
    }

    // Leaves out the questions, so that counts of notices are not off by the "Are you sure?" that
    // comes first in each save.
    std::vector<FakeDialogs::Shown> Notices() const {
        std::vector<FakeDialogs::Shown> out;
        for (const auto& s : dialogs_.shown())
            if (s.kind == FakeDialogs::Kind::kNotice) out.push_back(s);
        return out;
    }
    // Picks failures by how their text begins. The announcement of the backup name is a notice
    // too, and a save that fails after it has shown both.
    std::vector<std::string> FailureNotices() const {
        std::vector<std::string> out;
        for (const auto& s : Notices())
            if (s.text.starts_with("SCENERY.CFG was not saved")) out.push_back(s.text);
        return out;
    }

    // What must hold after any failed save.
    void ExpectNothingLost(const std::string& context) {
        // Compares with kOriginal, so this helper suits only tests that put exactly that text in
        // kScenery before the save.
        EXPECT_EQ(files_.File(kScenery), kOriginal) << context;
        EXPECT_FALSE(files_.File(kTemporary)) << context;
        const auto failures = FailureNotices();
        // ASSERT leaves only this helper, not the calling test, but it does protect the lines
        // below, which index the first failure and take the last notice.
        ASSERT_EQ(failures.size(), 1u) << context;
        EXPECT_EQ(Notices().back().title, "Saving SCENERY.CFG") << context;
        EXPECT_NE(failures[0].find(kScenery + " has not been changed and the edits are kept"), std::string::npos)
            << failures[0];
        // A backup may or may not exist, depending on how far the save got. If the backup was
        // named and the later write failed, it stays, and then it must be a full copy of the old
        // file.
        if (const auto backup = files_.File(kFirstBackup)) {
            EXPECT_EQ(*backup, kOriginal) << context;
        }
    }

    // The order of these members matters: saver_ is built from files_ and dialogs_, so both must
    // be declared before it. Tests that assign a fresh FakeFileSystem to files_ count on saver_
    // going on with this same object.
    FakeFileSystem files_;
    FakeDialogs dialogs_;
    scenery::SaveFolders folders_;
    scenery::SceneryFileSaver saver_{files_, dialogs_};
};

// The first argument of CmdSave says whether anything was changed. With false, the user gets a
// notice in place of the question, and no answer needs to be queued.
TEST_F(SaverTest, NothingChangedSaysSoAndTouchesNoFile) {
    const auto result = saver_.CmdSave(false, folders_, EditedRows(), scenery::LoadedBytesOf(kOriginal));
    EXPECT_EQ(result.outcome, SaveOutcome::kNothingChanged);
    EXPECT_EQ(
        dialogs_.shown(),
        (std::vector<FakeDialogs::Shown>{{FakeDialogs::Kind::kNotice, "Nothing has changed", "Saving SCENERY.CFG"}}));
    // The fake does not count the tests' own PutFile and File calls, so zero means that the saver
    // did not even read.
    EXPECT_EQ(files_.CallCount(), 0u);
}

// The question comes before any file is looked at, so a no costs nothing and cannot run into a
// file error.
TEST_F(SaverTest, NoToAreYouSureTouchesNoFile) {
    dialogs_.QueueAnswers({false});
    EXPECT_EQ(saver_.CmdSave(true, folders_, EditedRows(), scenery::LoadedBytesOf(kOriginal)).outcome,
              SaveOutcome::kDeclined);
    EXPECT_EQ(dialogs_.shown(),
              (std::vector<FakeDialogs::Shown>{{FakeDialogs::Kind::kQuestion, "Are you sure?", "Saving SCENERY.CFG"}}));
    EXPECT_EQ(files_.CallCount(), 0u);
}

TEST_F(SaverTest, TheVersionChoosesTheFolderAndNoVersionSavesNothingSilently) {
    struct Case {
        int version;
        std::string folder;  // "" = nothing saved
    };
    // The three known versions each save to their own folder. Then come 0 and the neighbours 6 and
    // 10, which catch a comparison written as a range instead of exact versions.
    const Case cases[] = {{9, kFolder}, {8, "D:\\FS2002"}, {7, "D:\\FS2000"}, {0, ""}, {6, ""}, {10, ""}};
    for (const Case& c : cases) {
        files_.PutFile(c.folder + "\\SCENERY.CFG", kOriginal);
        dialogs_.Clear();
        // Set before Save(), which uses the version to find the file to load as well as passing it
        // to the saver.
        folders_.fsVersion = c.version;
        const auto result = Save(EditedRows());
        if (c.folder.empty()) {
            EXPECT_EQ(result.outcome, SaveOutcome::kNoVersion) << c.version;
            // The version is judged after the user has said yes, so one dialog has been shown. No
            // notice follows it.
            EXPECT_EQ(dialogs_.shown().size(), 1u) << "only the question";
            continue;
        }
        // The result also carries the folder that was written to, and it must be the one belonging
        // to the version.
        EXPECT_EQ(result, (scenery::SceneryFileSaver::Result{SaveOutcome::kSaved, c.folder})) << c.version;
        EXPECT_EQ(files_.File(c.folder + "\\SCENERY.CFG"), kExpected) << c.version;
    }
}

TEST_F(SaverTest, SavedFileHoldsExactlyTheExpectedBytes) {
    const auto result = Save(EditedRows());
    ASSERT_EQ(result.outcome, SaveOutcome::kSaved);
    EXPECT_EQ(*files_.File(kScenery), kExpected);
    EXPECT_EQ(files_.File(kFirstBackup), kOriginal);
    EXPECT_FALSE(files_.File(kTemporary));
    // The announcement must be the last dialog shown, so a successful save adds no further message
    // after it.
    EXPECT_EQ(dialogs_.shown().back(),
              (FakeDialogs::Shown{FakeDialogs::Kind::kNotice, "Old SCENERY.CFG will be renamed in " + kFirstBackup,
                                  "Saving SCENERY.CFG"}));
    EXPECT_TRUE(FailureNotices().empty());

    // What a reload then reads: each changed area's keys are its slots, an empty slot reads absent.
    const scenery::ProfileFile saved(*files_.File(kScenery));
    for (const SaveRow& row : EditedRows()) {
        // Unmarked rows are skipped because their slots need not match the file: area 1 has
        // "999,never written" in slot 0, while the file has no Flatten.0 there.
        if (row.modified != "YES") continue;
        for (size_t i = 0; i < scenery::kSavedSlotCount; ++i)
            EXPECT_EQ(saved.GetString(row.section, scenery::kSavedSlotKeys[i]), row.slots[i])
                << row.section << " " << scenery::kSavedSlotKeys[i];
    }
}

TEST_F(SaverTest, BackupNamesAreNeverReusedAndFillTheFirstGap) {
    const std::string first = kFirstBackup;
    const std::string one = std::string(kFolder) + "\\SCENERY_Vornalk[1].CFG";
    const std::string two = std::string(kFolder) + "\\SCENERY_Vornalk[2].CFG";
    const std::string three = std::string(kFolder) + "\\SCENERY_Vornalk[3].CFG";

    // Three saves in a row take the unnumbered name, then [1], then [2]. Each one loads the file
    // afresh, so the second and third start from an already edited file.
    ASSERT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    ASSERT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    ASSERT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    EXPECT_EQ(files_.File(first), kOriginal);
    EXPECT_EQ(files_.File(one), kExpected);  // the second save backed up the first save's result
    EXPECT_EQ(files_.File(two), kExpected);
    EXPECT_EQ(files_.File(kScenery), kExpected);  // saving the same edits again changes nothing more

    // Names now in use are the unnumbered one and [2]. The search starts from the beginning again
    // and takes [1], where counting on from the highest number would have given [3].
    files_.Remove(one);
    ASSERT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    EXPECT_TRUE(files_.File(one));
    EXPECT_FALSE(files_.File(three));
    EXPECT_EQ(dialogs_.shown().back().text, "Old SCENERY.CFG will be renamed in " + one);

    // Names found in any letter case count as taken.
    files_.PutFile(std::string(kFolder) + "\\scenery_vornalk[3].cfg", "x");
    // The unnumbered name, [1], [2] and the small-letter [3] are all taken, so this save must move
    // on to [4].
    ASSERT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    EXPECT_EQ(files_.File(std::string(kFolder) + "\\SCENERY_Vornalk[4].CFG"), kExpected);
    // The capital-letter path finds the file that was put there in small letters, and its content
    // shows that no backup was written over it.
    EXPECT_EQ(files_.File(three), "x");
}

TEST_F(SaverTest, StartsFromTheFileAsItIsOnDiskWhenSaving) {
    // Another program changed area 1 after the table was loaded.
    std::string changed = kOriginal;
    const std::string from = "Title=Default Terrain";
    // Area 1 is not among the edited areas, so this change does not conflict with the edits and
    // the save may go ahead.
    changed.replace(changed.find(from), from.size(), "Title=Default Terrain (edited elsewhere)");
    files_.PutFile(kScenery, changed);
    // The second argument keeps the table on the old text while the disk already holds the new
    // one.
    ASSERT_EQ(Save(EditedRows(), kOriginal).outcome, SaveOutcome::kSaved);
    EXPECT_NE(files_.File(kScenery)->find("Title=Default Terrain (edited elsewhere)\r\n"), std::string::npos);
    // The backup is a copy of what was on disk at save time, including the other program's change,
    // and not of the text the table was loaded from.
    EXPECT_EQ(files_.File(kFirstBackup), changed);
}

// Another program changed scenery.cfg after the table was loaded from kOriginal. The edits of
// areas 2 and 4 go in only while both sections hold what the load read; otherwise nothing is
// written, no backup is made and one notice names the areas that changed.
TEST_F(SaverTest, AFileChangedSinceTheLoadTakesTheEditsOnlyWhereTheirAreasAreAsLoaded) {
    // Replaces the first match only. A missing match is reported with EXPECT and the text returned
    // unchanged, because ASSERT cannot be used in a function that returns a value.
    const auto edit = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Runs from one header up to the next, so the blank line at the end goes too and cutting the
    // area out leaves a well-formed file.
    const std::string area3 = kOriginal.substr(kOriginal.find("[Area.003]"),
                                               kOriginal.find("[Area.004]") - kOriginal.find("[Area.003]"));
    const std::string area4 = kOriginal.substr(kOriginal.find("[Area.004]"),
                                               kOriginal.find("[Area.005]") - kOriginal.find("[Area.004]"));
    struct Case {
        const char* what;
        std::string now;                 // the file at save time
        std::vector<std::string> named;  // the areas the notice names; none: the save goes ahead
    };
    // In the first case area 3 is cut out, then 4 becomes 3 and 5 becomes 4, in that order so that
    // no two sections share a number on the way. Area.004 is now the one titled "Last", and
    // writing Town's Flatten there would edit the wrong scenery. Notices give titles as loaded:
    // the airfield retitled "Their Airfield" is still named "My Airfield".
    const std::vector<Case> cases = {
        {"Area.003 removed and the rest renumbered",
         edit(edit(edit(kOriginal, area3, ""), "[Area.004]", "[Area.003]"), "[Area.005]", "[Area.004]"),
         {"Area.004 \"Town\""}},
        {"a Flatten.4 added to an edited area",
         edit(kOriginal, "\r\n\r\n[Area.003]", "\r\nFlatten.4=1,x\r\n\r\n[Area.003]"),
         {"Area.002 \"My Airfield\""}},
        {"an edited area removed", edit(kOriginal, area4, ""), {"Area.004 \"Town\""}},
        {"the Layer and Title of both edited areas changed",
         edit(edit(kOriginal, "Layer=4", "Layer=40"), "Title=My Airfield", "Title=Their Airfield"),
         {"Area.002 \"My Airfield\"", "Area.004 \"Town\""}},
        {"another area's Title changed and a section added",
         edit(kOriginal, "Title=Default Terrain", "Title=Default Terrain (edited elsewhere)") + "\r\n[Theirs]\r\nk=v",
         {}},
        {"unchanged", kOriginal, {}},
    };
    for (const Case& c : cases) {
        // A fresh disk for each case. Backups left by an earlier case would take the first name
        // and spoil the list of files checked below.
        files_ = FakeFileSystem();
        files_.PutFile(kScenery, c.now);
        dialogs_.Clear();
        const auto result = Save(EditedRows(), kOriginal);
        if (c.named.empty()) {
            ASSERT_EQ(result.outcome, SaveOutcome::kSaved) << c.what;
            // The other program's change and the edits, both.
            const scenery::ProfileFile saved(*files_.File(kScenery));
            // The expected values are read from the file as the other program left it, so the same
            // checks serve the case with its changes and the case with none.
            const scenery::ProfileFile theirs(c.now);
            EXPECT_EQ(saved.GetString("Area.001", "Title"), theirs.GetString("Area.001", "Title")) << c.what;
            EXPECT_EQ(saved.SectionHasEntries("Theirs"), theirs.SectionHasEntries("Theirs")) << c.what;
            EXPECT_EQ(saved.GetString("Area.004", "Flatten.0"), "250," + std::string(kCorners)) << c.what;
            EXPECT_EQ(saved.GetString("Area.002", "Exclude"), kExcludeValue) << c.what;
            EXPECT_EQ(files_.File(kFirstBackup), c.now) << c.what;
            continue;
        }
        EXPECT_EQ(result.outcome, SaveOutcome::kFailed) << c.what;
        EXPECT_EQ(files_.File(kScenery), c.now) << c.what;
        // The list shows that neither a backup nor a temporary file was left, so the conflict is
        // found before the first write.
        EXPECT_EQ(files_.FilesIn(kFolder), std::vector<std::string>{"SCENERY.CFG"}) << c.what << ": no backup";
        const auto notices = Notices();
        ASSERT_EQ(notices.size(), 1u) << c.what << ": no backup is announced either";
        EXPECT_EQ(notices[0].title, "Saving SCENERY.CFG");
        const std::string& text = notices[0].text;
        EXPECT_TRUE(text.starts_with("SCENERY.CFG was not saved: another program has changed it since it was opened"))
            << text;
        // Both edited areas are looked for in each case, so the notice must leave out the
        // unaffected one as well as name the changed one. The line breaks around the name require
        // it to stand on a line of its own.
        for (const std::string& area : {std::string("Area.002 \"My Airfield\""), std::string("Area.004 \"Town\"")}) {
            const bool named = std::find(c.named.begin(), c.named.end(), area) != c.named.end();
            EXPECT_EQ(text.find("\n" + area + "\n") != std::string::npos, named) << c.what << "\n" << text;
        }
        // The wording differs from other failures, which say the edits are kept. Here the user is
        // told to open the file again, since the table no longer matches it.
        EXPECT_NE(text.find(kScenery + " has not been changed and no backup was made"), std::string::npos) << text;
        EXPECT_NE(text.find("open the file again"), std::string::npos) << text;
    }
}

// A file that is no longer a scenery.cfg at save time (truncated by another program, say) is not
// written over: no 125-byte file of the edited areas, no empty backup.
TEST_F(SaverTest, AFileThatIsNoLongerASceneryCfgIsLeftAlone) {
    // The first of each pair is the reason as the notice must word it; the second is the whole
    // file at save time.
    const std::pair<const char*, std::string> cases[] = {
        {"it is empty", ""},
        {"it has no [General] section with entries", "[Area.002]\r\nTitle=My Airfield\r\n"},
    };
    for (const auto& [reason, now] : cases) {
        files_ = FakeFileSystem();
        files_.PutFile(kScenery, now);
        dialogs_.Clear();
        // In the second case area 2 also differs from what was loaded, yet the notice must give
        // the missing [General] as the reason. That check therefore comes before the comparison of
        // areas.
        EXPECT_EQ(Save(EditedRows(), kOriginal).outcome, SaveOutcome::kFailed) << reason;
        EXPECT_EQ(files_.File(kScenery), now) << reason;
        EXPECT_EQ(files_.FilesIn(kFolder), std::vector<std::string>{"SCENERY.CFG"}) << reason;
        ASSERT_EQ(Notices().size(), 1u) << reason;
        EXPECT_NE(Notices()[0].text.find(std::string("it is no longer a scenery.cfg file: ") + reason + "."),
                  std::string::npos)
            << Notices()[0].text;
    }
}

// The backup name is only ever given to a complete copy, and never taken from someone else.
TEST_F(SaverTest, ABackupNameOnlyEverHoldsACompleteCopy) {
    using Op = FakeFileSystem::Op;
    // The copy runs out of room: the backup name stays free.
    files_.SetFreeBytes(kOriginal.size() - 1);
    // One byte too few for the copy. It fails under the temporary name, and that file is removed
    // again, which leaves scenery.cfg alone in the folder.
    EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kFailed);
    EXPECT_EQ(files_.FilesIn(kFolder), std::vector<std::string>{"SCENERY.CFG"});
    // Another program takes the name between the look and the naming: its file stays.
    files_ = FakeFileSystem();
    files_.PutFile(kScenery, kOriginal);
    dialogs_.Clear();
    // The look for a free name still succeeds and the rename is then refused, just as if another
    // program had created the file in between.
    files_.FailEvery(Op::kRename, FileErrorKind::kExists);
    EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kFailed);
    ExpectNothingLost("name taken");
    // The file named is the backup name that was refused, not the temporary file being renamed,
    // because that is the one the user has to look at.
    EXPECT_NE(FailureNotices()[0].find("giving the backup copy its name.\n\nFile: " + kFirstBackup), std::string::npos)
        << FailureNotices()[0];
}

// A scenery.cfg that is a symbolic link: the file it points to gets the new contents, through a
// temporary file beside it, and the link stays; the backup is made beside the link.
TEST_F(SaverTest, ALinkedSceneryCfgStaysALink) {
    const std::string shared = "D:\\Shared\\scenery.cfg";
    files_ = FakeFileSystem();
    files_.PutFile(shared, kOriginal);
    // Only the link stands at kScenery; the contents are at the shared path on another drive.
    // Writing to kScenery by replacing it would turn the link into an ordinary file.
    files_.SetLink(kScenery, shared);
    ASSERT_EQ(Save(EditedRows(), kOriginal).outcome, SaveOutcome::kSaved);
    EXPECT_TRUE(files_.IsLink(kScenery));
    EXPECT_EQ(files_.File(shared), kExpected);
    EXPECT_EQ(files_.File(kFirstBackup), kOriginal);
    // Nothing but the target is left beside it, so the temporary file used there is gone.
    EXPECT_EQ(files_.FilesIn("D:\\Shared"), std::vector<std::string>{"scenery.cfg"});
    // The link itself is not listed among the files, so the backup is the only entry here.
    EXPECT_EQ(files_.FilesIn(kFolder), std::vector<std::string>{"SCENERY_Vornalk.CFG"});
}

// Tests the pure step from old bytes to new bytes without any file or dialog, which makes it the
// place to add a case for a new line rule.
TEST(SavedBytes, LineRules) {
    struct Case {
        const char* name;
        std::string before;
        std::vector<SaveRow> rows;
        std::string after;
    };
    // A slot line is dropped only in its exact form: "Flatten.9=" goes, while "Flatten.0 =", "
    // flatten.0=", "Exclude= " and "EXCLUDE=" stay. In the CR-only case the row has "2,b" in slot
    // 0 and nothing else, so Flatten.0 changes from "1,a" to "2,b", and Flatten.1 and Exclude,
    // whose slots are empty, disappear. The mark must be exactly YES: "yes" and "YES " leave the
    // area alone.
    const std::vector<Case> cases = {
        {"no rows: slot lines without value dropped anywhere, line ends become CR LF",
         "[Area.001]\nExclude=\r\nFlatten.9=\nA=1\r\n[Other]\nFlatten.0=\nlast",
         {},
         "[Area.001]\r\nA=1\r\n[Other]\r\nlast\r\n"},
        {"kept forms",
         "Flatten.0 =\r\n flatten.0=\r\nExclude= \r\nEXCLUDE=\r\nExclude=x\r\n",
         {},
         "Flatten.0 =\r\n flatten.0=\r\nExclude= \r\nEXCLUDE=\r\nExclude=x\r\n"},
        {"empty file stays empty", "", {}, ""},
        {"blank lines kept; a lone CR ends a line, as the reader has it", "\r\n\r\na\rb\r\n", {}, "\r\n\r\na\r\nb\r\n"},
        {"CR-only line ends: the written area's keys in place, empty slot lines gone",
         "[Area.001]\rTitle=A\rFlatten.0=1,a\rFlatten.1=2,b\rExclude=x\r\r[Area.002]\rTitle=B\r",
         {Row("Area.001", "YES", {"2,b"})},
         "[Area.001]\r\nTitle=A\r\nFlatten.0=2,b\r\n\r\n[Area.002]\r\nTitle=B\r\n"},
        {"only YES rows are written",
         "[Area.001]\r\nLayer=1\r\n",
         {Row("Area.001", "yes", {"1"}), Row("Area.001", "YES ", {"2"}), Row("Area.001", "NO", {"3"})},
         "[Area.001]\r\nLayer=1\r\n"},
        {"section found without regard to case; a new key after the last entry, before blank lines",
         "[area.001]\r\nLayer=1\r\n\r\n[Area.002]\r\n",
         {Row("Area.001", "YES", {"100,a", "200,b"}, "x")},
         "[area.001]\r\nLayer=1\r\nFlatten.0=100,a\r\nFlatten.1=200,b\r\nExclude=x\r\n\r\n[Area.002]\r\n"},
        {"an area missing from the file is appended",
         "[Area.001]\r\nLayer=1\r\n",
         {Row("Area.009", "YES", {"5,c"})},
         "[Area.001]\r\nLayer=1\r\n[Area.009]\r\nFlatten.0=5,c\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(scenery::SavedBytes(c.before, c.rows), c.after) << c.name;
}

// Number 0 stands for the name without brackets. Numbers from 1 up are written without padding, so
// 10 gives "[10]".
TEST(BackupName, FirstAndNumberedNames) {
    EXPECT_EQ(scenery::BackupName("C:\\FS", 0), "C:\\FS\\SCENERY_Vornalk.CFG");
    EXPECT_EQ(scenery::BackupName("C:\\FS", 1), "C:\\FS\\SCENERY_Vornalk[1].CFG");
    EXPECT_EQ(scenery::BackupName("C:\\FS", 10), "C:\\FS\\SCENERY_Vornalk[10].CFG");
}

TEST_F(SaverTest, EachFileOperationFailingInTurnLosesNothing) {
    // A successful save, counted.
    size_t calls = 0;
    {
        // A separate disk and saver do the counting, so the fixture's own stay unused until the
        // loop. The rows go in without the snapshots Save() adds, and with the file still as
        // loaded the save must succeed even so.
        FakeFileSystem counting;
        counting.PutFile(kScenery, kOriginal);
        FakeDialogs yes;
        yes.QueueAnswers({true});
        scenery::SceneryFileSaver saver(counting, yes);
        ASSERT_EQ(saver.CmdSave(true, folders_, EditedRows(), scenery::LoadedBytesOf(kOriginal)).outcome,
                  SaveOutcome::kSaved);
        calls = counting.CallCount();
        // Guards against an empty loop below: with too few calls counted, the test would pass
        // after trying next to nothing.
        ASSERT_GE(calls, 10u);
    }
    const FileErrorKind kinds[] = {FileErrorKind::kOther, FileErrorKind::kAccessDenied, FileErrorKind::kInUse};
    for (const FileErrorKind kind : kinds) {
        // Breaks a different call each time, numbered from 0, so each step of a successful save is
        // the failing one once for each kind of error. With the eleven calls listed in the
        // sequence test below, that makes 33 saves.
        for (size_t call = 0; call < calls; ++call) {
            files_ = FakeFileSystem();
            files_.PutFile(kScenery, kOriginal);
            dialogs_.Clear();
            files_.FailCall(call, kind);
            const std::string context = "call " + std::to_string(call) + " " +
                                        std::string(platform::FileErrorKindName(kind));
            EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kFailed) << context;
            ExpectNothingLost(context);
            // The system's own reason must reach the user and not be replaced by a general
            // message.
            EXPECT_NE(FailureNotices()[0].find(FakeFileSystem::Error(kind).reason), std::string::npos) << context;
        }
    }
}

TEST_F(SaverTest, DiskRunningFullAnywhereLosesNothing) {
    // Both must fit beside the old file, which stays in place until the very end: the backup is
    // kept and the temporary file exists along with it.
    const size_t needed = kOriginal.size() + kExpected.size();  // backup and temporary file
    // The first two amounts are too small for the backup copy. From kOriginal.size() on, the
    // backup fits and the save fails on the new contents instead, even when a single byte is
    // missing, as with needed - 1.
    for (const size_t free : {size_t(0), kOriginal.size() / 2, kOriginal.size(), kOriginal.size() + 1,
                              kOriginal.size() + kExpected.size() / 2, needed - 1}) {
        files_ = FakeFileSystem();
        files_.PutFile(kScenery, kOriginal);
        files_.SetFreeBytes(free);
        dialogs_.Clear();
        const std::string context = "free " + std::to_string(free);
        EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kFailed) << context;
        ExpectNothingLost(context);
        EXPECT_NE(FailureNotices()[0].find("There is not enough space on the disk.\nThe disk is full"),
                  std::string::npos)
            << FailureNotices()[0];
        // A backup is there only complete.
        if (free < kOriginal.size()) {
            EXPECT_FALSE(files_.File(kFirstBackup)) << context;
        }
    }
    files_ = FakeFileSystem();
    files_.PutFile(kScenery, kOriginal);
    // Exactly enough is enough: the save must not ask for spare room beyond the two files.
    files_.SetFreeBytes(needed);
    EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
}

TEST_F(SaverTest, EachCauseIsNamedWithItsStepAndAdvice) {
    struct Case {
        const char* name;
        // Applied to a fresh disk that already holds scenery.cfg, so each case states just the one
        // thing that is wrong.
        std::function<void(FakeFileSystem&)> setUp;
        std::string step;
        std::string file;
        std::string advice;
    };
    const std::string kDoing = "the save failed while ";
    // The step shows where each cause is caught. A file locked for writing can still be read and
    // fails at the replace check; one locked for reading too fails a step earlier. A protected
    // folder is also caught by that check, before any backup name is looked for. The read-only
    // leftover is met only when the backup copy is written, so there the notice names the
    // temporary file.
    const std::vector<Case> cases = {
        {"read-only scenery.cfg", [](FakeFileSystem& f) { f.SetReadOnly(kScenery, true); },
         "checking that the file can be replaced", kScenery,
         "Access is denied.\nThe file is read-only: clear its read-only attribute."},
        {"locked by the simulator", [](FakeFileSystem& f) { f.SetInUse(kScenery, true); },
         "checking that the file can be replaced", kScenery,
         "Another program, perhaps the simulator, is using the file: close it."},
        {"locked even for reading", [](FakeFileSystem& f) { f.SetInUse(kScenery, true, true); }, "reading the file",
         kScenery, "being used by another process."},
        {"protected folder", [](FakeFileSystem& f) { f.SetProtected(kFolder, true); },
         "checking that the file can be replaced", kScenery,
         "The folder needs write permission, or Vornalk must run with the rights to write there"},
        {"folder gone", [](FakeFileSystem& f) { f.RemoveFolder(kFolder); }, "reading the file", kScenery,
         "The folder is not there"},
        {"scenery.cfg gone", [](FakeFileSystem& f) { f.Remove(kScenery); }, "reading the file", kScenery,
         "The system cannot find the file specified.\nThe file is not there."},
        {"a read-only temporary file from before",
         [](FakeFileSystem& f) {
             // A leftover that the saver cannot clear away. It must still hold "stale" after the
             // failed save.
             f.PutFile(kTemporary, "stale");
             f.SetReadOnly(kTemporary, true);
         },
         "writing the backup copy", kTemporary, "could not be removed: Access is denied."},
        {"the backup name cannot be looked at",
         [](FakeFileSystem& f) { f.FailEvery(FakeFileSystem::Op::kExists, FileErrorKind::kAccessDenied); },
         "looking for a free backup name", kFirstBackup, "Access is denied."},
    };
    for (const Case& c : cases) {
        files_ = FakeFileSystem();
        files_.PutFile(kScenery, kOriginal);
        c.setUp(files_);
        // Taken after the set-up and before the save. It is empty in all cases but the leftover
        // one, so the check below means "no temporary file" there and "the same leftover" here.
        const auto stale = files_.File(kTemporary);
        dialogs_.Clear();
        EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kFailed) << c.name;
        // Some cases take scenery.cfg or its folder away, and then there is no content to compare.
        if (files_.File(kScenery)) {
            EXPECT_EQ(files_.File(kScenery), kOriginal) << c.name;
        }
        EXPECT_EQ(files_.File(kTemporary), stale) << c.name;
        EXPECT_FALSE(files_.File(kFirstBackup)) << c.name << ": a save that cannot succeed makes no backup";
        const auto failures = FailureNotices();
        ASSERT_EQ(failures.size(), 1u) << c.name;
        const std::string& text = failures[0];
        // Step, file and reason are matched as one run of text, so a notice with the right parts
        // in the wrong order or with the wrong file fails.
        EXPECT_NE(text.find(kDoing + c.step + ".\n\nFile: " + c.file + "\nReason: "), std::string::npos) << text;
        EXPECT_NE(text.find(c.advice), std::string::npos) << c.name << "\n" << text;
    }
}

// The same saver object is used for both attempts, so a failure must leave nothing behind in it
// that blocks the next save.
TEST_F(SaverTest, AFailedSaveCanBeRepeatedOnceTheCauseIsGone) {
    files_.SetReadOnly(kScenery, true);
    EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kFailed);
    files_.SetReadOnly(kScenery, false);
    EXPECT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    EXPECT_EQ(files_.File(kScenery), kExpected);
    // The failed attempt made no backup: the save that succeeded took the first name.
    EXPECT_EQ(files_.File(kFirstBackup), kOriginal);
    EXPECT_FALSE(files_.File(std::string(kFolder) + "\\SCENERY_Vornalk[1].CFG"));
}

TEST_F(SaverTest, BackupIsCompleteBeforeTheNewContentsAreWritten) {
    ASSERT_EQ(Save(EditedRows()).outcome, SaveOutcome::kSaved);
    using Op = FakeFileSystem::Op;
    std::vector<std::pair<Op, std::string>> sequence;
    // Only the operation and its path are compared here. The targets of the rename and the replace
    // are checked separately below.
    for (const auto& call : files_.calls()) sequence.emplace_back(call.op, call.path);
    // Read and checked before the backup name is announced and again after; the backup copy
    // complete under the temporary name before it gets its own.
    const std::vector<std::pair<Op, std::string>> expected = {
        {Op::kFinalPath, kScenery},  {Op::kReadAll, kScenery},   {Op::kCheckReplaceable, kScenery},
        {Op::kExists, kFirstBackup}, {Op::kReadAll, kScenery},   {Op::kCheckReplaceable, kScenery},
        {Op::kWriteAll, kTemporary}, {Op::kReadAll, kTemporary}, {Op::kRename, kTemporary},
        {Op::kWriteAll, kTemporary}, {Op::kReplace, kTemporary},
    };
    EXPECT_EQ(sequence, expected);
    // Counting from 0, call 8 is the rename. It comes after the copy was written (6) and read back
    // (7), so the backup name is given to a copy that has been checked.
    EXPECT_EQ(files_.calls()[8].target, kFirstBackup);
    EXPECT_EQ(files_.calls().back().target, kScenery);
}

// Real files in a folder of the host, with the file named in small letters as installations
// often have it: the name stays, the backup and the result are on disk.
TEST(SaverOnHostFiles, SavesInPlaceAndLeavesABackup) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "zv_saver_host";
    // Clears what an interrupted run may have left; an old backup there would push this run's
    // backup to a numbered name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Binary mode keeps CR LF from being translated on Windows. The stream is a temporary that
    // closes at the end of this statement, so all bytes are written before the saver reads the
    // file.
    std::ofstream(dir / "scenery.cfg", std::ios::binary) << kOriginal;
    const auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };

    platform::HostFileSystem files;
    FakeDialogs dialogs;
    scenery::SceneryFileSaver saver(files, dialogs);
    // The path is taken as UTF-8 and copied byte by byte into an ordinary string, which works for
    // temporary folders with letters outside ASCII and whether or not the library uses a separate
    // UTF-8 character type.
    const std::u8string folder = dir.u8string();
    // Goes straight to the step behind the button, so there is no question and no answer is
    // queued.
    ASSERT_TRUE(saver.SaveSceneryFile(std::string(folder.begin(), folder.end()), 9, EditedRows(),
                                      scenery::LoadedBytesOf(kOriginal)));

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order. After sorting, capitals come before small letters,
    // which puts the backup first.
    std::sort(names.begin(), names.end());
    // Exactly two names: no temporary file remains, and scenery.cfg has kept its small letters
    // although the saver's own paths use capitals.
    EXPECT_EQ(names, (std::vector<std::string>{"SCENERY_Vornalk.CFG", "scenery.cfg"}));
    EXPECT_EQ(read(dir / "scenery.cfg"), kExpected);
    EXPECT_EQ(read(dir / "SCENERY_Vornalk.CFG"), kOriginal);
    fs::remove_all(dir);
}

}  // namespace
