// Simulator memory for native tests and the fuzz target: a few regions of bytes at chosen
// addresses; everything else is unmapped. Regions can be made read-only.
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

    bool CanRead(uint32_t address, uint32_t size) override;
    bool CanWrite(uint32_t address, uint32_t size) override;
    bool Read(uint32_t address, void* destination, uint32_t size) override;
    bool Write(uint32_t address, const void* source, uint32_t size) override;

    // Direct access for tests: the byte at an address that lies in a region.
    uint8_t* At(uint32_t address);

private:
    struct Region {
        std::vector<uint8_t> bytes;
        bool writable;
    };
    Region* Find(uint32_t address, uint32_t size);
    std::map<uint32_t, Region> regions_;
};

}  // namespace platform
