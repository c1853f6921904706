// Speed of the module core: serving a batch of reads, and resolving offsets alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "module/module_state.h"
#include "module/offset_map.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "platform/panel_services_fake.h"
#include "platform/sim_memory_fake.h"
#include "protocol/records.h"

namespace {

struct Module {
    Module() {
        memory.Map(module::kSimulatorDataArea, 0x3300, 0x5A);
        memory.Map(module::kSelectorByteAddress, 1, 0);
    }
    platform::FakeSimMemory memory;
    platform::FakePanelServices services;
    struct : module::ModuleLog {
        void Append(std::string_view) override {}
    } log;
    std::unique_ptr<module::ModuleState> state = std::make_unique<module::ModuleState>();
    module::ModuleContext context{*state, memory, services, log};
};

// Offsets in the data area, spread over its ranges.
constexpr uint32_t kMappedOffsets[] = {0x0020, 0x0564, 0x056C, 0x0238, 0x02B4, 0x0340, 0x05E0, 0x0870,
                                       0x0B64, 0x0C20, 0x0D40, 0x0E9C, 0x0F50, 0x3070, 0x3130, 0x3200};

void ServeHundredReads(benchmark::State& bench, bool byAddress) {
    Module m;
    constexpr uint32_t kBlockAddress = 0x30000000;
    std::vector<uint8_t>& mappedBlock = m.memory.Map(kBlockAddress, protocol::kBlockSize);
    std::vector<uint8_t> ownBlock(protocol::kBlockSize);
    std::vector<uint8_t>& bytes = byAddress ? mappedBlock : ownBlock;
    protocol::BlockWriter writer(bytes);
    for (int i = 0; i < 100; ++i) writer.AppendRead(kMappedOffsets[i % std::size(kMappedOffsets)], 4, 0);
    writer.Terminate();
    module::SpanBlock span(bytes);
    module::AddressBlock addressed(m.memory, kBlockAddress, protocol::kBlockSize);
    module::RequestBlock& block = byAddress ? static_cast<module::RequestBlock&>(addressed) : span;
    for (auto _ : bench) benchmark::DoNotOptimize(module::ServeBlock(block, m.context));
    bench.SetItemsProcessed(bench.iterations() * 100);
}

void BM_ServeHundredReadsMapped(benchmark::State& bench) { ServeHundredReads(bench, false); }
void BM_ServeHundredReadsByAddress(benchmark::State& bench) { ServeHundredReads(bench, true); }
BENCHMARK(BM_ServeHundredReadsMapped);
BENCHMARK(BM_ServeHundredReadsByAddress);

void ResolveAll(benchmark::State& bench, const std::vector<uint32_t>& offsets) {
    Module m;
    m.state->operationKind = module::OperationKind::kRead;
    for (auto _ : bench)
        for (uint32_t offset : offsets) benchmark::DoNotOptimize(module::ResolveOffset(offset, m.context));
    bench.SetItemsProcessed(int64_t(bench.iterations() * offsets.size()));
}

void BM_ResolveDataArea(benchmark::State& bench) {
    ResolveAll(bench, std::vector<uint32_t>(std::begin(kMappedOffsets), std::end(kMappedOffsets)));
}
void BM_ResolveModuleValues(benchmark::State& bench) {
    ResolveAll(bench, {0x0000, 0x04E0, 0x0537, 0x0BC0, 0x124C, 0x3123, 0x10000, 0x2FFFF});
}
void BM_ResolveUnmapped(benchmark::State& bench) {
    ResolveAll(bench, {0x0001, 0x0873, 0x0538, 0x3301, 0xFFFF, 0x30000, 0xFFFFFFFF, 0x1FFF});
}
void BM_ResolveVariableBacked(benchmark::State& bench) {
    ResolveAll(bench, {0x07CC, 0x0896, 0x08BE, 0x3122, 0x3300, 0x3000, 0x30D8, 0x0B74});
}
BENCHMARK(BM_ResolveDataArea);
BENCHMARK(BM_ResolveModuleValues);
BENCHMARK(BM_ResolveUnmapped);
BENCHMARK(BM_ResolveVariableBacked);

}  // namespace
