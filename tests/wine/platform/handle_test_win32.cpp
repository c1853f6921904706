#include "platform/handle_win32.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

bool IsOpenKernelHandle(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

platform::KernelHandle NewEvent() { return platform::KernelHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr)); }

TEST(UniqueHandle, EmptyValueComesFromTheTraits) {
    platform::KernelHandle kernel;
    platform::FileHandle file;
    EXPECT_FALSE(kernel);
    EXPECT_EQ(kernel.Get(), nullptr);
    EXPECT_FALSE(file);
    EXPECT_EQ(file.Get(), INVALID_HANDLE_VALUE);
    // A null file handle is a handle value the traits do not treat as "none".
    EXPECT_FALSE(platform::FileHandle(INVALID_HANDLE_VALUE));
    EXPECT_TRUE(kernel.Close());
    EXPECT_TRUE(file.Close());
}

TEST(UniqueHandle, DestructorAndResetReleaseAndKeepTheLastError) {
    HANDLE raw = nullptr;
    {
        platform::KernelHandle event = NewEvent();
        raw = event.Get();
        ASSERT_TRUE(IsOpenKernelHandle(raw));
        SetLastError(ERROR_FILE_NOT_FOUND);
    }
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(IsOpenKernelHandle(raw));

    platform::KernelHandle event = NewEvent();
    raw = event.Get();
    event.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    EXPECT_FALSE(IsOpenKernelHandle(raw));
    EXPECT_TRUE(IsOpenKernelHandle(event.Get()));
}

TEST(UniqueHandle, MovesOwnershipAndReleasesWhatItOverwrites) {
    platform::KernelHandle first = NewEvent();
    platform::KernelHandle second = NewEvent();
    const HANDLE firstRaw = first.Get();
    const HANDLE secondRaw = second.Get();

    platform::KernelHandle moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(moved.Get(), firstRaw);

    moved = std::move(second);
    EXPECT_FALSE(IsOpenKernelHandle(firstRaw));
    EXPECT_EQ(moved.Get(), secondRaw);
    EXPECT_TRUE(IsOpenKernelHandle(secondRaw));

    const HANDLE detached = moved.Detach();
    EXPECT_FALSE(moved);
    EXPECT_TRUE(IsOpenKernelHandle(detached));
    CloseHandle(detached);
}

TEST(UniqueHandle, CloseReportsAFailedReleaseWithItsError) {
    HANDLE raw = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(CloseHandle(raw));
    platform::KernelHandle stale(raw);  // already closed elsewhere
    SetLastError(0);
    EXPECT_FALSE(stale.Close());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(stale);
    EXPECT_TRUE(stale.Close());  // nothing left to release

    platform::KernelHandle event = NewEvent();
    const HANDLE eventRaw = event.Get();
    EXPECT_TRUE(event.Close());
    EXPECT_FALSE(IsOpenKernelHandle(eventRaw));
}

TEST(UniqueHandle, ViewsGdiObjectsIconsAndAtomsAreReleasedByTheirOwnFunction) {
    platform::KernelHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr));
    ASSERT_TRUE(mapping);
    platform::MappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_TRUE(view);
    void* const address = view.Get();
    EXPECT_TRUE(view.Close());
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_EQ(VirtualQuery(address, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.State, DWORD(MEM_FREE));

    platform::Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
    const HBRUSH rawBrush = brush.Get();
    EXPECT_EQ(GetObjectType(rawBrush), DWORD(OBJ_BRUSH));
    EXPECT_TRUE(brush.Close());
    EXPECT_EQ(GetObjectType(rawBrush), 0u);

    platform::GdiRegion region(CreateRectRgn(0, 0, 4, 4));
    EXPECT_EQ(GetObjectType(region.Get()), DWORD(OBJ_REGION));
    EXPECT_TRUE(region.Close());

    const BYTE andMask[4] = {0xFF, 0, 0, 0};
    const BYTE xorMask[4] = {};
    platform::Icon icon(CreateIcon(nullptr, 1, 1, 1, 1, andMask, xorMask));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon.Close());

    platform::GlobalAtom atom(GlobalAddAtomA("UniqueHandle test atom"));
    ASSERT_TRUE(atom);
    EXPECT_EQ(GlobalFindAtomA("UniqueHandle test atom"), atom.Get());
    EXPECT_TRUE(atom.Close());
    EXPECT_EQ(GlobalFindAtomA("UniqueHandle test atom"), ATOM(0));
}

}  // namespace
