// The registry read under Wine: string values of a key of HKEY_LOCAL_MACHINE that the test writes
// and removes again.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/registry_win32.h"

namespace {

const wchar_t kTestKey[] = L"SOFTWARE\\Vornalk Tests\\Registry Read";
const char kTestKeyUtf8[] = "SOFTWARE\\Vornalk Tests\\Registry Read";

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kTestKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(key_);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTestKey);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vornalk Tests");
    }
    void Set(const wchar_t* name, const std::wstring& data, bool withNul = true) {
        const DWORD bytes = DWORD((data.size() + (withNul ? 1 : 0)) * sizeof(wchar_t));
        ASSERT_EQ(RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes),
                  ERROR_SUCCESS);
    }

    HKEY key_ = nullptr;
    platform::Win32Registry registry_;
};

TEST_F(RegistryTest, StringValuesAsUtf8) {
    Set(L"EXE Path", L"C:\\Program Files\\Microsoft Games\\Flight Simulator 9");
    Set(L"Other", L"C:\\Spiele\\Z\u00fcrich");
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "EXE Path"),
              std::optional<std::string>("C:\\Program Files\\Microsoft Games\\Flight Simulator 9"));
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "exe path"),
              std::optional<std::string>("C:\\Program Files\\Microsoft Games\\Flight Simulator 9"));
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "Other"),
              std::optional<std::string>("C:\\Spiele\\Z\xC3\xBCrich"));
}

TEST_F(RegistryTest, ValueStoredWithoutItsNulKeepsEveryCharacter) {
    Set(L"EXE Path", L"C:\\FS9", false);
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "EXE Path"), std::optional<std::string>("C:\\FS9"));
    Set(L"EXE Path", L"");
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "EXE Path"), std::optional<std::string>(""));
}

TEST_F(RegistryTest, MissingKeyOrValueGivesNothing) {
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "EXE Path"), std::nullopt);
    EXPECT_EQ(registry_.ReadMachineString("SOFTWARE\\Vornalk Tests\\No Such Key", "EXE Path"), std::nullopt);
    Set(L"EXE Path", std::wstring(5000, L'x'));  // longer than the reading buffer
    EXPECT_EQ(registry_.ReadMachineString(kTestKeyUtf8, "EXE Path"), std::nullopt);
}

}  // namespace
