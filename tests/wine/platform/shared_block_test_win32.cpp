#include "platform/shared_block_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kBlock = 0x8000;

// Mapped views of this process, counted by their allocation base.
int Views() {
    int views = 0;
    for (uintptr_t at = 0x10000; at < 0x80000000u;) {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) != sizeof info) break;
        if (info.State != MEM_FREE && info.Type == MEM_MAPPED && info.AllocationBase == info.BaseAddress) ++views;
        const uintptr_t next = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return views;
}

std::string Name(const char* what) { return std::string("OpenedBlock test ") + what; }

platform::KernelHandle Create(const std::string& name, uint32_t size, DWORD protect = PAGE_READWRITE) {
    return platform::KernelHandle(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protect, 0, size, name.c_str()));
}

TEST(OpenedBlock, MapsAtMostOneBlockOfAMappingThatCanBeWritten) {
    const int before = Views();
    {
        EXPECT_FALSE(platform::OpenedBlock::Open(Name("missing").c_str(), kBlock));

        const platform::KernelHandle large = Create(Name("large"), 64u << 20);
        const platform::OpenedBlock opened = platform::OpenedBlock::Open(Name("large").c_str(), kBlock);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened.Bytes().size(), kBlock);
        MEMORY_BASIC_INFORMATION info{};
        ASSERT_EQ(VirtualQuery(opened.Bytes().data(), &info, sizeof info), sizeof info);
        EXPECT_LE(info.RegionSize, SIZE_T(kBlock + 0xFFFF));  // not the whole 64 MiB

        const platform::KernelHandle small = Create(Name("small"), 100);
        const platform::OpenedBlock one = platform::OpenedBlock::Open(Name("small").c_str(), kBlock);
        ASSERT_TRUE(one);
        EXPECT_EQ(one.Bytes().size(), 0x1000u);  // the page that holds the mapping
        one.Bytes()[0] = 0x5A;

        const platform::KernelHandle reserved = Create(Name("reserved"), 448u << 20, PAGE_READWRITE | SEC_RESERVE);
        ASSERT_TRUE(reserved);
        EXPECT_FALSE(platform::OpenedBlock::Open(Name("reserved").c_str(), kBlock));
    }
    EXPECT_EQ(Views(), before);
}

// Windows refuses a writable view of a read-only mapping; Wine gives one that can be written.
// Either way nothing is served through a view that cannot be written.
TEST(OpenedBlock, ReadOnlyMappingIsServedOnlyThroughAViewThatCanBeWritten) {
    const platform::KernelHandle readOnly = Create(Name("read-only"), kBlock, PAGE_READONLY);
    ASSERT_TRUE(readOnly);
    const platform::OpenedBlock opened = platform::OpenedBlock::Open(Name("read-only").c_str(), kBlock);
    if (!opened) return;
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_EQ(VirtualQuery(opened.Bytes().data(), &info, sizeof info), sizeof info);
    EXPECT_TRUE(info.Protect & (PAGE_READWRITE | PAGE_EXECUTE_READWRITE)) << std::hex << info.Protect;
}

TEST(OpenedBlock, ImageMappingIsNotServed) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const platform::FileHandle file(
        CreateFileA(path, GENERIC_READ | GENERIC_EXECUTE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file);
    const platform::KernelHandle image(
        CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY | SEC_IMAGE, 0, 0, Name("image").c_str()));
    ASSERT_TRUE(image);
    const platform::OpenedBlock opened = platform::OpenedBlock::Open(Name("image").c_str(), kBlock);
    EXPECT_FALSE(opened);  // its first page is read-only
}

}  // namespace
