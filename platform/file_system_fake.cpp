// In-memory files with injected faults.
#include "platform/file_system_fake.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

struct KindText {
    FileErrorKind kind;
    uint32_t code;
    std::string_view reason;
};
// The Windows error each kind stands for, with the system's words for it.
constexpr std::array<KindText, size_t(FileErrorKind::kCount)> kKindTexts{{
    {FileErrorKind::kNone, 0, ""},
    {FileErrorKind::kNotFound, 2, "The system cannot find the file specified."},
    {FileErrorKind::kFolderNotFound, 3, "The system cannot find the path specified."},
    {FileErrorKind::kExists, 80, "The file exists."},
    {FileErrorKind::kReadOnly, 5, "Access is denied."},
    {FileErrorKind::kAccessDenied, 5, "Access is denied."},
    {FileErrorKind::kInUse, 32, "The process cannot access the file because it is being used by another process."},
    {FileErrorKind::kDiskFull, 112, "There is not enough space on the disk."},
    {FileErrorKind::kOther, 1117, "The request could not be performed because of an I/O device error."},
}};
constexpr bool KindTextsInOrder() {
    for (size_t i = 0; i < kKindTexts.size(); ++i)
        if (size_t(kKindTexts[i].kind) != i || (i != 0 && kKindTexts[i].reason.empty())) return false;
    return true;
}
static_assert(KindTextsInOrder(), "kKindTexts: one row per kind, in enum order");

}  // namespace

FileStatus FakeFileSystem::Error(FileErrorKind kind) {
    const KindText& row = kKindTexts[size_t(kind)];
    return {row.kind, row.code, std::string(row.reason)};
}

std::string FakeFileSystem::Key(std::string_view path) {
    std::string key(path);
    for (char& c : key) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    while (key.size() > 1 && key.back() == '\\') key.pop_back();
    return key;
}

