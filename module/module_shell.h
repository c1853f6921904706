// What the module's Windows shell shares between its files: the module-wide state and context,
// the import table word of the panel services, and the request window's life.
#pragma once

#include <cstdint>

#include "module/module_state.h"

namespace module::shell {

// ImportTable identifier of the entry that receives the panel services table address.
inline constexpr uint32_t kPanelServicesImportId = 0x0F;

// The import table word holding the panel services table address (0 until the simulator sets it).
const volatile uint32_t& PanelServicesTableAddress();

ModuleState& State();
// The state with the real simulator memory, the imported panel services and the module log.
ModuleContext& Context();

// Registers the window class "ZANDROVELMIST" and creates the hidden request window.
bool CreateRequestWindow(void* instance);
void DestroyRequestWindow();
// Registers the request message; 0 on failure. Until it succeeds only the direct message is served.
uint32_t RegisterRequestMessage();

}  // namespace module::shell
