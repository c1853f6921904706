// Read access to the machine part of the registry, as the scenery panel needs it: one string value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Registry {
public:
    virtual ~Registry() = default;
    // The string value `name` of the key `keyPath` under HKEY_LOCAL_MACHINE, in UTF-8; nothing when
    // the key or the value is missing or cannot be read. A 32-bit program's view of the registry:
    // on 64-bit Windows the keys that 32-bit programs wrote (under WOW6432Node).
    virtual std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view name) = 0;
};

}  // namespace platform
