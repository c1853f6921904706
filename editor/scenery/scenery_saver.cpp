// The save: backup first (written, flushed and read back), the new bytes built in memory from the
// file as it is on disk now, then a temporary file in the same folder that replaces scenery.cfg
// in one step. Nothing before that step changes scenery.cfg, and that step either happens or not.
#include "editor/scenery/scenery_saver.h"

#include <limits>
#include <utility>

#include "editor/scenery/profile_file.h"

namespace scenery {

namespace {

using platform::FileErrorKind;
using platform::FileStatus;

struct VersionFolder {
    int version;
    std::string SaveFolders::*folder;
};
inline constexpr VersionFolder kVersionFolders[] = {
    {9, &SaveFolders::fsPath2004},
    {8, &SaveFolders::fsPath2002},
    {7, &SaveFolders::fsPath2000},
};
constexpr bool VersionsUnique() {
    for (size_t i = 0; i < std::size(kVersionFolders); ++i)
        for (size_t j = i + 1; j < std::size(kVersionFolders); ++j)
            if (kVersionFolders[i].version == kVersionFolders[j].version) return false;
    return true;
}
static_assert(VersionsUnique(), "kVersionFolders: one folder per version");

struct StepText {
    SaveStep step;
    std::string_view doing;  // completes "... failed while <doing>"
};
inline constexpr std::array<StepText, size_t(SaveStep::kCount)> kStepTexts{{
    {SaveStep::kFindBackupName, "looking for a free backup name"},
    {SaveStep::kReadScenery, "reading the file"},
    {SaveStep::kWriteBackup, "writing the backup copy"},
    {SaveStep::kCheckBackup, "checking the backup copy"},
    {SaveStep::kWriteTemporary, "writing the new contents to a temporary file"},
    {SaveStep::kReplaceScenery, "putting the new contents in place of the old ones"},
}};
constexpr bool StepTextsInOrder() {
    for (size_t i = 0; i < kStepTexts.size(); ++i)
        if (size_t(kStepTexts[i].step) != i || kStepTexts[i].doing.empty()) return false;
    return true;
}
static_assert(StepTextsInOrder(), "kStepTexts: one row per step, in enum order");

struct KindAdvice {
    FileErrorKind kind;
    std::string_view advice;  // what the user can do about it; may be empty
};
inline constexpr std::array<KindAdvice, size_t(FileErrorKind::kCount)> kKindAdvice{{
    {FileErrorKind::kNone, ""},
    {FileErrorKind::kNotFound, "The file is not there."},
    {FileErrorKind::kFolderNotFound, "The folder is not there: it, or its drive, may have been removed or renamed."},
    {FileErrorKind::kExists, "A file of that name is already there."},
    {FileErrorKind::kReadOnly, "The file is read-only: clear its read-only attribute."},
    {FileErrorKind::kAccessDenied,
     "The folder needs write permission, or Vornalk must run with the rights to write there "
     "(as an administrator)."},
    {FileErrorKind::kInUse, "Another program, perhaps the simulator, is using the file: close it."},
    {FileErrorKind::kDiskFull, "The disk is full: make room on it."},
    {FileErrorKind::kOther, ""},
}};
constexpr bool AdviceInOrder() {
    for (size_t i = 0; i < kKindAdvice.size(); ++i)
        if (size_t(kKindAdvice[i].kind) != i) return false;
    return true;
}
static_assert(AdviceInOrder(), "kKindAdvice: one row per kind, in enum order");

constexpr bool IsSlotKeyLine(std::string_view line) {
    if (line.empty() || line.back() != '=') return false;
    line.remove_suffix(1);
    for (const std::string_view key : kSavedSlotKeys)
        if (line == key) return true;
    return false;
}
static_assert(IsSlotKeyLine("Flatten.0=") && IsSlotKeyLine("Exclude=") && !IsSlotKeyLine("flatten.0=") &&
              !IsSlotKeyLine("Flatten.0 =") && !IsSlotKeyLine("Exclude=x") && !IsSlotKeyLine(" Exclude="));

const std::string* FolderOf(const SaveFolders& folders) {
    for (const VersionFolder& row : kVersionFolders)
        if (row.version == folders.fsVersion) return &(folders.*row.folder);
    return nullptr;
}

FileStatus BackupMismatch() {
    return {FileErrorKind::kOther, 0, "The backup copy read back differs from SCENERY.CFG."};
}

}  // namespace

std::string BackupName(std::string_view folder, uint32_t n) {
    std::string name(folder);
    if (n == 0) return name + "\\SCENERY_Vornalk.CFG";
    return name + "\\SCENERY_Vornalk[" + std::to_string(n) + "].CFG";
}

std::string DropEmptySlotLines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    // Lines end as the profile reader ends them: at CR LF, at LF and at a CR alone.
    while (!bytes.empty()) {
        const size_t end = bytes.find_first_of("\r\n");
        const std::string_view line = bytes.substr(0, end);
        size_t next = bytes.size();
        if (end != std::string_view::npos)
            next = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
        bytes.remove_prefix(next);
        if (IsSlotKeyLine(line)) continue;
        out.append(line);
        out.append("\r\n");
    }
    return out;
}

