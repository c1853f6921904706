#include "platform/sim_memory.h"

#include <algorithm>

namespace platform {

// Outside the page slots: the batch's region with the highest base at or below `address` (regions
// that overlap come from one run of pages and end together, so this one holds the address when any
// does), else the memory manager's answer, remembered in base order at the same place.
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
// manager's answer, remembered.
MemoryRegion SimMemory::RegionSlow(uint32_t address) {
    ++queries_;
    if (batchDepth_ == 0) return Query(address);
    const size_t place = WideUpTo(address);
    if (place != 0 && regions_[wide_[place - 1]].Holds(address)) {
        --queries_;
        pageSlots_[PageSlot(address)] = uint16_t(wide_[place - 1] + 1);
        last_ = wide_[place - 1];
        return regions_[last_];
    }
    if (count_ == kBatchRegions) return Query(address);  // a batch that met more regions than a block's records
    const uint16_t k = uint16_t(count_++);
    MemoryRegion& found = regions_[k];
    found = Query(address);
    const uint64_t firstPage = found.base >> 12;
    const uint64_t lastPage = (found.end - 1) >> 12;
    if (lastPage - firstPage < kSlotPages) {
        for (uint64_t page = firstPage; page <= lastPage; ++page)
            pageSlots_[PageSlot(uint32_t(page << 12))] = uint16_t(k + 1);
    } else {
        // No wide region of the batch has its base between the new one's and `address`: it would
        // hold the address, being of the same run. So `place` keeps the order.
        std::move_backward(wide_.begin() + ptrdiff_t(place), wide_.begin() + ptrdiff_t(wideCount_),
                           wide_.begin() + ptrdiff_t(wideCount_) + 1);
        std::move_backward(wideBases_.begin() + ptrdiff_t(place), wideBases_.begin() + ptrdiff_t(wideCount_),
                           wideBases_.begin() + ptrdiff_t(wideCount_) + 1);
        wide_[place] = k;
        wideBases_[place] = uint32_t(found.base);
        ++wideCount_;
        pageSlots_[PageSlot(address)] = uint16_t(k + 1);
    }
    last_ = k;
    return found;
}

uint8_t* SimMemory::ReachQueried(uint32_t address, uint32_t size, Access access, const MemoryRegion* known) {
    if (size == 0 || uint64_t(address) + size > kAddressSpaceEnd) return nullptr;
    const MemoryRegion first = known ? *known : RegionSlow(address);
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
