// Saving the changed areas into scenery.cfg: the "Save  CFG" button's questions, a backup under a
// name never used before, the slot keys of every changed area written into the file's bytes as
// read at save time, the pass that drops slot lines without value, and the new contents put in
// place of the old in one step through a temporary file in the same folder.
//
// scenery.cfg holds at every moment either all its old bytes or all its new ones, and a backup
// name only ever holds a complete copy (written under the temporary name, read back, then given
// the backup name without replacing anything). When another program changed the file after the
// load, the edits go in only if every changed area's section still holds what the load read.
// A failing step stops the save with one notice that names the file, the step and the system's
// reason; the caller then keeps the table's edits and its changed mark, so the user can save again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/scenery/area_table.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

namespace scenery {

// The slot keys of an area, in the order in which they are written: the keys of the area table's
// slot columns, Flatten.0 to Flatten.9 and Exclude.
inline constexpr size_t kSavedSlotCount = size_t(kSlotCount);
inline constexpr std::array<std::string_view, kSavedSlotCount> kSavedSlotKeys = [] {
    std::array<std::string_view, kSavedSlotCount> keys{};
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = SlotKey(int(i));
    return keys;
}();
static_assert(kSavedSlotKeys[0] == "Flatten.0" && kSavedSlotKeys[kSavedSlotCount - 1] == "Exclude");

// What the save needs of one row of the area table.
struct SaveRow {
    std::string section;   // the row's key: the name of its [Area.nnn] section
    std::string modified;  // the row's Modified column; only a row marked exactly "YES" is written
    std::array<std::string, kSavedSlotCount> slots;  // values in kSavedSlotKeys order; "" = no key
    AreaSnapshot loaded;  // the section as the load read it (of a "YES" row: the others are not written)
};

class ProfileFile;

// The area's section as the loader reads it: Title and Layer as the profile functions give them,
// the slot values whole.
AreaSnapshot ReadAreaSnapshot(const ProfileFile& file, std::string_view section);

// The bytes a table was loaded from, kept to tell whether scenery.cfg still holds them: a save
// compares the file's bytes with them, byte for byte. Copies share the bytes.
struct LoadedBytes {
    std::shared_ptr<const std::string> bytes;  // none before a load: no file matches
    bool Match(std::string_view now) const { return bytes && *bytes == now; }
};
LoadedBytes LoadedBytesOf(std::string bytes);

// The simulator folders of the scenery panel's state.
struct SaveFolders {
    int fsVersion = 0;  // 7 FS2000, 8 FS2002, 9 FS2004, anything else: none
    std::string fsPath2000;
    std::string fsPath2002;
    std::string fsPath2004;
};

inline constexpr std::string_view kSaveTitle = "Saving SCENERY.CFG";
inline constexpr std::string_view kSceneryFileName = "\\SCENERY.CFG";
inline constexpr std::string_view kTemporaryFileName = "\\~Vornalk~";

// folder + "\SCENERY_Vornalk.CFG" for n = 0, folder + "\SCENERY_Vornalk[n].CFG" for n >= 1.
std::string BackupName(std::string_view folder, uint32_t n);

// The file's bytes after the slot-key writes of every "YES" row (only the lines written change,
// one line per new key is inserted) and the pass that drops the lines of the exact form
// "<slot key>=" and ends every line with CR LF.
std::string SavedBytes(std::string bytes, std::span<const SaveRow> rows);

// The line pass alone: lines end at CR LF, LF or a CR alone, as the profile reader splits them;
// every kept line is written with CR LF; a line that is exactly a slot key and "=" is dropped.
std::string DropEmptySlotLines(std::string_view bytes);

// The steps of a save that can fail, for the failure notice.
enum class SaveStep : uint8_t {
    kFindBackupName,
    kReadScenery,
    kCheckScenery,
    kWriteBackup,
    kCheckBackup,
    kNameBackup,
    kWriteTemporary,
    kReplaceScenery,
    kMemory,
    kCount
};

enum class SaveOutcome : uint8_t {
    kNothingChanged,  // "Nothing has changed" was shown
    kDeclined,        // No to "Are you sure?"
    kNoVersion,       // FSVersion names no simulator: nothing saved, nothing shown
    kSaved,           // scenery.cfg holds the saved areas: reload it (LoadSceneryFile)
    kFailed,          // the failure notice was shown; scenery.cfg is as it was
};

class SceneryFileSaver {
public:
    // Area titles in notices are scenery.cfg's bytes, shown through `codePage` (Latin-1 unless told).
    SceneryFileSaver(platform::FileSystem& files, platform::Dialogs& dialogs);
    SceneryFileSaver(platform::FileSystem& files, platform::Dialogs& dialogs, const platform::CodePage& codePage)
        : files_(files), dialogs_(dialogs), codePage_(codePage) {}

    struct Result {
        SaveOutcome outcome;
        std::string folder;  // the folder saved into (kSaved, kFailed); reload from it with the version
        bool operator==(const Result&) const = default;
    };

    // `cmdSave` click. `loaded` holds the bytes the table was loaded from. On kSaved
    // the caller runs LoadSceneryFile(folder, FSVersion), which clears CfgModified; on every other
    // outcome the table and CfgModified stay as they are.
    Result CmdSave(bool cfgModified, const SaveFolders& folders, std::span<const SaveRow> rows,
                   const LoadedBytes& loaded);

    // `SaveSceneryFile`: true when scenery.cfg now holds the saved areas. `version` stays because the
    // caller's contract passes it (cmdSave gives FSVersion); nothing reads it.
    // When the file's bytes are no longer those of `loaded`, every "YES" row's section must still
    // hold the row's `loaded` snapshot, or nothing is written.
    bool SaveSceneryFile(std::string_view folder, int version, std::span<const SaveRow> rows,
                         const LoadedBytes& loaded);

private:
    // `scenery` is folder + "\SCENERY.CFG", `target` the file it names in the end (itself, or
    // the file a link points to), `temporary` the temporary file beside `target`.
    bool Save(std::string_view folder, const std::string& scenery, const std::string& target,
              const std::string& temporary, std::span<const SaveRow> rows, const LoadedBytes& loaded);
    // Reads scenery.cfg into `bytes` and checks that the save may go ahead: the edits still fit
    // the file, and `target` can be replaced. False when a notice has said why not.
    bool Prepare(const std::string& scenery, const std::string& target, std::span<const SaveRow> rows,
                 const LoadedBytes& loaded, std::string& bytes);
    bool ChangedOutside(const std::string& scenery, std::string_view notScenery,
                        const std::vector<const SaveRow*>& changed);
    bool Fail(SaveStep step, std::string_view file, std::string_view sceneryPath, const platform::FileStatus& status,
              std::string_view afterwards = {});

    platform::FileSystem& files_;
    platform::Dialogs& dialogs_;
    const platform::CodePage& codePage_;
};

}  // namespace scenery
