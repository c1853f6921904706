// The floor of reading a file: its bytes into memory with one call of the system's plainest read
// (one fread natively, one ReadFile under Windows), after learning its size.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace bench {

// The whole file (a path with "\" or "/" between folders); nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// The file system the editor reads and writes with in this tree (the host's natively, Windows'
// in the win32 tree), for benchmarks that time the editor's own file access.
platform::FileSystem& EditorFileSystem();

}  // namespace bench
