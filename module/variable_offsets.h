// Offsets backed by simulator variables: looked up through the panel services, converted, and
// handed out in a scratch cell (or the text copy).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "module/module_state.h"
#include "module/resolved.h"

namespace module {

// The answer for a variable-backed offset, or nothing when the offset is not one.
std::optional<Resolved> ResolveVariableBacked(uint32_t offset, ModuleContext& context);

// A fresh, zeroed text copy, or null when the heap refuses.
using TextCopyAllocation = std::unique_ptr<std::array<uint8_t, kTextCopySize>> (*)();
std::unique_ptr<std::array<uint8_t, kTextCopySize>> AllocateTextCopy();

// A text offset of the given variable: the old text copy is freed, a new one holds the first six
// bytes at the text's address (bytes that cannot be read are 0). When the allocation fails the
// answer is the default cell, zeroed, and no text copy exists.
Resolved ResolveTextOffset(uint32_t variableId, ModuleContext& context, TextCopyAllocation allocate = AllocateTextCopy);

}  // namespace module
