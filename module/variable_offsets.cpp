#include "module/variable_offsets.h"

namespace module {

std::optional<Resolved> ResolveVariableBacked(uint32_t, ModuleContext&) { return std::nullopt; }

}  // namespace module