std::string FakeFileSystem::FolderKey(std::string_view path) {
    const std::string key = Key(path);
    const size_t slash = key.rfind('\\');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

void FakeFileSystem::AddFolder(std::string_view path) {
    std::string key = Key(path);
    while (!key.empty()) {
        folders_.insert(key);
        const size_t slash = key.rfind('\\');
        if (slash == std::string::npos) break;
        key.resize(slash);
    }
}

void FakeFileSystem::RemoveFolder(std::string_view path) {
    const std::string key = Key(path);
    const std::string below = key + '\\';
    std::erase_if(folders_, [&](const std::string& f) { return f == key || f.starts_with(below); });
    for (auto it = files_.begin(); it != files_.end();) {
        if (it->first.starts_with(below)) {
            if (freeBytes_) *freeBytes_ += it->second.bytes.size();
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
}

void FakeFileSystem::SetProtected(std::string_view folder, bool isProtected) {
    if (isProtected)
        protected_.insert(Key(folder));
    else
        protected_.erase(Key(folder));
}

void FakeFileSystem::PutFile(std::string_view path, std::string bytes) {
    AddFolder(FolderKey(path));
    Entry& e = files_[Key(path)];
    e.name = std::string(path);
    e.bytes = std::move(bytes);
}

void FakeFileSystem::SetReadOnly(std::string_view path, bool readOnly) {
    if (auto it = files_.find(Key(path)); it != files_.end()) it->second.readOnly = readOnly;
}

void FakeFileSystem::SetInUse(std::string_view path, bool inUse, bool noReading) {
    if (auto it = files_.find(Key(path)); it != files_.end()) {
        it->second.inUse = inUse;
        it->second.noReading = inUse && noReading;
    }
}

std::optional<std::string> FakeFileSystem::File(std::string_view path) const {
    const auto it = files_.find(Key(path));
    if (it == files_.end()) return std::nullopt;
    return it->second.bytes;
}

std::vector<std::string> FakeFileSystem::FilesIn(std::string_view folder) const {
    const std::string key = Key(folder);
    std::vector<std::string> names;
    for (const auto& [k, e] : files_) {
        if (FolderKey(k) != key) continue;
        const size_t slash = e.name.find_last_of("\\/");
        names.push_back(slash == std::string::npos ? e.name : e.name.substr(slash + 1));
    }
    return names;
}

void FakeFileSystem::FailCall(size_t index, FileErrorKind kind) { failAt_[callNumber_ + index] = kind; }

void FakeFileSystem::FailEvery(Op op, FileErrorKind kind) { failEvery_[size_t(op)] = kind; }

std::optional<FileStatus> FakeFileSystem::InjectedFault(Op op) {
    const size_t number = callNumber_++;
    if (const auto it = failAt_.find(number); it != failAt_.end()) {
        const FileErrorKind kind = it->second;
        failAt_.erase(it);
        return Error(kind);
    }
    if (failEvery_[size_t(op)] != FileErrorKind::kNone) return Error(failEvery_[size_t(op)]);
    return std::nullopt;
}

FileStatus FakeFileSystem::Record(Op op, std::string_view path, std::string_view target, FileStatus status) {
    calls_.push_back({op, std::string(path), std::string(target), status.kind});
    return status;
}

FileStatus FakeFileSystem::Check(std::string_view path, bool writing) const {
    const std::string folder = FolderKey(path);
    if (!folder.empty() && !folders_.contains(folder)) return Error(FileErrorKind::kFolderNotFound);
    const auto it = files_.find(Key(path));
    if (it != files_.end() && (it->second.noReading || (writing && it->second.inUse)))
        return Error(FileErrorKind::kInUse);
    if (writing && protected_.contains(folder)) return Error(FileErrorKind::kAccessDenied);
    if (writing && it != files_.end() && it->second.readOnly) return Error(FileErrorKind::kReadOnly);
    return FileStatus::Ok();
}

void FakeFileSystem::Erase(const std::string& key) {
    const auto it = files_.find(key);
    if (it == files_.end()) return;
    if (freeBytes_) *freeBytes_ += it->second.bytes.size();
    files_.erase(it);
}

FileStatus FakeFileSystem::Exists(std::string_view path, bool& exists) {
    exists = false;
    if (auto fault = InjectedFault(Op::kExists)) return Record(Op::kExists, path, {}, std::move(*fault));
    const std::string key = Key(path);
    exists = files_.contains(key) || folders_.contains(key) || links_.contains(key);
    return Record(Op::kExists, path, {}, FileStatus::Ok());
}

FileStatus FakeFileSystem::ReadAll(std::string_view path, std::string& bytes) {
    bytes.clear();
    if (auto fault = InjectedFault(Op::kReadAll)) return Record(Op::kReadAll, path, {}, std::move(*fault));
    if (FileStatus s = Check(path, false); !s.ok()) return Record(Op::kReadAll, path, {}, std::move(s));
    const auto it = files_.find(Resolved(path));
    if (it == files_.end()) return Record(Op::kReadAll, path, {}, Error(FileErrorKind::kNotFound));
    bytes = it->second.bytes;
    return Record(Op::kReadAll, path, {}, FileStatus::Ok());
}

FileStatus FakeFileSystem::Size(std::string_view path, uint64_t& size) {
    size = 0;
    if (auto fault = InjectedFault(Op::kSize)) return Record(Op::kSize, path, {}, std::move(*fault));
    if (FileStatus s = Check(path, false); !s.ok()) return Record(Op::kSize, path, {}, std::move(s));
    const auto it = files_.find(Resolved(path));
    if (it == files_.end()) return Record(Op::kSize, path, {}, Error(FileErrorKind::kNotFound));
    size = it->second.bytes.size();
    return Record(Op::kSize, path, {}, FileStatus::Ok());
}

FileStatus FakeFileSystem::WriteAll(std::string_view path, std::string_view bytes, Create mode) {
    if (auto fault = InjectedFault(Op::kWriteAll)) return Record(Op::kWriteAll, path, {}, std::move(*fault));
    const std::string key = Key(path);
    const auto it = files_.find(key);
    if (mode == Create::kNew && it != files_.end())
        return Record(Op::kWriteAll, path, {}, Error(FileErrorKind::kExists));
    if (FileStatus s = Check(path, true); !s.ok()) return Record(Op::kWriteAll, path, {}, std::move(s));

    size_t fits = bytes.size();
    if (freeBytes_) {
        const size_t available = *freeBytes_ + (it != files_.end() ? it->second.bytes.size() : 0);
        fits = std::min(fits, available);
        *freeBytes_ = available - fits;
    }
    Entry& e = files_[key];
    if (e.name.empty()) e.name = std::string(path);
    e.bytes.assign(bytes.substr(0, fits));
    if (fits < bytes.size()) return Record(Op::kWriteAll, path, {}, Error(FileErrorKind::kDiskFull));
    return Record(Op::kWriteAll, path, {}, FileStatus::Ok());
}

FileStatus FakeFileSystem::Replace(std::string_view source, std::string_view target) {
    if (auto fault = InjectedFault(Op::kReplace)) return Record(Op::kReplace, source, target, std::move(*fault));
    const std::string from = Key(source);
    const std::string to = Key(target);
    if (FileStatus s = Check(source, true); !s.ok()) return Record(Op::kReplace, source, target, std::move(s));
    if (!files_.contains(from)) return Record(Op::kReplace, source, target, Error(FileErrorKind::kNotFound));
    if (FileStatus s = Check(target, true); !s.ok()) return Record(Op::kReplace, source, target, std::move(s));
    if (from == to) return Record(Op::kReplace, source, target, FileStatus::Ok());
    links_.erase(to);  // a rename onto a link's name replaces the link itself
    Entry moved = std::move(files_[from]);
    files_.erase(from);
    if (const auto old = files_.find(to); old != files_.end()) {
        moved.name = old->second.name;  // the target keeps its name as written
        Erase(to);
    } else {
        moved.name = std::string(target);
    }
    files_[to] = std::move(moved);
    return Record(Op::kReplace, source, target, FileStatus::Ok());
}

FileStatus FakeFileSystem::Remove(std::string_view path) {
    if (auto fault = InjectedFault(Op::kRemove)) return Record(Op::kRemove, path, {}, std::move(*fault));
    if (FileStatus s = Check(path, true); !s.ok()) return Record(Op::kRemove, path, {}, std::move(s));
    const std::string key = Key(path);
    if (!files_.contains(key)) return Record(Op::kRemove, path, {}, Error(FileErrorKind::kNotFound));
    Erase(key);
    return Record(Op::kRemove, path, {}, FileStatus::Ok());
}

FileStatus FakeFileSystem::Rename(std::string_view source, std::string_view target) {
    if (auto fault = InjectedFault(Op::kRename)) return Record(Op::kRename, source, target, std::move(*fault));
    const std::string from = Key(source);
    const std::string to = Key(target);
    if (FileStatus s = Check(source, true); !s.ok()) return Record(Op::kRename, source, target, std::move(s));
    if (!files_.contains(from)) return Record(Op::kRename, source, target, Error(FileErrorKind::kNotFound));
    if (FileStatus s = Check(target, true); !s.ok()) return Record(Op::kRename, source, target, std::move(s));
    if (files_.contains(to) || folders_.contains(to))
        return Record(Op::kRename, source, target, Error(FileErrorKind::kExists));
    Entry moved = std::move(files_[from]);
    files_.erase(from);
    moved.name = std::string(target);
    files_[to] = std::move(moved);
    return Record(Op::kRename, source, target, FileStatus::Ok());
}

FileStatus FakeFileSystem::CheckReplaceable(std::string_view path) {
    if (auto fault = InjectedFault(Op::kCheckReplaceable))
        return Record(Op::kCheckReplaceable, path, {}, std::move(*fault));
    if (FileStatus s = Check(path, true); !s.ok()) return Record(Op::kCheckReplaceable, path, {}, std::move(s));
    if (!files_.contains(Resolved(path)))
        return Record(Op::kCheckReplaceable, path, {}, Error(FileErrorKind::kNotFound));
    return Record(Op::kCheckReplaceable, path, {}, FileStatus::Ok());
}

void FakeFileSystem::SetLink(std::string_view link, std::string_view target) {
    AddFolder(FolderKey(link));
    files_.erase(Key(link));
    links_[Key(link)] = std::string(target);
}

std::string FakeFileSystem::Resolved(std::string_view path) const {
    const auto link = links_.find(Key(path));
    return link == links_.end() ? Key(path) : Key(link->second);
}

FileStatus FakeFileSystem::FinalPath(std::string_view path, std::string& final) {
    final = std::string(path);
    if (auto fault = InjectedFault(Op::kFinalPath)) return Record(Op::kFinalPath, path, {}, std::move(*fault));
    if (const auto link = links_.find(Key(path)); link != links_.end()) final = link->second;
    return Record(Op::kFinalPath, path, {}, FileStatus::Ok());
}

}  // namespace platform
