// An in-memory file system for tests, with faults on demand: any call can be made to fail, files
// can be read-only or in use, folders protected or gone, and the disk can run full part-way
// through a write. Names compare without regard to case; every call is recorded.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace platform {

class FakeFileSystem : public FileSystem {
public:
    enum class Op : uint8_t {
        kExists,
        kReadAll,
        kWriteAll,
        kReplace,
        kRemove,
        kRename,
        kCheckReplaceable,
        kSize,
        kFinalPath,
        kCount
    };
    struct Call {
        Op op;
        std::string path;
        std::string target;  // Replace and Rename only
        FileErrorKind result;
        bool operator==(const Call&) const = default;
    };

    FileStatus Exists(std::string_view path, bool& exists) override;
    FileStatus ReadAll(std::string_view path, std::string& bytes) override;
    FileStatus Size(std::string_view path, uint64_t& size) override;
    FileStatus WriteAll(std::string_view path, std::string_view bytes, Create mode) override;
    FileStatus Replace(std::string_view source, std::string_view target) override;
    FileStatus Remove(std::string_view path) override;
    FileStatus Rename(std::string_view source, std::string_view target) override;
    FileStatus CheckReplaceable(std::string_view path) override;
    FileStatus FinalPath(std::string_view path, std::string& final) override;

    // Makes `link` a symbolic link to `target`: reads go to the target; a replacement of the
    // link's own name puts a plain file in the place of the link, as a rename does.
    void SetLink(std::string_view link, std::string_view target);
    bool IsLink(std::string_view path) const { return links_.contains(Key(path)); }

    // The folder and every folder above it.
    void AddFolder(std::string_view path);
    // Takes the folder away with everything in it, as when a drive is removed.
    void RemoveFolder(std::string_view path);
    // Files in a protected folder cannot be created, replaced or removed.
    void SetProtected(std::string_view folder, bool isProtected);
    // Creates or overwrites a file; its folder is added.
    void PutFile(std::string_view path, std::string bytes);
    void SetReadOnly(std::string_view path, bool readOnly);
    // In use by another program: no writing, replacing or removing; with `noReading` no reading.
    void SetInUse(std::string_view path, bool inUse, bool noReading = false);

    // Contents of a file, or nothing when there is none.
    std::optional<std::string> File(std::string_view path) const;
    // Names (as created) of the files directly in a folder, in case-folded order.
    std::vector<std::string> FilesIn(std::string_view folder) const;

    // The call `index` from now (0 is the next call) fails with `kind` and changes nothing.
    void FailCall(size_t index, FileErrorKind kind);
    // Every call of `op` fails with `kind` and changes nothing.
    void FailEvery(Op op, FileErrorKind kind);
    // Room on the disk for this many more bytes; a write that does not fit stores what fits and
    // fails with kDiskFull. Without a limit the disk never runs full.
    void SetFreeBytes(std::optional<size_t> bytes) { freeBytes_ = bytes; }

    const std::vector<Call>& calls() const { return calls_; }
    size_t CallCount() const { return calls_.size(); }
    void ClearCalls() { calls_.clear(); }

    // The system's description for each kind, worded as Windows words them.
    static FileStatus Error(FileErrorKind kind);

private:
    struct Entry {
        std::string name;  // as created
        std::string bytes;
        bool readOnly = false;
        bool inUse = false;
        bool noReading = false;
    };

    static std::string Key(std::string_view path);
    static std::string FolderKey(std::string_view path);
    FileStatus Check(std::string_view path, bool writing) const;
    FileStatus Record(Op op, std::string_view path, std::string_view target, FileStatus status);
    std::optional<FileStatus> InjectedFault(Op op);
    void Store(std::string_view path, std::string bytes);
    void Erase(const std::string& key);

    std::string Resolved(std::string_view path) const;  // the key of the file a read of `path` reaches

    std::map<std::string, Entry> files_;
    std::map<std::string, std::string> links_;  // link key -> target path
    std::set<std::string> folders_;
    std::set<std::string> protected_;
    std::map<size_t, FileErrorKind> failAt_;  // by absolute call number
    std::array<FileErrorKind, size_t(Op::kCount)> failEvery_{};
    std::optional<size_t> freeBytes_;
    std::vector<Call> calls_;
    size_t callNumber_ = 0;  // calls so far, never reset
};

}  // namespace platform
