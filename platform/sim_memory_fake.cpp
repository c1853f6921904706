#include "platform/sim_memory_fake.h"

#include <cstring>

namespace platform {

std::vector<uint8_t>& FakeSimMemory::Map(uint32_t address, uint32_t size, uint8_t fill, bool writable) {
    Region& r = regions_[address];
    r.bytes.assign(size, fill);
    r.writable = writable;
    return r.bytes;
}

void FakeSimMemory::Unmap(uint32_t address) { regions_.erase(address); }

FakeSimMemory::Region* FakeSimMemory::Find(uint32_t address, uint32_t size) {
    auto it = regions_.upper_bound(address);
    if (it == regions_.begin()) return nullptr;
    --it;
    const uint64_t start = it->first;
    const uint64_t end = start + it->second.bytes.size();
    if (uint64_t(address) + size > end) return nullptr;
    if (size == 0 && address > end) return nullptr;
    (void)start;
    return &it->second;
}

bool FakeSimMemory::CanRead(uint32_t address, uint32_t size) { return size == 0 || Find(address, size); }

bool FakeSimMemory::CanWrite(uint32_t address, uint32_t size) {
    if (size == 0) return true;
    Region* r = Find(address, size);
    return r && r->writable;
}

bool FakeSimMemory::Read(uint32_t address, void* destination, uint32_t size) {
    if (size == 0) return true;
    Region* r = Find(address, size);
    if (!r) return false;
    auto it = regions_.upper_bound(address);
    --it;
    std::memcpy(destination, r->bytes.data() + (address - it->first), size);
    return true;
}

bool FakeSimMemory::Write(uint32_t address, const void* source, uint32_t size) {
    if (size == 0) return true;
    Region* r = Find(address, size);
    if (!r || !r->writable) return false;
    auto it = regions_.upper_bound(address);
    --it;
    std::memcpy(r->bytes.data() + (address - it->first), source, size);
    return true;
}

uint8_t* FakeSimMemory::At(uint32_t address) {
    Region* r = Find(address, 1);
    if (!r) return nullptr;
    auto it = regions_.upper_bound(address);
    --it;
    return r->bytes.data() + (address - it->first);
}

}  // namespace platform
