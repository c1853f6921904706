// Writes to control offsets become simulator events, read back from the cell the write filled.
#pragma once

#include <cstdint>

#include "module/module_state.h"

namespace module {

// Called after every write record whose size is not 0, whether or not its copy took place.
void RunWriteSideEffects(uint32_t offset, ModuleContext& context);

}  // namespace module
