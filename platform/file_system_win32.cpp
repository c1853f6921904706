// Whole-file operations over CreateFileW, ReadFile, WriteFile, FlushFileBuffers, MoveFileExW and
// DeleteFileW, all present since Windows 2000, so nothing is looked up at run time.
//
// The replacement is MoveFileExW rather than ReplaceFileW: a rename within one folder is a single
// step on NTFS and FAT alike, while ReplaceFileW has failure modes that leave the replaced file
// under another name (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) and is refused by some network shares.
#include "platform/file_system_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <climits>

#include "platform/handle_win32.h"
#include "platform/wide_text_win32.h"

namespace platform {

namespace {

struct ErrorKindRow {
    DWORD code;
    FileErrorKind kind;
};
// System errors by what the user can do about them; codes not listed are kOther.
constexpr ErrorKindRow kErrorKinds[] = {
    {ERROR_FILE_NOT_FOUND, FileErrorKind::kNotFound},
    {ERROR_PATH_NOT_FOUND, FileErrorKind::kFolderNotFound},
    {ERROR_INVALID_DRIVE, FileErrorKind::kFolderNotFound},
    {ERROR_NOT_READY, FileErrorKind::kFolderNotFound},
    {ERROR_BAD_NETPATH, FileErrorKind::kFolderNotFound},
    {ERROR_BAD_NET_NAME, FileErrorKind::kFolderNotFound},
    {ERROR_DEV_NOT_EXIST, FileErrorKind::kFolderNotFound},
    {ERROR_DIRECTORY, FileErrorKind::kFolderNotFound},
    {ERROR_FILE_EXISTS, FileErrorKind::kExists},
    {ERROR_ALREADY_EXISTS, FileErrorKind::kExists},
    {ERROR_ACCESS_DENIED, FileErrorKind::kAccessDenied},
    {ERROR_WRITE_PROTECT, FileErrorKind::kAccessDenied},
    {ERROR_PRIVILEGE_NOT_HELD, FileErrorKind::kAccessDenied},
    {ERROR_SHARING_VIOLATION, FileErrorKind::kInUse},
    {ERROR_LOCK_VIOLATION, FileErrorKind::kInUse},
    {ERROR_USER_MAPPED_FILE, FileErrorKind::kInUse},
    {ERROR_DISK_FULL, FileErrorKind::kDiskFull},
    {ERROR_HANDLE_DISK_FULL, FileErrorKind::kDiskFull},
    {1295, FileErrorKind::kDiskFull},  // ERROR_DISK_QUOTA_EXCEEDED, not in every SDK's headers
};
constexpr bool CodesUnique() {
    for (size_t i = 0; i < std::size(kErrorKinds); ++i)
        for (size_t j = i + 1; j < std::size(kErrorKinds); ++j)
            if (kErrorKinds[i].code == kErrorKinds[j].code) return false;
    return true;
}
static_assert(CodesUnique(), "kErrorKinds: each system error once");

// Pieces of at most this size per ReadFile or WriteFile call.
constexpr DWORD kChunkBytes = 1u << 20;

std::string SystemText(DWORD code) {
    wchar_t text[512];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                   DWORD(std::size(text)), nullptr);
    std::wstring_view view(text, n);
    while (!view.empty() && (view.back() == L'\r' || view.back() == L'\n' || view.back() == L' '))
        view.remove_suffix(1);
    return Narrow(view);
}

bool HasReadOnlyAttribute(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The status for system error `code`; `target` is the file the failed call was about.
FileStatus StatusOf(DWORD code, const std::wstring& target) {
    FileErrorKind kind = FileErrorKind::kOther;
    for (const ErrorKindRow& row : kErrorKinds)
        if (row.code == code) kind = row.kind;
    if (kind == FileErrorKind::kAccessDenied && HasReadOnlyAttribute(target)) kind = FileErrorKind::kReadOnly;
    return {kind, uint32_t(code), SystemText(code)};
}

// A rename over a file or a deletion of one that another program holds open without sharing its
// deletion fails with "access denied", as a lack of rights does. Opening the file for deletion
// with every kind of sharing allowed fails only in the first case, with a sharing violation.
bool HeldOpenElsewhere(const std::wstring& path) {
    FileHandle probe(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return !probe && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The status of a failed rename or deletion of `target`.
FileStatus ChangeFailure(DWORD code, const std::wstring& target) {
    if (code == ERROR_ACCESS_DENIED && HeldOpenElsewhere(target)) code = ERROR_SHARING_VIOLATION;
    return StatusOf(code, target);
}

FileStatus LastError(const std::wstring& target) {
    const DWORD code = GetLastError();
    return StatusOf(code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE, target);
}

std::wstring ToWide(std::string_view text, UINT codePage, DWORD flags) {
    if (text.empty() || text.size() > size_t(INT_MAX)) return {};
    const int n = MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), int(text.size()), out.data(), n);
    return out;
}

}  // namespace

std::wstring Win32FileSystem::WidePath(std::string_view path) {
    std::wstring wide = ToWide(path, CP_UTF8, MB_ERR_INVALID_CHARS);
    if (wide.empty() && !path.empty()) wide = ToWide(path, CP_ACP, 0);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    // Long paths need the prefix, which only takes full paths with "\" separators.
    const bool drivePath = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
    if (wide.size() >= MAX_PATH && drivePath) wide.insert(0, L"\\\\?\\");
    return wide;
}

FileStatus Win32FileSystem::Exists(std::string_view path, bool& exists) {
    const std::wstring wide = WidePath(path);
    exists = GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (exists) return FileStatus::Ok();
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME ||
        code == ERROR_INVALID_DRIVE || code == ERROR_BAD_NETPATH || code == ERROR_BAD_NET_NAME ||
        code == ERROR_NOT_READY)
        return FileStatus::Ok();
    return StatusOf(code, wide);
}

