// One call of the simulator's variable lookup, with the fresh record it expects.
#pragma once

#include <cstdint>

#include "platform/panel_services.h"

namespace module {

// The record after the lookup: the id, and whatever the simulator filled in (all zero when it
// left the record alone, so the value reads as 0.0).
inline platform::ModuleVariableRecord LookUpVariable(platform::PanelServices& services, uint32_t id) {
    platform::ModuleVariableRecord record{};
    record.id = id;
    services.LookupVariable(record);
    return record;
}

}  // namespace module
