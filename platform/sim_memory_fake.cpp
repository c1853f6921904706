#include "platform/sim_memory_fake.h"

#include <algorithm>
#include <iterator>

namespace platform {

std::vector<uint8_t>& FakeSimMemory::Map(uint32_t address, uint32_t size, uint8_t fill, bool writable) {
    Bytes& r = regions_[address];
    r.bytes.assign(size, fill);
    r.writable = writable;
    return r.bytes;
}

void FakeSimMemory::Unmap(uint32_t address) { regions_.erase(address); }

MemoryRegion FakeSimMemory::Query(uint32_t address) {
    const auto next = regions_.upper_bound(address);
    MemoryRegion gap;
    gap.end = next == regions_.end() ? kAddressSpaceEnd : next->first;
    if (next != regions_.begin()) {
        auto& [start, region] = *std::prev(next);
        const uint64_t end = std::min<uint64_t>(uint64_t(start) + region.bytes.size(), kAddressSpaceEnd);
        if (address < end) return {start, end, region.bytes.data(), true, region.writable};
        gap.base = end;
    }
    return gap;
}

uint8_t* FakeSimMemory::At(uint32_t address) {
    const MemoryRegion region = Query(address);
    return region.readable ? region.bytes + (address - region.base) : nullptr;
}

}  // namespace platform
