// Serving a full block of address reads spread over 1, 8, 64 or 512 distinct memory regions, so
// that the cost of remembering a batch's regions shows per record: beside the same block served
// from memory where the same addresses lie in one region (the same bytes and pages touched, so
// only the regions differ), and beside the block that touches one region.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/serving.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "platform/sim_memory.h"
#include "protocol/records.h"

namespace bench {

// Regions of one page each, `kRegionStride` apart, with unreadable memory between them.
inline constexpr uint32_t kRegionsBase = 0x40000000;
inline constexpr uint32_t kRegionStride = 0x2000;
inline constexpr uint32_t kRegionBytes = 0x1000;
inline constexpr uint32_t kMostRegions = 512;
inline constexpr uint32_t kRegionCounts[] = {1, 8, 64, kMostRegions};

// The memory manager of a test: the striped regions above, or (`oneRegion`) the same addresses in
// one region that spans the stripes and the memory between them; answered without a system call,
// so that what the benchmark shows is the module's side of a batch with many regions.
class StripedMemory final : public platform::SimMemory {
public:
    explicit StripedMemory(bool oneRegion = false) : oneRegion_(oneRegion) {}
    platform::MemoryRegion Query(uint32_t address) override {
        if (address < kRegionsBase) return {0, kRegionsBase, nullptr, false, false};
        const uint64_t top = uint64_t(kRegionsBase) + kSpan;
        if (address >= top) return {top, platform::kAddressSpaceEnd, nullptr, false, false};
        if (oneRegion_) return {kRegionsBase, top, bytes_.data(), true, true};
        const uint32_t k = (address - kRegionsBase) / kRegionStride;
        const uint64_t base = uint64_t(kRegionsBase) + uint64_t(k) * kRegionStride;
        if (address - base >= kRegionBytes) return {base + kRegionBytes, base + kRegionStride, nullptr, false, false};
        return {base, base + kRegionBytes, bytes_.data() + (base - kRegionsBase), true, true};
    }

private:
    static constexpr uint64_t kSpan = uint64_t(kMostRegions) * kRegionStride;
    bool oneRegion_;
    std::vector<uint8_t> bytes_ = std::vector<uint8_t>(kSpan, 0x5A);
};

// A full block of 4-byte address reads; record i reads stripe (i modulo `regions`) * 37 modulo
// `regions` of the stripes that begin at `base`: every stripe in turn, in an order that is not the
// order of their addresses.
inline std::vector<uint8_t> RegionReadsBlock(uint32_t regions, uint32_t& records, uint32_t base = kRegionsBase) {
    std::vector<uint8_t> block(protocol::kBlockSize, 0);
    protocol::BlockWriter writer(block);
    records = 0;
    for (;;) {
        const uint32_t k = records % regions * 37 % regions;  // a power of two: each stripe once a round
        const uint32_t within = (records / regions * 4) % kRegionBytes;
        if (!writer.AppendAddressRead(base + k * kRegionStride + within, 4)) break;
        ++records;
    }
    writer.Terminate();
    return block;
}

using MakeMemory = std::function<std::unique_ptr<platform::SimMemory>()>;

inline void RunRegionReads(benchmark::State& state, uint32_t regions, const MakeMemory& make, uint32_t base) {
    std::unique_ptr<platform::SimMemory> memory = make();
    if (!memory) {
        state.SkipWithError("the regions could not be set up");
        return;
    }
    ModuleUnderTest module(*memory);
    uint32_t records = 0;
    std::vector<uint8_t> bytes = RegionReadsBlock(regions, records, base);
    module::RequestBlock block(bytes);
    const uint64_t queries = memory->QueryCount();
    for (auto _ : state) benchmark::DoNotOptimize(module::ServeBlock(block, module.context));
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = double(records);
    state.counters["queries per block"] = state.iterations()
                                              ? double(memory->QueryCount() - queries) / double(state.iterations())
                                              : 0.0;
}

// For each count of regions "Serve/Regions/<count>/<name>OneRegion" (the same addresses in one
// region, from `oneRegion`, whose stripes begin at `oneRegionBase`: the floor) and then
// "Serve/Regions/<count>/<name>"; the one-region block first.
inline void RegisterRegionReads(const char* name, MakeMemory striped, MakeMemory oneRegion,
                                uint32_t oneRegionBase = kRegionsBase) {
    for (uint32_t regions : kRegionCounts) {
        const std::string prefix = "Serve/Regions/" + std::to_string(regions) + "/" + name;
        benchmark::RegisterBenchmark((prefix + "OneRegion").c_str(), RunRegionReads, regions, oneRegion, oneRegionBase);
        benchmark::RegisterBenchmark(prefix.c_str(), RunRegionReads, regions, striped, kRegionsBase);
    }
}

}  // namespace bench
