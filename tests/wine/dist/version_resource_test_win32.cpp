// Every shipped program and the DLL carry the release's version, description and file name in
// their version resource, read as Explorer's Properties read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/wine/common/wine_test_win32.h"

namespace {

std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files;
    std::string all = ZV_SHIPPED;
    for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find('|', start), all.size());
        files.push_back(winetest::WindowsPath(all.substr(start, end - start)));
        start = end + 1;
    }
    return files;
}

std::string FileName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

class VersionResource {
public:
    explicit VersionResource(const std::string& path) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (size == 0) return;
        data_.resize(size);
        if (!GetFileVersionInfoA(path.c_str(), 0, size, data_.data())) data_.clear();
    }
    bool Present() const { return !data_.empty(); }

    const VS_FIXEDFILEINFO* Fixed() {
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(data_.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }
    std::string Text(const std::string& name) {
        void* value = nullptr;
        UINT length = 0;
        const std::string key = "\\StringFileInfo\\040904B0\\" + name;
        if (!VerQueryValueA(data_.data(), key.c_str(), &value, &length) || length == 0) return "(none)";
        return std::string(static_cast<const char*>(value));
    }

private:
    std::vector<char> data_;
};

TEST(VersionResource, EveryShippedFileCarriesTheReleaseVersion) {
    const std::vector<std::string> files = ShippedFiles();
    ASSERT_EQ(files.size(), 4u) << ZV_SHIPPED;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        VersionResource resource(path);
        ASSERT_TRUE(resource.Present());
        const VS_FIXEDFILEINFO* fixed = resource.Fixed();
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, DWORD(ZV_VERSION_MAJOR << 16 | ZV_VERSION_MINOR));
        EXPECT_EQ(fixed->dwFileVersionLS, DWORD(ZV_VERSION_PATCH << 16));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        const bool dll = FileName(path).ends_with(".dll");
        EXPECT_EQ(fixed->dwFileType, DWORD(dll ? VFT_DLL : VFT_APP));
        EXPECT_EQ(resource.Text("FileVersion"), ZV_VERSION_TEXT);
        EXPECT_EQ(resource.Text("ProductVersion"), ZV_VERSION_TEXT);
        EXPECT_EQ(resource.Text("ProductName"), "Vornalk");
        EXPECT_EQ(resource.Text("OriginalFilename"), FileName(path));
        EXPECT_EQ(resource.Text("LegalCopyright"), "Copyright (c) 2026 the Vornalk authors");
        EXPECT_NE(resource.Text("FileDescription"), "(none)");
    }
}

}  // namespace
