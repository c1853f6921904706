// What the offset map answers for an offset: simulator memory at an absolute address, or a
// module-owned value whose bounds are known, so that nothing outside it is read or written.
#pragma once

#include <cstdint>
#include <span>

namespace module {

struct Resolved {
    enum class Kind { kSimulator, kModule };
    Kind kind = Kind::kModule;
    uint32_t simAddress = 0;   // kSimulator: bytes run on in simulator memory
    std::span<uint8_t> bytes;  // kModule: the whole value (cell, store tail, table tail, text copy)

    static Resolved Simulator(uint32_t address) { return {Kind::kSimulator, address, {}}; }
    static Resolved Module(std::span<uint8_t> value) { return {Kind::kModule, 0, value}; }
};

}  // namespace module
