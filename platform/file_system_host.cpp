// Host files through std::filesystem and file streams; errno carries the system's reason.
#include "platform/file_system_host.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

fs::path FromUtf8(std::string_view text) {
    std::u8string u8;
    u8.reserve(text.size());
    for (const char c : text) u8.push_back(char8_t(c == '\\' ? '/' : c));
    return fs::path(u8);
}

std::string ReasonOf(std::error_code ec) {
    std::string text = ec.message();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

bool IsReadOnly(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    return !ec && fs::is_regular_file(st) && (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

FileStatus Failure(FileErrorKind kind, std::error_code ec) { return {kind, uint32_t(ec.value()), ReasonOf(ec)}; }

// Sorts a library error into the kinds the editor tells apart; `target` is the file it was about.
FileStatus FromError(std::error_code ec, const fs::path& target) {
    const std::error_condition c = ec.default_error_condition();
    FileErrorKind kind = FileErrorKind::kOther;
    if (c == std::errc::no_such_file_or_directory) {
        std::error_code ignored;
        kind = fs::is_directory(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ignored)
                   ? FileErrorKind::kNotFound
                   : FileErrorKind::kFolderNotFound;
    } else if (c == std::errc::not_a_directory) {
        kind = FileErrorKind::kFolderNotFound;
    } else if (c == std::errc::file_exists) {
        kind = FileErrorKind::kExists;
    } else if (c == std::errc::permission_denied || c == std::errc::operation_not_permitted ||
               c == std::errc::read_only_file_system) {
        kind = IsReadOnly(target) ? FileErrorKind::kReadOnly : FileErrorKind::kAccessDenied;
    } else if (c == std::errc::no_space_on_device || c == std::errc::file_too_large) {
        kind = FileErrorKind::kDiskFull;
    } else if (c == std::errc::device_or_resource_busy || c == std::errc::text_file_busy) {
        kind = FileErrorKind::kInUse;
    }
    return Failure(kind, ec);
}

// A stream failure leaves its cause in errno; some libraries leave errno at 0 for short writes.
FileStatus FromErrno(const fs::path& target, int fallback) {
    const int e = errno != 0 ? errno : fallback;
    return FromError(std::error_code(e, std::generic_category()), target);
}

FileStatus ReadOnlyFailure() {
    return Failure(FileErrorKind::kReadOnly, std::make_error_code(std::errc::permission_denied));
}

}  // namespace

fs::path HostFileSystem::HostPath(std::string_view path) {
    const fs::path written = FromUtf8(path);
    fs::path resolved = written.root_path();
    bool matching = true;  // every part so far exists on the host
    for (const fs::path& part : written.relative_path()) {
        fs::path next = resolved / part;
        std::error_code ec;
        if (matching && !fs::exists(next, ec)) {
            matching = false;
            const std::u8string wanted = part.u8string();
            const fs::path folder = resolved.empty() ? fs::path(".") : resolved;
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
                const std::u8string name = it->path().filename().u8string();
                if (SameNameIgnoringCase({reinterpret_cast<const char*>(name.data()), name.size()},
                                         {reinterpret_cast<const char*>(wanted.data()), wanted.size()})) {
                    next = resolved / it->path().filename();
                    matching = true;
                    break;
                }
            }
        }
        resolved = std::move(next);
    }
    return resolved;
}

FileStatus HostFileSystem::Exists(std::string_view path, bool& exists) {
    std::error_code ec;
    const fs::path p = HostPath(path);
    exists = fs::exists(p, ec);
    if (ec) {
        exists = false;
        return FromError(ec, p);
    }
    return FileStatus::Ok();
}

namespace {

std::FILE* OpenForReading(const fs::path& p) {
#ifdef _WIN32
    return _wfopen(p.c_str(), L"rb");
#else
    return std::fopen(p.c_str(), "rb");
#endif
}

}  // namespace

FileStatus HostFileSystem::ReadAll(std::string_view path, std::string& bytes) {
    const fs::path p = HostPath(path);
    bytes.clear();
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenForReading(p), &std::fclose);
    if (!in) return FromErrno(p, ENOENT);
    // The size it has now in one read, then pieces of a fixed size until the end, as the file may
    // change length while it is read.
    size_t expected = 0;
    if (std::fseek(in.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(in.get());
        if (size > 0) expected = size_t(size);
    }
    std::rewind(in.get());
    constexpr size_t kPiece = 1 << 16;
    for (size_t piece = expected + 1;; piece = kPiece) {
        const size_t done = bytes.size();
        bytes.resize(done + piece);
        const size_t got = std::fread(bytes.data() + done, 1, piece, in.get());
        bytes.resize(done + got);
        if (got < piece) break;
    }
    if (std::ferror(in.get())) return FromErrno(p, EIO);
    return FileStatus::Ok();
}

FileStatus HostFileSystem::WriteAll(std::string_view path, std::string_view bytes, Create mode) {
    const fs::path p = HostPath(path);
    std::error_code ec;
    if (fs::exists(p, ec)) {
        if (mode == Create::kNew) return Failure(FileErrorKind::kExists, std::make_error_code(std::errc::file_exists));
        if (IsReadOnly(p)) return ReadOnlyFailure();
    }
    errno = 0;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) return FromErrno(p, EACCES);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    if (!out) return FromErrno(p, EIO);
    out.close();
    if (!out) return FromErrno(p, EIO);
    return FileStatus::Ok();
}

FileStatus HostFileSystem::Replace(std::string_view source, std::string_view target) {
    const fs::path from = HostPath(source);
    const fs::path to = HostPath(target);
    if (IsReadOnly(to)) return ReadOnlyFailure();
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        std::error_code ignored;
        return FromError(ec, fs::exists(from, ignored) ? to : from);
    }
    return FileStatus::Ok();
}

FileStatus HostFileSystem::Remove(std::string_view path) {
    const fs::path p = HostPath(path);
    if (IsReadOnly(p)) return ReadOnlyFailure();
    std::error_code ec;
    if (!fs::remove(p, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return FromError(ec, p);
    }
    return FileStatus::Ok();
}

FileStatus HostFileSystem::Rename(std::string_view source, std::string_view target) {
    const fs::path from = HostPath(source);
    const fs::path to = HostPath(target);
    std::error_code ec;
    fs::create_hard_link(from, to, ec);
    if (ec) {
        std::error_code ignored;
        return FromError(ec, fs::exists(from, ignored) ? to : from);
    }
    fs::remove(from, ec);
    if (ec) return FromError(ec, from);
    return FileStatus::Ok();
}

FileStatus HostFileSystem::CheckReplaceable(std::string_view path) {
    const fs::path p = HostPath(path);
    std::error_code ec;
    if (!fs::exists(p, ec)) return FromError(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory), p);
    if (IsReadOnly(p)) return ReadOnlyFailure();
    return FileStatus::Ok();
}

FileStatus HostFileSystem::Size(std::string_view path, uint64_t& size) {
    const fs::path p = HostPath(path);
    std::error_code ec;
    size = uint64_t(fs::file_size(p, ec));
    if (ec) {
        size = 0;
        return FromError(ec, p);
    }
    return FileStatus::Ok();
}

FileStatus HostFileSystem::FinalPath(std::string_view path, std::string& final) {
    final = std::string(path);
    const fs::path p = HostPath(path);
    std::error_code ec;
    if (!fs::is_symlink(p, ec)) return FileStatus::Ok();
    const fs::path target = fs::canonical(p, ec);
    if (ec) return FromError(ec, p);
    const std::u8string u8 = target.u8string();
    final.assign(u8.begin(), u8.end());
    return FileStatus::Ok();
}

}  // namespace platform
