#include "platform/sim_memory.h"

#include <algorithm>

namespace platform {

// How many of the batch's wide regions have their base at or below `address`: a search whose steps
// choose by a conditional move, as the regions of a batch come in no order a branch could guess.
size_t SimMemory::WideUpTo(uint32_t address) const {
    if (wideCount_ == 0) return 0;
    const uint32_t* first = wideBases_.data();
    size_t n = wideCount_;
    while (n > 1) {
        const size_t half = n / 2;
        first = first[half] <= address ? first + half : first;
        n -= half;
    }
    return size_t(first - wideBases_.data()) + (*first <= address ? 1 : 0);
}

// Past the last region and the page's slot. A region of a few pages has every page's slot naming
// it (until a page of another region takes the slot, when it is asked for again: a batch of more
// regions than slots asks again for some), a wider one is found by its base among the wide ones:
// the one with the highest base at or below `address` (regions that overlap come from one run of
// pages and end together, so this one holds the address when any does). Else the memory
// manager's answer, kept.
[[gnu::always_inline]] inline size_t SimMemory::Learn(uint32_t address) {
    const size_t place = WideUpTo(address);
    if (place != 0 && Holds(kept_[wide_[place - 1]], address)) {
        pageSlots_[PageSlot(address)] = uint16_t(wide_[place - 1] + 1);
        return wide_[place - 1];
    }
    if (count_ == kBatchRegions) return kNone;  // a batch that met more regions than a block's records
    const size_t k = count_;
    ++queries_;
    const MemoryRegion found = Query(address);
    // As the memory manager reports it; a region that is not readable has no bytes, one that is
    // not readable is not writable.
    uint8_t* const bytes = found.readable ? found.bytes : nullptr;
    kept_[k] = {uint32_t(found.base), uint32_t(found.end - 1), bytes};
    writable_[k] = uint8_t(bytes != nullptr && found.writable);
    ++count_;
    const uint32_t firstPage = kept_[k].base >> 12;
    const uint32_t lastPage = kept_[k].last >> 12;
    if (lastPage - firstPage < kSlotPages) {
        for (uint32_t page = firstPage;; ++page) {
            pageSlots_[PageSlot(page << 12)] = uint16_t(k + 1);
            if (page == lastPage) break;
        }
    } else {
        // No wide region of the batch has its base between the new one's and `address`: it would
        // hold the address, being of the same run. So `place` keeps the order.
        std::move_backward(wide_.begin() + ptrdiff_t(place), wide_.begin() + ptrdiff_t(wideCount_),
                           wide_.begin() + ptrdiff_t(wideCount_) + 1);
        std::move_backward(wideBases_.begin() + ptrdiff_t(place), wideBases_.begin() + ptrdiff_t(wideCount_),
                           wideBases_.begin() + ptrdiff_t(wideCount_) + 1);
        wide_[place] = uint16_t(k);
        wideBases_[place] = kept_[k].base;
        ++wideCount_;
        pageSlots_[PageSlot(address)] = uint16_t(k + 1);
    }
    return k;
}

MemoryRegion SimMemory::RegionSlow(uint32_t address) {
    if (batchDepth_ != 0) {
        const size_t k = Learn(address);
        if (k != kNone) {
            last_ = k;
            return Unpacked(k);
        }
    }
    ++queries_;
    return Query(address);
}

uint8_t* SimMemory::ReachSlow(uint32_t address, uint32_t size, Access access, size_t known) {
    if (size == 0 || uint64_t(address) + size > kAddressSpaceEnd) return nullptr;
    if (known == kNone) {
        if (batchDepth_ != 0) known = Learn(address);
        if (known == kNone) return ReachAsked(address, size, access);
        last_ = known;
    }
    const Kept& region = kept_[known];
    if (!region.bytes || (access == Access::kWrite && !writable_[known])) return nullptr;
    uint8_t* const bytes = region.bytes + (address - region.base);
    if (size - 1 <= region.last - address) return bytes;
    return ReachAcross(Unpacked(known), uint64_t(address) + size, access) ? bytes : nullptr;
}

// A range whose first region the batch does not keep (outside a batch, or a full one).
uint8_t* SimMemory::ReachAsked(uint32_t address, uint32_t size, Access access) {
    ++queries_;
    const MemoryRegion first = Query(address);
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
    count_ = 0;
    wideCount_ = 0;
    last_ = kBatchRegions;
}

}  // namespace platform