std::string SavedBytes(std::string bytes, std::span<const SaveRow> rows) {
    ProfileFile profile(std::move(bytes));
    for (const SaveRow& row : rows) {
        if (row.modified != "YES") continue;
        for (size_t i = 0; i < kSavedSlotCount; ++i) profile.WriteString(row.section, kSavedSlotKeys[i], row.slots[i]);
    }
    return DropEmptySlotLines(profile.Bytes());
}

SceneryFileSaver::Result SceneryFileSaver::CmdSave(bool cfgModified, const SaveFolders& folders,
                                                   std::span<const SaveRow> rows) {
    if (!cfgModified) {
        dialogs_.Notify("Nothing has changed", kSaveTitle);
        return {SaveOutcome::kNothingChanged, {}};
    }
    if (!dialogs_.AskYesNo("Are you sure?", kSaveTitle)) return {SaveOutcome::kDeclined, {}};
    const std::string* folder = FolderOf(folders);
    if (folder == nullptr) return {SaveOutcome::kNoVersion, {}};
    const bool saved = SaveSceneryFile(*folder, folders.fsVersion, rows);
    return {saved ? SaveOutcome::kSaved : SaveOutcome::kFailed, *folder};
}

bool SceneryFileSaver::SaveSceneryFile(std::string_view folder, [[maybe_unused]] int version,
                                       std::span<const SaveRow> rows) {
    const std::string scenery = std::string(folder) + std::string(kSceneryFileName);
    const std::string temporary = std::string(folder) + std::string(kTemporaryFileName);

    // The first name not taken; backups that are there are never touched.
    std::string backup;
    for (uint32_t n = 0;; ++n) {
        backup = BackupName(folder, n);
        bool exists = false;
        if (FileStatus s = files_.Exists(backup, exists); !s.ok())
            return Fail(SaveStep::kFindBackupName, backup, scenery, s);
        if (!exists) break;
        if (n == std::numeric_limits<uint32_t>::max())
            return Fail(SaveStep::kFindBackupName, backup, scenery,
                        {FileErrorKind::kExists, 0, "Every backup name is taken."});
    }
    dialogs_.Notify("Old SCENERY.CFG will be renamed in " + backup, kSaveTitle);

    std::string old;
    if (FileStatus s = files_.ReadAll(scenery, old); !s.ok()) return Fail(SaveStep::kReadScenery, scenery, scenery, s);

    if (FileStatus s = files_.WriteAll(backup, old, platform::FileSystem::Create::kNew); !s.ok()) {
        // Only a copy this save began may go; a name someone else took meanwhile stays theirs.
        if (s.kind != FileErrorKind::kExists) files_.Remove(backup);
        return Fail(SaveStep::kWriteBackup, backup, scenery, s);
    }
    {
        std::string copy;
        FileStatus s = files_.ReadAll(backup, copy);
        if (s.ok() && copy != old) {
            files_.Remove(backup);  // a wrong copy is no backup
            s = BackupMismatch();
        }
        if (!s.ok()) return Fail(SaveStep::kCheckBackup, backup, scenery, s);
    }

    const std::string saved = SavedBytes(std::move(old), rows);
    FileStatus s = files_.WriteAll(temporary, saved, platform::FileSystem::Create::kReplace);
    SaveStep step = SaveStep::kWriteTemporary;
    std::string_view failedFile = temporary;
    if (s.ok()) {
        s = files_.Replace(temporary, scenery);
        step = SaveStep::kReplaceScenery;
        failedFile = scenery;
    }
    if (s.ok()) return true;

    std::string afterwards;
    if (FileStatus removed = files_.Remove(temporary); !removed.ok() && removed.kind != FileErrorKind::kNotFound)
        afterwards = "The temporary file " + temporary + " could not be removed: " + removed.reason;
    return Fail(step, failedFile, scenery, s, afterwards);
}

bool SceneryFileSaver::Fail(SaveStep step, std::string_view file, std::string_view sceneryPath,
                            const FileStatus& status, std::string_view afterwards) {
    std::string text = "SCENERY.CFG was not saved: the save failed while ";
    text += kStepTexts[size_t(step)].doing;
    text += ".\n\nFile: ";
    text += file;
    text += "\nReason: ";
    text += status.reason.empty() ? "error " + std::to_string(status.code) : status.reason;
    if (const std::string_view advice = kKindAdvice[size_t(status.kind)].advice; !advice.empty()) {
        text += "\n";
        text += advice;
    }
    if (!afterwards.empty()) {
        text += "\n";
        text += afterwards;
    }
    text += "\n\n";
    text += sceneryPath;
    text += " has not been changed and the edits are kept: save again when the cause is put right.";
    dialogs_.Notify(text, kSaveTitle);
    return false;
}

}  // namespace scenery
