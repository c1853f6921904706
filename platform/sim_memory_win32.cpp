// Regions through VirtualQuery, which never faults, in place of the old IsBadReadPtr/IsBadWritePtr
// probes that touch the memory and can trip guard pages.
#include "platform/sim_memory_win32.h"

#include <windows.h>

#include <algorithm>

namespace platform {
namespace {

constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD kReadable = kWritable | PAGE_READONLY | PAGE_EXECUTE_READ;

// The part of the address space that can hold the process's memory at all.
struct ApplicationRange {
    uint64_t first;
    uint64_t end;
};

ApplicationRange Applications() {
    static const ApplicationRange range = [] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return ApplicationRange{reinterpret_cast<uintptr_t>(info.lpMinimumApplicationAddress),
                                uint64_t(reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress)) + 1};
    }();
    return range;
}

}  // namespace

bool ProtectionAllows(uint32_t protect, Access access) {
    if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    return (protect & 0xFF & (access == Access::kWrite ? kWritable : kReadable)) != 0;
}

MemoryRegion ProcessMemory::Query(uint32_t address) {
    const ApplicationRange applications = Applications();
    if (address < applications.first) return {0, applications.first, nullptr, false, false};
    if (address >= applications.end) return {applications.end, kAddressSpaceEnd, nullptr, false, false};

    MEMORY_BASIC_INFORMATION info{};
    const uint64_t page = address & ~uint64_t(0xFFF);
    if (VirtualQuery(reinterpret_cast<const void*>(uintptr_t(address)), &info, sizeof info) != sizeof info)
        return {page, page + 0x1000, nullptr, false, false};
    const uint64_t base = reinterpret_cast<uintptr_t>(info.BaseAddress);
    const uint64_t end = std::min<uint64_t>(base + info.RegionSize, applications.end);
    if (base > address || end <= address) return {page, page + 0x1000, nullptr, false, false};

    MemoryRegion region{base, end, nullptr, false, false};
    if (info.State == MEM_COMMIT) {
        region.readable = ProtectionAllows(info.Protect, Access::kRead);
        region.writable = ProtectionAllows(info.Protect, Access::kWrite);
    }
    if (region.readable) region.bytes = reinterpret_cast<uint8_t*>(uintptr_t(base));
    return region;
}

}  // namespace platform
