// Serving a full block of address reads over 1, 8, 64 and 512 distinct regions of this process's
// memory, committed page by page with reserved pages between them, so that every region costs the
// batch one query of the memory manager (VirtualQuery, a round trip to the Wine server); beside the
// same block over stripes committed whole, one region.
#include <windows.h>

#include "bench/support/regions_bench.h"
#include "platform/sim_memory_win32.h"

namespace {

constexpr uint32_t kOneRegionBase = bench::kRegionsBase + 0x01000000;
constexpr SIZE_T kSpan = SIZE_T(bench::kMostRegions) * bench::kRegionStride;

bool CommitRegions() {
    static const bool committed = [] {
        auto* striped = static_cast<uint8_t*>(
            VirtualAlloc(reinterpret_cast<void*>(uintptr_t(bench::kRegionsBase)), kSpan, MEM_RESERVE, PAGE_NOACCESS));
        if (!striped) return false;
        for (uint32_t k = 0; k < bench::kMostRegions; ++k)
            if (!VirtualAlloc(striped + SIZE_T(k) * bench::kRegionStride, bench::kRegionBytes, MEM_COMMIT,
                              PAGE_READWRITE))
                return false;
        return VirtualAlloc(reinterpret_cast<void*>(uintptr_t(kOneRegionBase)), kSpan, MEM_RESERVE | MEM_COMMIT,
                            PAGE_READWRITE) != nullptr;
    }();
    return committed;
}

std::unique_ptr<platform::SimMemory> Real() {
    if (!CommitRegions()) return nullptr;
    return std::make_unique<platform::ProcessMemory>();
}

const bool registered = (bench::RegisterRegionReads("Real", Real, Real, kOneRegionBase), true);

}  // namespace
