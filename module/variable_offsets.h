// Offsets backed by simulator variables: looked up through the panel services, converted, and
// handed out in a scratch cell (or the text copy).
#pragma once

#include <cstdint>
#include <optional>

#include "module/module_state.h"
#include "module/resolved.h"

namespace module {

// The answer for a variable-backed offset, or nothing when the offset is not one.
std::optional<Resolved> ResolveVariableBacked(uint32_t offset, ModuleContext& context);

}  // namespace module
