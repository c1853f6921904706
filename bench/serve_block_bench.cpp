// Serving full request blocks against the fake simulator memory, each kind of batch beside a
// memcpy per record between the same bytes.
#include <benchmark/benchmark.h>

#include "bench/support/serving_bench.h"
#include "module/module_state.h"
#include "platform/sim_memory_fake.h"

namespace {

std::unique_ptr<platform::SimMemory> MakeFakeMemory() {
    auto memory = std::make_unique<platform::FakeSimMemory>();
    std::vector<uint8_t>& area = memory->Map(module::kSimulatorDataArea, 0x3300);
    for (size_t i = 0; i < area.size(); ++i) area[i] = uint8_t(i * 7 + 1);
    memory->Map(module::kSelectorByteAddress, 1, 0);
    return memory;
}

uint8_t* FakeBytesAt(uint32_t address, void* memory) { return static_cast<platform::FakeSimMemory*>(memory)->At(address); }

const bool registered = (bench::RegisterServing("Fake", {MakeFakeMemory, FakeBytesAt}, true), true);

}  // namespace
