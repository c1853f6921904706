#include "module/side_effects.h"

namespace module {

void RunWriteSideEffects(uint32_t, ModuleContext&) {}

}  // namespace module
