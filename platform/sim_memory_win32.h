// The simulator's memory as seen from inside its own process: absolute addresses, whose regions
// the memory manager reports without ever touching them, so that no access can fault.
#pragma once

#include <cstdint>

#include "platform/sim_memory.h"

namespace platform {

class ProcessMemory final : public SimMemory {
public:
    MemoryRegion Query(uint32_t address) override;
};

// Whether committed pages of this protection (a PAGE_* value) allow the access without a fault.
bool ProtectionAllows(uint32_t protect, Access access);

}  // namespace platform
