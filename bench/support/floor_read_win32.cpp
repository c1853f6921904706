// One ReadFile of the whole file, under Windows.
#include <windows.h>

#include "bench/support/floor_read.h"
#include "platform/file_system_win32.h"
#include "platform/handle_win32.h"

namespace bench {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    const platform::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart >= 0x40000000) return std::nullopt;
    std::string bytes(size_t(size.QuadPart), '\0');
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data(), DWORD(bytes.size()), &got, nullptr) || got != bytes.size())
        return std::nullopt;
    return bytes;
}

platform::FileSystem& EditorFileSystem() {
    static platform::Win32FileSystem files;
    return files;
}

}  // namespace bench
