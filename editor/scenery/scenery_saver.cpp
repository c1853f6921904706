// The save: the file read and checked (the edits still fit it, it can be replaced), the backup
// (written under the temporary name, flushed, read back, then given its name), the new bytes
// built in memory from the file as it is on disk now, then the temporary file in the same folder
// replacing scenery.cfg in one step. Nothing before that step changes scenery.cfg, and that step
// either happens or not.
#include "editor/scenery/scenery_saver.h"

#include <limits>
#include <new>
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
    {SaveStep::kCheckScenery, "checking that the file can be replaced"},
    {SaveStep::kWriteBackup, "writing the backup copy"},
    {SaveStep::kCheckBackup, "checking the backup copy"},
    {SaveStep::kNameBackup, "giving the backup copy its name"},
    {SaveStep::kWriteTemporary, "writing the new contents to a temporary file"},
    {SaveStep::kReplaceScenery, "putting the new contents in place of the old ones"},
    {SaveStep::kMemory, "making room in memory for the file"},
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

FileStatus OutOfMemory() { return {FileErrorKind::kOther, 0, "There is not enough memory."}; }

// Areas named in a notice: at most this many, then how many more.
constexpr size_t kNamedAreas = 10;

constexpr std::string_view kGeneralSection = "General";

}  // namespace

AreaSnapshot ReadAreaSnapshot(const ProfileFile& file, std::string_view section) {
    static constexpr std::array<std::string_view, 2 + kSavedSlotCount> kKeys = [] {
        std::array<std::string_view, 2 + kSavedSlotCount> keys{"Title", "Layer"};
        for (size_t i = 0; i < kSavedSlotCount; ++i) keys[2 + i] = kSavedSlotKeys[i];
        return keys;
    }();
    static constexpr ProfileFile::KeySet kKeySet{kKeys};
    std::array<std::string_view, kKeys.size()> raw;
    file.GetRawValues(section, kKeySet, raw);
    AreaSnapshot area;
    area.title = ProfileFile::BufferedValue(raw[0]);
    area.layer = ProfileFile::BufferedValue(raw[1]);
    for (size_t i = 0; i < kSavedSlotCount; ++i) area.slots[i] = ProfileFile::WholeValue(raw[2 + i]);
    return area;
}

LoadedBytes LoadedBytesOf(std::string bytes) { return {std::make_shared<const std::string>(std::move(bytes))}; }

SceneryFileSaver::SceneryFileSaver(platform::FileSystem& files, platform::Dialogs& dialogs)
    : SceneryFileSaver(files, dialogs, []() -> const platform::CodePage& {
          static const platform::Latin1CodePage latin1;
          return latin1;
      }()) {}

std::string BackupName(std::string_view folder, uint32_t n) {
    std::string name(folder);
    if (n == 0) return name + "\\SCENERY_Vornalk.CFG";
    return name + "\\SCENERY_Vornalk[" + std::to_string(n) + "].CFG";
}

std::string DropEmptySlotLines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    // Lines end as the profile reader ends them: at CR LF, at LF and at a CR alone. Lines that
    // end in CR LF and stay are copied in runs.
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    const char* run = data;  // the kept lines not yet copied begin here
    for (const char* line = data; line < end;) {
        const char* lineEnd = FindLineEnd(line, end);
        const bool crLf = lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n';
        const char* next = lineEnd == end ? end : lineEnd + (crLf ? 2 : 1);
        const bool dropped = IsSlotKeyLine(std::string_view(line, size_t(lineEnd - line)));
        if (dropped || !crLf) {
            out.append(run, size_t(line - run));
            if (!dropped) out.append(line, size_t(lineEnd - line)).append("\r\n");
            run = next;
        }
        line = next;
    }
    out.append(run, size_t(end - run));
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
                                                   std::span<const SaveRow> rows, const LoadedBytes& loaded) {
    if (!cfgModified) {
        dialogs_.Notify("Nothing has changed", kSaveTitle);
        return {SaveOutcome::kNothingChanged, {}};
    }
    if (!dialogs_.AskYesNo("Are you sure?", kSaveTitle)) return {SaveOutcome::kDeclined, {}};
    const std::string* folder = FolderOf(folders);
    if (folder == nullptr) return {SaveOutcome::kNoVersion, {}};
    const bool saved = SaveSceneryFile(*folder, folders.fsVersion, rows, loaded);
    return {saved ? SaveOutcome::kSaved : SaveOutcome::kFailed, *folder};
}

