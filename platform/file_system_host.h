// The file system operations over the host's own files through the C++ library, for native tests
// and tools. Paths are turned into host paths: "\" becomes "/", and on a host whose names are
// case-sensitive each part of the path is matched without regard to case, as Windows does.
//
// Not for the user's files: the library cannot flush to the disk, tell a locked file or make an
// exclusive create atomic. A file without write permission counts as read-only, also for root.
#pragma once

#include <filesystem>

#include "platform/file_system.h"

namespace platform {

class HostFileSystem : public FileSystem {
public:
    FileStatus Exists(std::string_view path, bool& exists) override;
    FileStatus ReadAll(std::string_view path, std::string& bytes) override;
    FileStatus Size(std::string_view path, uint64_t& size) override;
    FileStatus WriteAll(std::string_view path, std::string_view bytes, Create mode) override;
    FileStatus Replace(std::string_view source, std::string_view target) override;
    FileStatus Remove(std::string_view path) override;
    // A hard link under the new name, then the old name removed: the link fails when the name is
    // taken, so nothing is replaced.
    FileStatus Rename(std::string_view source, std::string_view target) override;
    FileStatus CheckReplaceable(std::string_view path) override;
    FileStatus FinalPath(std::string_view path, std::string& final) override;

    // The host path that `path` names: the existing file or folder of that name in any letter
    // case, else the path as written.
    static std::filesystem::path HostPath(std::string_view path);
};

}  // namespace platform
