// The offset map: turns an offset of the emulated data space into simulator memory at a fixed
// address or into a bounded module-owned value (cell, store, high table, text copy).
#pragma once

#include <cstdint>

#include "module/module_state.h"
#include "module/resolved.h"

namespace module {

// Never refuses an offset: one that nothing names answers the default cell, set to eight zero
// bytes. May fill a scratch cell, look up variables or replace the text copy before answering; the
// answer stays valid until the next call.
Resolved ResolveOffset(uint32_t offset, ModuleContext& context);

}  // namespace module
