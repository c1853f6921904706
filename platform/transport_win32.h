// The request protocol's transport over the real window, atom and file-mapping services.
#pragma once

#include "platform/transport.h"

namespace platform {

class Win32Transport final : public Transport {
public:
    WindowRef FindWindowByClass(const std::string& className) override;
    WindowRef FindWindowByTitle(const std::string& title) override;
    uint32_t RegisterMessage(const std::string& name) override;
    uint16_t AddGlobalAtom(const std::string& name) override;
    void DeleteGlobalAtom(uint16_t atom) override;
    CreatedMapping CreateSharedBlock(const std::string& name, uint32_t size) override;
    SendOutcome SendWithTimeout(WindowRef window, uint32_t message, uint32_t wParam, uint32_t lParam,
                                uint32_t timeoutMs) override;
    void Sleep(uint32_t milliseconds) override;
    uint32_t LastError() override;
    uint32_t CurrentProcessId() override;
};

// The process's one transport over the system.
Transport& SystemTransport();

}  // namespace platform
