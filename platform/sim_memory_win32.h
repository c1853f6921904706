// The simulator's memory as seen from inside its own process: absolute addresses, each range
// tested page by page before it is touched, so that no access can fault.
#pragma once

#include <cstdint>

#include "platform/sim_memory.h"

namespace platform {

class ProcessMemory final : public SimMemory {
public:
    bool CanRead(uint32_t address, uint32_t size) override;
    bool CanWrite(uint32_t address, uint32_t size) override;
    bool Read(uint32_t address, void* destination, uint32_t size) override;
    bool Write(uint32_t address, const void* source, uint32_t size) override;
};

}  // namespace platform
