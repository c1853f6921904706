// Registry values held in a map.
#include "platform/registry_fake.h"

namespace platform {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

}  // namespace

void FakeRegistry::Set(std::string_view keyPath, std::string_view name, std::string_view value) {
    values_[{Lower(keyPath), Lower(name)}] = std::string(value);
}

void FakeRegistry::Remove(std::string_view keyPath, std::string_view name) {
    values_.erase({Lower(keyPath), Lower(name)});
}

std::optional<std::string> FakeRegistry::ReadMachineString(std::string_view keyPath, std::string_view name) {
    reads_.emplace_back(std::string(keyPath), std::string(name));
    const auto it = values_.find({Lower(keyPath), Lower(name)});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace platform
