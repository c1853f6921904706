// Serving a request block: every record in order, reads and writes through the offset map, at
// absolute addresses or through the variable lookup, and the memory search.
#pragma once

#include <cstdint>

#include "module/module_state.h"
#include "module/request_block.h"

namespace module {

// Serves the records from byte 0 up to the terminator. Answers 1 when the terminator was reached,
// 0 when a record of unknown type was met (its type word is set to 0), when a memory search was
// served (it ends the batch), or when a record does not fit in the block. Records served before
// the one that ended the batch keep their effects.
uint32_t ServeBlock(RequestBlock& block, ModuleContext& context);

}  // namespace module
