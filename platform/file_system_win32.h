// The file system operations on Windows, through the wide-character API so that folders with any
// characters work.
//
// Paths come in as UTF-8. A path that is not valid UTF-8 is taken to be in the system code page
// (ANSI), the form the registry's A functions hand out, so a folder read that way works as well.
// A path of MAX_PATH characters or more gets the "\\?\" prefix. File contents pass unchanged.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace platform {

class Win32FileSystem : public FileSystem {
public:
    FileStatus Exists(std::string_view path, bool& exists) override;
    FileStatus ReadAll(std::string_view path, std::string& bytes) override;
    // GetFileAttributesExW: the size from the folder entry, the file not opened.
    FileStatus Size(std::string_view path, uint64_t& size) override;
    // Written through one handle that shares nothing, flushed with FlushFileBuffers before closing.
    FileStatus WriteAll(std::string_view path, std::string_view bytes, Create mode) override;
    // MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: one rename within the
    // folder. A read-only target is refused before the move.
    FileStatus Replace(std::string_view source, std::string_view target) override;
    FileStatus Remove(std::string_view path) override;
    // MoveFileExW with MOVEFILE_WRITE_THROUGH and without MOVEFILE_REPLACE_EXISTING.
    FileStatus Rename(std::string_view source, std::string_view target) override;
    // The read-only attribute, then an opening for deletion with every kind of sharing allowed:
    // what MoveFileExW needs of the file it replaces.
    FileStatus CheckReplaceable(std::string_view path) override;
    // GetFinalPathNameByHandleW, looked up at run time (Windows Vista on; Windows XP has no file
    // links and gives `path`). A final path that differs from `path` only in letter case is `path`.
    FileStatus FinalPath(std::string_view path, std::string& final) override;

    // The UTF-16 path the W functions are given for `path`.
    static std::wstring WidePath(std::string_view path);
};

}  // namespace platform