FileStatus Win32FileSystem::ReadAll(std::string_view path, std::string& bytes) {
    bytes.clear();
    const std::wstring wide = WidePath(path);
    FileHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return LastError(wide);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) return LastError(wide);
    if (size.QuadPart > LONGLONG(INT_MAX)) return StatusOf(ERROR_FILE_TOO_LARGE, wide);
    std::string contents(size_t(size.QuadPart), '\0');
    size_t done = 0;
    while (done < contents.size()) {
        const DWORD want = DWORD(std::min<size_t>(contents.size() - done, kChunkBytes));
        DWORD got = 0;
        if (!ReadFile(file.Get(), contents.data() + done, want, &got, nullptr)) return LastError(wide);
        if (got == 0) break;  // the file became shorter meanwhile
        done += got;
    }
    contents.resize(done);
    bytes = std::move(contents);
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::WriteAll(std::string_view path, std::string_view bytes, Create mode) {
    const std::wstring wide = WidePath(path);
    // Windows refuses to overwrite a read-only file; an emulator running as root may not.
    if (mode == Create::kReplace && HasReadOnlyAttribute(wide)) return StatusOf(ERROR_ACCESS_DENIED, wide);
    FileHandle file(CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr,
                                mode == Create::kNew ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastError(wide);
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = DWORD(std::min<size_t>(bytes.size() - done, kChunkBytes));
        DWORD wrote = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, want, &wrote, nullptr)) return LastError(wide);
        if (wrote == 0) return StatusOf(ERROR_DISK_FULL, wide);
        done += wrote;
    }
    if (!FlushFileBuffers(file.Get())) return LastError(wide);
    if (!file.Close()) return LastError(wide);
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::Replace(std::string_view source, std::string_view target) {
    const std::wstring from = WidePath(source);
    const std::wstring to = WidePath(target);
    // Refused before the move for the same reason as in WriteAll.
    if (HasReadOnlyAttribute(to)) return StatusOf(ERROR_ACCESS_DENIED, to);
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return StatusOf(code, from);
        return ChangeFailure(code, to);
    }
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::Remove(std::string_view path) {
    const std::wstring wide = WidePath(path);
    if (HasReadOnlyAttribute(wide)) return StatusOf(ERROR_ACCESS_DENIED, wide);
    if (!DeleteFileW(wide.c_str())) return ChangeFailure(GetLastError(), wide);
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::Rename(std::string_view source, std::string_view target) {
    const std::wstring from = WidePath(source);
    const std::wstring to = WidePath(target);
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) return StatusOf(code, from);
        return StatusOf(code, to);
    }
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::CheckReplaceable(std::string_view path) {
    const std::wstring wide = WidePath(path);
    if (HasReadOnlyAttribute(wide)) return StatusOf(ERROR_ACCESS_DENIED, wide);
    FileHandle file(CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastError(wide);
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::Size(std::string_view path, uint64_t& size) {
    size = 0;
    const std::wstring wide = WidePath(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data)) return LastError(wide);
    size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return FileStatus::Ok();
}

FileStatus Win32FileSystem::FinalPath(std::string_view path, std::string& final) {
    final = std::string(path);
    using GetFinalPath = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
    static const GetFinalPath getFinalPath = [] {
        HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
        return kernel32 ? reinterpret_cast<GetFinalPath>(
                              reinterpret_cast<void*>(GetProcAddress(kernel32, "GetFinalPathNameByHandleW")))
                        : nullptr;
    }();
    if (!getFinalPath) return FileStatus::Ok();
    const std::wstring wide = WidePath(path);
    FileHandle file(CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return LastError(wide);
    std::wstring resolved(32768, L'\0');
    const DWORD n = getFinalPath(file.Get(), resolved.data(), DWORD(resolved.size()), 0);  // normalised, DOS name
    if (n == 0 || n >= resolved.size()) return FileStatus::Ok();
    resolved.resize(n);
    if (resolved.starts_with(L"\\\\?\\UNC\\"))
        resolved.replace(0, 8, L"\\\\");
    else if (resolved.starts_with(L"\\\\?\\"))
        resolved.erase(0, 4);
    const std::wstring given = wide.starts_with(L"\\\\?\\") ? wide.substr(4) : wide;
    // The same name in other letters is no link (a name outside ASCII that differs only in case
    // is taken as the other file's name, which is the same file).
    const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    if (std::equal(resolved.begin(), resolved.end(), given.begin(), given.end(),
                   [&](wchar_t a, wchar_t b) { return fold(a) == fold(b); }))
        return FileStatus::Ok();
    final = Narrow(resolved);
    return FileStatus::Ok();
}

}  // namespace platform