bool SceneryFileSaver::SaveSceneryFile(std::string_view folder, [[maybe_unused]] int version,
                                       std::span<const SaveRow> rows, const LoadedBytes& loaded) {
    const std::string scenery = std::string(folder) + std::string(kSceneryFileName);
    std::string temporary = std::string(folder) + std::string(kTemporaryFileName);
    try {
        // A scenery.cfg that is a link: the file it points to is the one replaced, through a
        // temporary file beside it, and the link stays. Backups stay beside the link.
        std::string target;
        if (FileStatus s = files_.FinalPath(scenery, target); !s.ok())
            return Fail(SaveStep::kReadScenery, scenery, scenery, s);
        if (target != scenery) {
            const size_t slash = target.find_last_of("\\/");
            temporary = (slash == std::string::npos ? std::string() : target.substr(0, slash)) +
                        std::string(kTemporaryFileName);
        }
        return Save(folder, scenery, target, temporary, rows, loaded);
    } catch (const std::bad_alloc&) {
        // Nothing has replaced scenery.cfg: the failure came before the last step or in it.
        files_.Remove(temporary);
        return Fail(SaveStep::kMemory, scenery, scenery, OutOfMemory());
    }
}

bool SceneryFileSaver::Prepare(const std::string& scenery, const std::string& target, std::span<const SaveRow> rows,
                               const LoadedBytes& loaded, std::string& bytes) {
    if (FileStatus s = files_.ReadAll(scenery, bytes); !s.ok())
        return Fail(SaveStep::kReadScenery, scenery, scenery, s);
    if (!loaded.Match(bytes)) {
        // Another program wrote the file after the load: the edits may go in only where the
        // sections they change are still as the load read them.
        const ProfileFile now(bytes);
        if (!now.SectionHasEntries(kGeneralSection))
            return ChangedOutside(
                scenery,
                NotTextReason(bytes).empty() ? "it has no [General] section with entries" : NotTextReason(bytes), {});
        std::vector<const SaveRow*> changed;
        for (const SaveRow& row : rows)
            if (row.modified == "YES" && ReadAreaSnapshot(now, row.section) != row.loaded) changed.push_back(&row);
        if (!changed.empty()) return ChangedOutside(scenery, {}, changed);
    }
    if (FileStatus s = files_.CheckReplaceable(target); !s.ok())
        return Fail(SaveStep::kCheckScenery, target, scenery, s);
    return true;
}

bool SceneryFileSaver::Save(std::string_view folder, const std::string& scenery, const std::string& target,
                            const std::string& temporary, std::span<const SaveRow> rows, const LoadedBytes& loaded) {
    // A save that cannot succeed makes no backup: the checks come first.
    std::string old;
    if (!Prepare(scenery, target, rows, loaded, old)) return false;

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
    // The notice may have stood for a while: the file as it is now, checked again.
    if (!Prepare(scenery, target, rows, loaded, old)) return false;

    // The backup: a complete copy under the temporary name first, then its own name. A kill at any
    // moment leaves at most a stray temporary file, never a partial backup.
    const auto dropTemporary = [&](SaveStep step, std::string_view file, const FileStatus& s) {
        std::string afterwards;
        if (FileStatus removed = files_.Remove(temporary); !removed.ok() && removed.kind != FileErrorKind::kNotFound)
            afterwards = "The temporary file " + temporary + " could not be removed: " + removed.reason;
        return Fail(step, file, scenery, s, afterwards);
    };
    if (FileStatus s = files_.WriteAll(temporary, old, platform::FileSystem::Create::kReplace); !s.ok())
        return dropTemporary(SaveStep::kWriteBackup, temporary, s);
    {
        std::string copy;
        FileStatus s = files_.ReadAll(temporary, copy);
        if (s.ok() && copy != old) s = BackupMismatch();  // a wrong copy is no backup
        if (!s.ok()) return dropTemporary(SaveStep::kCheckBackup, temporary, s);
    }
    if (FileStatus s = files_.Rename(temporary, backup); !s.ok())
        return dropTemporary(SaveStep::kNameBackup, backup, s);

    const std::string saved = SavedBytes(std::move(old), rows);
    if (FileStatus s = files_.WriteAll(temporary, saved, platform::FileSystem::Create::kReplace); !s.ok())
        return dropTemporary(SaveStep::kWriteTemporary, temporary, s);
    if (FileStatus s = files_.Replace(temporary, target); !s.ok())
        return dropTemporary(SaveStep::kReplaceScenery, target, s);
    return true;
}

bool SceneryFileSaver::ChangedOutside(const std::string& scenery, std::string_view notScenery,
                                      const std::vector<const SaveRow*>& changed) {
    std::string text = "SCENERY.CFG was not saved: another program has changed it since it was opened here";
    if (!notScenery.empty()) {
        text += ", and it is no longer a scenery.cfg file: ";
        text += notScenery;
        text += ".";
    } else {
        text += ".\n\nAreas changed since then:";
        for (size_t i = 0; i < changed.size() && i < kNamedAreas; ++i)
            text += "\n" + changed[i]->section + " \"" + codePage_.ToUtf8(changed[i]->loaded.title) + "\"";
        if (changed.size() > kNamedAreas) text += "\nand " + std::to_string(changed.size() - kNamedAreas) + " more";
    }
    text += "\n\nFile: ";
    text += scenery;
    text += "\n\n";
    text += scenery;
    text += " has not been changed and no backup was made. The edits are kept in the table: open the file again "
            "(close the scenery panel and open it) to see it as it is now, then make them again.";
    dialogs_.Notify(text, kSaveTitle);
    return false;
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
