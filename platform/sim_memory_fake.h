// Simulator memory for native tests and the fuzz target: a few regions of bytes at chosen
// addresses; everything else is unmapped. Regions can be made read-only. Regions that touch are
// still separate blocks of bytes, so no range reaches across them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/sim_memory.h"

namespace platform {

class FakeSimMemory : public SimMemory {
public:
    // Adds (or replaces) a region of `size` bytes at `address`, filled with `fill`.
    std::vector<uint8_t>& Map(uint32_t address, uint32_t size, uint8_t fill = 0, bool writable = true);
    void Unmap(uint32_t address);

    MemoryRegion Query(uint32_t address) override;

    // Direct access for tests: the byte at an address that lies in a region.
    uint8_t* At(uint32_t address);

private:
    struct Bytes {
        std::vector<uint8_t> bytes;
        bool writable;
    };
    std::map<uint32_t, Bytes> regions_;
};

}  // namespace platform
