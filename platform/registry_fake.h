// A registry for tests: string values set by the test, looked up without regard to case as the
// registry does; a key may exist without the value.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace platform {

class FakeRegistry : public Registry {
public:
    void Set(std::string_view keyPath, std::string_view name, std::string_view value);
    void Remove(std::string_view keyPath, std::string_view name);

    std::optional<std::string> ReadMachineString(std::string_view keyPath, std::string_view name) override;

    // Every (key, value name) asked for, in order.
    const std::vector<std::pair<std::string, std::string>>& reads() const { return reads_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;  // keys in small letters
    std::vector<std::pair<std::string, std::string>> reads_;
};

}  // namespace platform
