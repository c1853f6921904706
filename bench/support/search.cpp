// Memory search through the module's request servicing, and its floor.
#include "bench/support/search.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/serving.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "protocol/records.h"

namespace bench {
namespace {

constexpr std::array<uint8_t, 4> kPattern = {0x5A, 0x56, 0x51, 0x21};

// The hits of the pattern among the bytes, as a memchr for its first byte and a memcmp of the
// rest at each candidate.
uint32_t FloorSearch(std::span<const uint8_t> bytes) {
    uint32_t hits = 0;
    const uint8_t* cursor = bytes.data();
    const uint8_t* end = bytes.data() + bytes.size();
    while (cursor < end) {
        const void* found = std::memchr(cursor, kPattern[0], size_t(end - cursor));
        if (!found) break;
        cursor = static_cast<const uint8_t*>(found);
        if (size_t(end - cursor) >= kPattern.size() && std::memcmp(cursor, kPattern.data(), kPattern.size()) == 0)
            ++hits;
        ++cursor;
    }
    return hits;
}

void Floor(benchmark::State& state, const std::function<SearchMemory()>& make) {
    SearchMemory memory = make();
    if (!memory.memory) {
        state.SkipWithError("the memory to search could not be set up");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(FloorSearch(memory.bytes));
    state.counters["MiB"] = double(memory.bytes.size()) / double(1u << 20);
}

void Serve(benchmark::State& state, const std::function<SearchMemory()>& make) {
    SearchMemory memory = make();
    if (!memory.memory) {
        state.SkipWithError("the memory to search could not be set up");
        return;
    }
    ModuleUnderTest module(*memory.memory);
    std::vector<uint8_t> block(protocol::kBlockSize);
    protocol::BlockWriter writer(block);
    writer.AppendMemorySearch(memory.address, memory.address + uint32_t(memory.bytes.size()) - 1, kPattern);
    writer.Terminate();
    module::RequestBlock span(block);
    for (auto _ : state) benchmark::DoNotOptimize(module::ServeBlock(span, module.context));
    if (module.log.Lines() != uint64_t(state.iterations()) * FloorSearch(memory.bytes))
        state.SkipWithError("the search did not find what the floor found");
    state.counters["MiB"] = double(memory.bytes.size()) / double(1u << 20);
}

}  // namespace

void FillForSearch(std::span<uint8_t> bytes) {
    uint32_t x = 0x12345678;
    for (uint8_t& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x >> 24);
        if (b == kPattern[0]) b = uint8_t(b + 1);  // candidates only where placed below
    }
    // Every 256th byte starts a near miss, so that the search compares as often as on real data.
    for (size_t i = 0; i + kPattern.size() < bytes.size(); i += 256) bytes[i] = kPattern[0];
    std::memcpy(bytes.data() + bytes.size() - kPattern.size(), kPattern.data(), kPattern.size());
}

void RegisterSearch(const char* name, std::function<SearchMemory()> make) {
    benchmark::RegisterBenchmark("Search/16MiB/Floor", Floor, make)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Search/16MiB/") + name).c_str(), Serve, make)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
