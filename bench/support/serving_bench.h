// Registers the serving benchmarks of every batch kind for one simulator memory, each beside its
// floor, so that a program measures a figure and its floor in the same run, one after the other.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "bench/support/serving.h"
#include "module/request_block.h"
#include "module/request_service.h"

namespace bench {

// A simulator memory with the data area and the selector byte in place, and how the floor finds
// the bytes behind an address in it.
struct MemorySetup {
    std::function<std::unique_ptr<platform::SimMemory>()> make;
    AddressToBytes bytesAt;
};

enum class Run : uint8_t { kServe, kFloor, kMemcpyFloor };

// Serves the batch or makes its floor's copies once per iteration.
inline void RunBatch(benchmark::State& state, Batch batch, const MemorySetup& setup, Run run) {
    std::unique_ptr<platform::SimMemory> memory = setup.make();
    if (!memory) {
        state.SkipWithError("the simulator memory could not be set up");
        return;
    }
    ModuleUnderTest module(*memory);
    PreparedBatch prepared = PrepareBatch(batch, module, setup.bytesAt, memory.get());
    module::RequestBlock block(prepared.block);
    if (run == Run::kFloor) {
        for (auto _ : state) {
            CopyAll(prepared.copies);
            benchmark::ClobberMemory();
        }
    } else if (run == Run::kMemcpyFloor) {
        for (auto _ : state) {
            CallMemcpyForAll(prepared.copies);
            benchmark::ClobberMemory();
        }
    } else {
        for (auto _ : state) benchmark::DoNotOptimize(module::ServeBlock(block, module.context));
    }
    state.SetItemsProcessed(state.iterations() * prepared.records);
    state.counters["records"] = double(prepared.records);
}

struct NamedMemory {
    const char* name;
    MemorySetup setup;
};

// For each batch "Serve/<batch>/Floor" (one inlined copy per record, between the bytes of the first
// memory), "Serve/<batch>/FloorMemcpy" (the same through memcpy calls) and then
// "Serve/<batch>/<name>" for each memory, so that figures and floors run in turn.
inline void RegisterServing(const std::vector<NamedMemory>& memories) {
    for (const BatchRow& row : kBatches) {
        const std::string prefix = std::string("Serve/") + row.name + "/";
        benchmark::RegisterBenchmark((prefix + "Floor").c_str(), RunBatch, row.batch, memories.front().setup,
                                     Run::kFloor);
        benchmark::RegisterBenchmark((prefix + "FloorMemcpy").c_str(), RunBatch, row.batch, memories.front().setup,
                                     Run::kMemcpyFloor);
        for (const NamedMemory& memory : memories)
            benchmark::RegisterBenchmark((prefix + memory.name).c_str(), RunBatch, row.batch, memory.setup,
                                         Run::kServe);
    }
}

// The fake simulator memory with the data area (filled with a pattern) and the selector byte.
MemorySetup FakeMemorySetup();

}  // namespace bench
