// One fread of the whole file, natively; the win32 tree has floor_read_win32.cpp.
#ifndef _WIN32
#include "bench/support/floor_read.h"

#include <cstdio>
#include <memory>

#include "platform/file_system_host.h"

namespace bench {

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::string host = path;
    for (char& c : host) c = c == '\\' ? '/' : c;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(host.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return std::nullopt;
    const long size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
    std::string bytes(size_t(size), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return std::nullopt;
    return bytes;
}

platform::FileSystem& EditorFileSystem() {
    static platform::HostFileSystem files;
    return files;
}

}  // namespace bench
#endif
