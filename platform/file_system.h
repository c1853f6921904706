// Whole-file reads and writes, existence tests, atomic replacement and removal, as the scenery
// file saver needs them. Every operation says how it failed, in the system's own words.
//
// Paths are UTF-8 text with "\" between folders, as the editor builds them (folder + "\name").
// File contents are bytes, passed through unchanged: scenery.cfg is single-byte text in the
// system code page and is never converted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What went wrong, in the terms a user can act on. kNone is success.
enum class FileErrorKind : uint8_t {
    kNone,
    kNotFound,        // the file does not exist
    kFolderNotFound,  // a folder of the path does not exist (removed, renamed, drive gone)
    kExists,          // a new file was asked for and one of that name exists
    kReadOnly,        // the file has the read-only attribute
    kAccessDenied,    // no right to write or read there (a protected folder, a permission)
    kInUse,           // another program has the file open or locked
    kDiskFull,        // no room left on the disk
    kOther,
    kCount
};

struct FileKindName {
    FileErrorKind kind;
    std::string_view name;  // for logs and test output
};
inline constexpr std::array<FileKindName, size_t(FileErrorKind::kCount)> kFileErrorKinds{{
    {FileErrorKind::kNone, "none"},
    {FileErrorKind::kNotFound, "not found"},
    {FileErrorKind::kFolderNotFound, "folder not found"},
    {FileErrorKind::kExists, "exists"},
    {FileErrorKind::kReadOnly, "read-only"},
    {FileErrorKind::kAccessDenied, "access denied"},
    {FileErrorKind::kInUse, "in use"},
    {FileErrorKind::kDiskFull, "disk full"},
    {FileErrorKind::kOther, "other"},
}};
constexpr bool FileKindsInOrder() {
    for (size_t i = 0; i < kFileErrorKinds.size(); ++i)
        if (size_t(kFileErrorKinds[i].kind) != i || kFileErrorKinds[i].name.empty()) return false;
    return true;
}
static_assert(FileKindsInOrder(), "kFileErrorKinds: one named row per kind, in enum order");

constexpr std::string_view FileErrorKindName(FileErrorKind kind) {
    return size_t(kind) < kFileErrorKinds.size() ? kFileErrorKinds[size_t(kind)].name : "?";
}

// The outcome of one operation.
struct FileStatus {
    FileErrorKind kind = FileErrorKind::kNone;
    uint32_t code = 0;   // the system's error number (GetLastError, errno); 0 when none applies
    std::string reason;  // the system's description of `code`, without a trailing line end

    bool ok() const { return kind == FileErrorKind::kNone; }
    static FileStatus Ok() { return {}; }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // `exists` tells whether a file or folder of that name is there. A failure to find out (no
    // right to look, for example) is an error, not "absent".
    virtual FileStatus Exists(std::string_view path, bool& exists) = 0;

    // The whole file, byte for byte.
    virtual FileStatus ReadAll(std::string_view path, std::string& bytes) = 0;

    // The file's size in bytes, without reading it.
    virtual FileStatus Size(std::string_view path, uint64_t& size) = 0;

    enum class Create : uint8_t {
        kNew,      // fail with kExists when a file of that name is there: nothing is overwritten
        kReplace,  // create, or empty and overwrite an existing file
    };
    // Writes `bytes` as the file's whole contents and returns only when they are on the disk
    // (flushed). A failure part-way may leave a partly written file behind: the caller removes it.
    virtual FileStatus WriteAll(std::string_view path, std::string_view bytes, Create mode) = 0;

    // Puts `source` in the place of `target` in one step: at every moment `target` holds either
    // its old or its new contents. Both lie in the same folder. A read-only or locked `target`
    // makes it fail and stay as it was.
    virtual FileStatus Replace(std::string_view source, std::string_view target) = 0;

    virtual FileStatus Remove(std::string_view path) = 0;

    // Gives `source` the name `target` in one step, within one folder, and never replaces
    // anything: a file of that name makes it fail with kExists and both stay as they were.
    virtual FileStatus Rename(std::string_view source, std::string_view target) = 0;

    // Whether Replace(..., `path`) could put another file in the place of `path` now: the file is
    // there, has no read-only attribute and opens with the access a replacement needs (no other
    // program holds it open without letting it be replaced, and the folder lets it go).
    virtual FileStatus CheckReplaceable(std::string_view path) = 0;

    // The file that `path` names in the end: where `path` is a symbolic link, the file it points
    // to; otherwise `path` itself. Systems without file links give `path`.
    virtual FileStatus FinalPath(std::string_view path, std::string& final) = 0;
};

}  // namespace platform
