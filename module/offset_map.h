// The offset map: turns an offset of the emulated data space into simulator memory at a fixed
// address or into a bounded module-owned value (cell, store, high table, text copy).
#pragma once

#include <cstdint>

#include "module/module_state.h"
#include "module/offset_table.h"
#include "module/resolved.h"

namespace module {

// Every offset that the data area table does not answer directly.
Resolved ResolveOtherOffset(uint32_t offset, ModuleContext& context);

// Never refuses an offset: one that nothing names answers the default cell, set to eight zero
// bytes. May fill a scratch cell, look up variables or replace the text copy before answering; the
// answer stays valid until the next call. The data area's offsets, most of what clients read, are
// answered here in line.
inline Resolved ResolveOffset(uint32_t offset, ModuleContext& context) {
    if (offset <= kLowOffsetLast) {
        const uint8_t code = kLowIndex[offset];
        if (code != 0 && code < kRuleBase) {
            const AreaRange& row = kDataAreaTable[code - 1];
            if (!row.cellOnWrite || context.state.operationKind != OperationKind::kWrite)
                return Resolved::Simulator(kSimulatorDataArea + row.Position(offset));
        }
    }
    return ResolveOtherOffset(offset, context);
}

}  // namespace module
