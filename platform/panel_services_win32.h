// The simulator's panel services, reached through the table address that the simulator stores
// into the module's import table. The address is read afresh on every call and never kept.
#pragma once

#include <cstdint>

#include "platform/panel_services.h"

namespace platform {

class ImportedPanelServices final : public PanelServices {
public:
    // tableAddress: the import table word in which the simulator leaves the table's address
    // (0 while it has not done so; then every call does nothing).
    explicit ImportedPanelServices(const volatile uint32_t& tableAddress) : tableAddress_(tableAddress) {}

    void TriggerEvent(uint32_t eventId, int32_t parameter) override;
    void LookupVariable(ModuleVariableRecord& record) override;

private:
    const volatile uint32_t& tableAddress_;
};

}  // namespace platform
