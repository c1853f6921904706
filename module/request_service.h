// Serving a request block: every record in order, reads and writes through the offset map, at
// absolute addresses or through the variable lookup, and the memory search.
#pragma once

#include <cstdint>

#include "module/module_state.h"
#include "module/request_block.h"

namespace module {

// How read records are served: data area reads of 1, 2, 4 or 8 bytes in line, in front of the
// general path (what the module does), or every record the general way (what tests compare with).
enum class ReadPath : uint8_t { kInLine, kGeneral };

// Serves the records from byte 0 up to the terminator. Answers 1 when the terminator was reached,
// 0 when a record of unknown type was met (its type word is set to 0), when a memory search was
// served (it ends the batch), or when a record does not fit in the block. Records served before
// the one that ended the batch keep their effects.
uint32_t ServeBlock(RequestBlock& block, ModuleContext& context, ReadPath path = ReadPath::kInLine);

// Serves the block that lies at `address` in simulator memory (the direct request message): one
// block's size, of which only the bytes that can be read without a break from there are read and
// only those that can also be written are written. Answers 0 for address 0, for memory that
// cannot be read, and for a block that shares a byte with the module's own image or storage.
uint32_t ServeBlockAt(uint32_t address, ModuleContext& context, ReadPath path = ReadPath::kInLine);

}  // namespace module
