#include "platform/sim_memory.h"

#include <algorithm>

namespace platform {

MemoryRegion SimMemory::RegionSlow(uint32_t address) {
    if (batchDepth_ > 0) {
        for (size_t i = 1; i < cached_; ++i) {
            if (!cache_[i].Holds(address)) continue;
            std::rotate(cache_.begin(), cache_.begin() + ptrdiff_t(i), cache_.begin() + ptrdiff_t(i) + 1);
            return cache_[0];
        }
    }
    ++queries_;
    const MemoryRegion found = Query(address);
    if (batchDepth_ == 0) return found;
    cached_ = std::min(cached_ + 1, kCachedRegions);
    std::move_backward(cache_.begin(), cache_.begin() + ptrdiff_t(cached_) - 1, cache_.begin() + ptrdiff_t(cached_));
    cache_[0] = found;
    return found;
}

uint8_t* SimMemory::ReachQueried(uint32_t address, uint32_t size, Access access) {
    if (size == 0 || uint64_t(address) + size > kAddressSpaceEnd) return nullptr;
    const MemoryRegion first = Region(address);
    if (!Allows(first, access)) return nullptr;
    uint8_t* const bytes = first.bytes + (address - first.base);
    if (uint64_t(address) + size <= first.end) return bytes;
    return ReachAcross(first, uint64_t(address) + size, access) ? bytes : nullptr;
}

// Every region from first's end up to `end` allows the access and continues the one before it.
bool SimMemory::ReachAcross(const MemoryRegion& first, uint64_t end, Access access) {
    MemoryRegion previous = first;
    while (previous.end < end) {
        const MemoryRegion next = Region(uint32_t(previous.end));
        if (!Allows(next, access) || !previous.ContinuesInto(next)) return false;
        previous = next;
    }
    return true;
}

uint32_t SimMemory::Extent(uint32_t address, uint32_t limit, Access access) {
    if (limit == 0) return 0;
    MemoryRegion region = Region(address);
    if (!Allows(region, access)) return 0;
    const uint64_t wanted = std::min(uint64_t(address) + limit, kAddressSpaceEnd);
    while (region.end < wanted) {
        const MemoryRegion next = Region(uint32_t(region.end));
        if (!Allows(next, access) || !region.ContinuesInto(next)) break;
        region = next;
    }
    return uint32_t(std::min(region.end, wanted) - address);
}

void SimMemory::Forget() {
    cached_ = 0;
    cache_.fill(MemoryRegion{});
}

}  // namespace platform
