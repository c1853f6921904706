// The simulator's process memory as the module reaches it: absolute 32-bit addresses, each
// access preceded by a test that can never fault.
#pragma once

#include <cstdint>

namespace platform {

class SimMemory {
public:
    virtual ~SimMemory() = default;
    // Whether `size` bytes from `address` can be read (written) right now. A size of 0 is good.
    virtual bool CanRead(uint32_t address, uint32_t size) = 0;
    virtual bool CanWrite(uint32_t address, uint32_t size) = 0;
    // Copy out of / into simulator memory. Callers test the range first; implementations still
    // refuse (return false, touch nothing) a range they cannot reach.
    virtual bool Read(uint32_t address, void* destination, uint32_t size) = 0;
    virtual bool Write(uint32_t address, const void* source, uint32_t size) = 0;
};

}  // namespace platform
