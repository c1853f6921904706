// A simulator installation as the prefix's registry names it: the "EXE Path" of a simulator's key
// below HKEY_LOCAL_MACHINE, set or removed for the life of the object. The key and the value as
// they were before, or their absence, come back at the end: other tests of the same prefix may
// have registered a simulator of their own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/handle_win32.h"

namespace winetest {

struct RegistryKeyTraits {
    using Type = HKEY;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type key) noexcept { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using RegistryKey = platform::UniqueHandle<RegistryKeyTraits>;

class RegisteredSimulator {
public:
    // `key` below HKEY_LOCAL_MACHINE, for example "SOFTWARE\...\Flight Simulator\9.0"; `folder`
    // the "EXE Path" to hold, or nothing for a key without one.
    RegisteredSimulator(std::wstring key, const std::optional<std::wstring>& folder) : key_(std::move(key)) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_QUERY_VALUE, &opened) == ERROR_SUCCESS) {
            const RegistryKey existing(opened);
            existed_ = true;
            before_ = Value(existing.Get());
        }
        if (!folder) {
            set_ = !existed_ || Remove();
            return;
        }
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                            nullptr) != ERROR_SUCCESS)
            return;
        const RegistryKey created(opened);
        set_ = Write(created.Get(), *folder);
    }
    ~RegisteredSimulator() {
        if (!existed_) {
            RegDeleteKeyW(HKEY_LOCAL_MACHINE, key_.c_str());
            return;
        }
        if (!before_) {
            Remove();
            return;
        }
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) return;
        const RegistryKey key(opened);
        Write(key.Get(), *before_);
    }
    RegisteredSimulator(const RegisteredSimulator&) = delete;
    RegisteredSimulator& operator=(const RegisteredSimulator&) = delete;

    // The registry holds what was asked.
    bool Set() const { return set_; }

private:
    static std::optional<std::wstring> Value(HKEY key) {
        wchar_t value[4096] = {};
        DWORD bytes = sizeof value - sizeof(wchar_t), type = 0;
        if (RegQueryValueExW(key, L"EXE Path", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        return std::wstring(value);
    }
    static bool Write(HKEY key, const std::wstring& folder) {
        return RegSetValueExW(key, L"EXE Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                              DWORD((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    bool Remove() const {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) return false;
        const RegistryKey key(opened);
        const LSTATUS status = RegDeleteValueW(key.Get(), L"EXE Path");
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }

    std::wstring key_;
    bool existed_ = false;
    std::optional<std::wstring> before_;
    bool set_ = false;
};

}  // namespace winetest
