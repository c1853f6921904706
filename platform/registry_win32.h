// The Windows registry behind platform::Registry.
#pragma once

#include "platform/registry.h"

namespace platform {

class Win32Registry final : public Registry {
public:
    std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view name) override;
};

}  // namespace platform
