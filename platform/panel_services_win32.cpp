// Calls into the simulator's panel services table: an array of 32-bit function addresses, whose
// entries use the Windows API calling convention.
#include "platform/panel_services_win32.h"

#include <windows.h>

namespace platform {
namespace {

using EventTrigger = void(WINAPI*)(uint32_t eventId, int32_t parameter);
using VariableLookup = void(WINAPI*)(ModuleVariableRecord* record);

template <typename Function>
Function Entry(uint32_t tableAddress, size_t index) {
    const auto* table = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(tableAddress));
    return reinterpret_cast<Function>(static_cast<uintptr_t>(table[index]));
}

}  // namespace

void ImportedPanelServices::TriggerEvent(uint32_t eventId, int32_t parameter) {
    const uint32_t table = tableAddress_;
    if (table == 0) return;
    if (auto trigger = Entry<EventTrigger>(table, kEventTriggerIndex)) trigger(eventId, parameter);
}

void ImportedPanelServices::LookupVariable(ModuleVariableRecord& record) {
    const uint32_t table = tableAddress_;
    if (table == 0) return;
    if (auto lookup = Entry<VariableLookup>(table, kVariableLookupIndex)) lookup(&record);
}

}  // namespace platform
