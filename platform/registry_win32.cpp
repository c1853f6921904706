// Registry reads through the wide-character functions, so that folder names outside the system
// code page arrive intact; the text is handed on as UTF-8.
#include "platform/registry_win32.h"

#include <windows.h>

#include <vector>

#include "platform/handle_win32.h"
#include "platform/wide_text_win32.h"

namespace platform {
namespace {

struct RegistryKeyTraits {
    using Type = HKEY;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type key) noexcept { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using RegistryKey = UniqueHandle<RegistryKeyTraits>;

// The value's data may fill the buffer: room for a text of 4095 characters and its NUL.
constexpr DWORD kValueChars = 4096;

}  // namespace

std::optional<std::string> Win32Registry::ReadMachineString(std::string_view keyPath, std::string_view name) {
    const std::wstring widePath = Widen(keyPath);
    const std::wstring wideName = Widen(name);
    HKEY opened = nullptr;
    // KEY_WOW64_32KEY: the 32-bit view also in a 64-bit build; 32-bit Windows ignores the flag.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, widePath.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &opened) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const RegistryKey key(opened);
    std::vector<wchar_t> buffer(kValueChars, L'\0');
    DWORD type = 0;
    DWORD bytes = kValueChars * sizeof(wchar_t);
    if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    // The count includes the terminating NUL when the value has one; a value stored without it
    // keeps all its characters.
    std::wstring_view text(buffer.data(), bytes / sizeof(wchar_t));
    if (const size_t nul = text.find(L'\0'); nul != std::wstring_view::npos) text = text.substr(0, nul);
    return Narrow(text);
}

}  // namespace platform
