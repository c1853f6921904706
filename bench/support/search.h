// The memory search benchmarks: a memory search record over 16 MiB of committed memory, served
// as a client sends it, beside a memchr and memcmp over the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/sim_memory.h"

namespace bench {

inline constexpr uint32_t kSearchSize = 16u << 20;

// A memory holding kSearchSize searchable bytes from `address`; `bytes` are those bytes.
struct SearchMemory {
    std::unique_ptr<platform::SimMemory> memory;
    uint32_t address = 0;
    std::span<uint8_t> bytes;
};

// Fills the bytes with noise that holds the searched pattern exactly once, at the end.
void FillForSearch(std::span<uint8_t> bytes);

// "Search/16MiB/Floor", then "Search/16MiB/<name>": a search through the module's servicing.
void RegisterSearch(const char* name, std::function<SearchMemory()> make);

}  // namespace bench
