// The two entries of the simulator's panel services table that the module calls: the event
// trigger (index 36) and the variable lookup (index 40), both __stdcall in the simulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// The 28-byte record handed to the variable lookup. Built fresh for each call: the id, then 24
// zero bytes. After the call `storage` is the address of the variable's 8-byte storage and
// `value` its value (a double, or in its low bytes an integer or the address of a text).
struct ModuleVariableRecord {
    uint32_t id = 0;
    uint32_t storage = 0;
    uint32_t word = 0;
    uint8_t value[8] = {};
    uint8_t unused[8] = {};

    double ValueAsDouble() const {
        double v;
        std::memcpy(&v, value, 8);
        return v;
    }
    uint32_t ValueLow32() const {
        uint32_t v;
        std::memcpy(&v, value, 4);
        return v;
    }
};
static_assert(sizeof(ModuleVariableRecord) == 28);
static_assert(offsetof(ModuleVariableRecord, storage) == 4);
static_assert(offsetof(ModuleVariableRecord, value) == 12);

inline constexpr size_t kEventTriggerIndex = 36;
inline constexpr size_t kVariableLookupIndex = 40;

class PanelServices {
public:
    virtual ~PanelServices() = default;
    virtual void TriggerEvent(uint32_t eventId, int32_t parameter) = 0;
    // Fills the record for the variable whose id it carries (or leaves it alone).
    virtual void LookupVariable(ModuleVariableRecord& record) = 0;
};

}  // namespace platform
