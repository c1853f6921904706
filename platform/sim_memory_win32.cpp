// Range tests over the process's own pages through VirtualQuery, which never faults, in place of
// the old IsBadReadPtr/IsBadWritePtr probes that touch the memory and can trip guard pages.
#include "platform/sim_memory_win32.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace {

enum class Access { kRead, kWrite };

bool ProtectionAllows(DWORD protect, Access access) {
    if (protect & (PAGE_GUARD | PAGE_NOACCESS)) return false;
    const DWORD base = protect & 0xFF;
    const DWORD writable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const DWORD readable = writable | PAGE_READONLY | PAGE_EXECUTE_READ;
    return (base & (access == Access::kWrite ? writable : readable)) != 0;
}

// Every page from address to address + size - 1 is committed and allows the access.
bool RangeAllows(uint32_t address, uint32_t size, Access access) {
    if (size == 0) return true;
    const uint64_t end = uint64_t(address) + size;
    if (end > 0x100000000ull) return false;
    uint64_t cursor = address;
    while (cursor < end) {
        MEMORY_BASIC_INFORMATION info{};
        const void* probe = reinterpret_cast<const void*>(static_cast<uintptr_t>(cursor));
        if (VirtualQuery(probe, &info, sizeof info) != sizeof info) return false;
        if (info.State != MEM_COMMIT || !ProtectionAllows(info.Protect, access)) return false;
        const uint64_t regionEnd = uint64_t(reinterpret_cast<uintptr_t>(info.BaseAddress)) + info.RegionSize;
        if (regionEnd <= cursor) return false;  // a query that does not move on: refuse rather than spin
        cursor = regionEnd;
    }
    return true;
}

void* At(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }

}  // namespace

bool ProcessMemory::CanRead(uint32_t address, uint32_t size) { return RangeAllows(address, size, Access::kRead); }

bool ProcessMemory::CanWrite(uint32_t address, uint32_t size) { return RangeAllows(address, size, Access::kWrite); }

bool ProcessMemory::Read(uint32_t address, void* destination, uint32_t size) {
    if (!RangeAllows(address, size, Access::kRead)) return false;
    if (size) std::memcpy(destination, At(address), size);
    return true;
}

bool ProcessMemory::Write(uint32_t address, const void* source, uint32_t size) {
    if (!RangeAllows(address, size, Access::kWrite)) return false;
    if (size) std::memmove(At(address), source, size);
    return true;
}

}  // namespace platform
