// Speed of the module core beside the serving and search benchmarks: offsets resolved alone, the
// memory search over 16 MiB in falling order beside a memchr/memcmp floor over the same bytes, and
// in the win32 tree a search of the whole address space from the top down.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "module/module_state.h"
#include "module/offset_map.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "platform/panel_services_fake.h"
#include "platform/sim_memory_fake.h"
#include "protocol/records.h"
#ifdef _WIN32
#include "platform/sim_memory_win32.h"
#endif

namespace {

constexpr uint32_t kAreaSize = 0x3300;

class NullLog final : public module::ModuleLog {
public:
    void Open() override {}
    void Write(std::string_view) override { ++lines; }
    void Close() override {}
    uint64_t lines = 0;
};

struct Module {
    explicit Module(platform::SimMemory& simMemory) : memory(simMemory) {
        for (uint32_t id = 1; id <= 1000; ++id) services.SetDouble(id, double(id) * 1.25);
        state->highTable1.fill(0xFF);
        state->highTable2.fill(0xFF);
    }
    platform::SimMemory& memory;
    platform::FakePanelServices services;
    NullLog log;
    std::unique_ptr<module::ModuleState> state = std::make_unique<module::ModuleState>();
    module::ModuleContext context{*state, memory, services, log};
};

// Fake simulator memory with the data area and the selector byte at their fixed addresses.
struct FakeSimulator {
    FakeSimulator() {
        auto& area = memory.Map(module::kSimulatorDataArea, kAreaSize);
        for (uint32_t i = 0; i < kAreaSize; ++i) area[i] = uint8_t(i * 13 + 5);
        memory.Map(module::kSelectorByteAddress, 1, 0);
    }
    platform::FakeSimMemory memory;
};

// Offsets in the data area, spread over its ranges.
constexpr uint32_t kMappedOffsets[] = {0x0020, 0x0564, 0x056C, 0x0238, 0x02B4, 0x0340, 0x05E0, 0x0870,
                                       0x0B64, 0x0C20, 0x0D40, 0x0E9C, 0x0F50, 0x3070, 0x3130, 0x3200};
constexpr uint32_t kUnmappedOffsets[] = {0x0001, 0x0873, 0x0538, 0x3301, 0xFFFF, 0x30000, 0xFFFFFFFF, 0x1FFF};

// The memory search: 16 MiB of bytes in which the pattern's first byte is common and the whole
// pattern rare, searched by one search record, and the floor's memchr/memcmp over the same bytes.
constexpr uint32_t kSearchSize = 16u << 20;
constexpr uint8_t kPattern[] = {0xA7, 0x3C, 0x91, 0x5E};

std::vector<uint8_t> SearchBytes() {
    std::vector<uint8_t> bytes(kSearchSize);
    uint32_t x = 12345;
    for (auto& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    for (uint32_t at = 1000; at + sizeof kPattern < kSearchSize; at += 1u << 20)
        std::memcpy(bytes.data() + at, kPattern, sizeof kPattern);
    return bytes;
}

size_t FloorSearch(const uint8_t* bytes, size_t size) {
    size_t hits = 0;
    const uint8_t* p = bytes;
    const uint8_t* const stop = bytes + size - sizeof kPattern + 1;
    while (p < stop && (p = static_cast<const uint8_t*>(std::memchr(p, kPattern[0], size_t(stop - p))))) {
        if (std::memcmp(p + 1, kPattern + 1, sizeof kPattern - 1) == 0) ++hits;
        ++p;
    }
    return hits;
}

void SearchOnce(benchmark::State& bench, platform::SimMemory& memory, uint32_t start, uint32_t end) {
    Module m(memory);
    std::vector<uint8_t> block(64);
    protocol::BlockWriter(block).AppendMemorySearch(start, end, kPattern);
    for (auto _ : bench) {
        module::RequestBlock request(block);
        benchmark::DoNotOptimize(module::ServeBlock(request, m.context));
    }
    const uint64_t span = (start < end ? uint64_t(end) - start : uint64_t(start) - end) + 1;
    bench.SetBytesProcessed(int64_t(bench.iterations()) * int64_t(span));
    bench.counters["hits"] = double(m.log.lines) / double(bench.iterations());
}

void BM_MemorySearch16MiBFalling_FakeMemory(benchmark::State& bench) {
    platform::FakeSimMemory memory;
    constexpr uint32_t kBase = 0x40000000;
    memory.Map(kBase, kSearchSize) = SearchBytes();
    SearchOnce(bench, memory, kBase + kSearchSize - 1, kBase);
}
void BM_FloorMemchrMemcmp16MiB(benchmark::State& bench) {
    const std::vector<uint8_t> bytes = SearchBytes();
    for (auto _ : bench) benchmark::DoNotOptimize(FloorSearch(bytes.data(), bytes.size()));
    bench.SetBytesProcessed(int64_t(bench.iterations()) * kSearchSize);
}
BENCHMARK(BM_MemorySearch16MiBFalling_FakeMemory);
BENCHMARK(BM_FloorMemchrMemcmp16MiB);

#ifdef _WIN32
// The whole address space from the top down, the case that once held the simulator for minutes.
void BM_MemorySearchWholeAddressSpace_ProcessMemory(benchmark::State& bench) {
    platform::ProcessMemory memory;
    SearchOnce(bench, memory, 0xFFFFFFFF, 0);
}
BENCHMARK(BM_MemorySearchWholeAddressSpace_ProcessMemory)->Iterations(3);
#endif

void ResolveAll(benchmark::State& bench, const std::vector<uint32_t>& offsets) {
    FakeSimulator sim;
    Module m(sim.memory);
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
    ResolveAll(bench, std::vector<uint32_t>(std::begin(kUnmappedOffsets), std::end(kUnmappedOffsets)));
}
void BM_ResolveVariableBacked(benchmark::State& bench) {
    ResolveAll(bench, {0x07CC, 0x0896, 0x08BE, 0x3122, 0x3300, 0x3000, 0x30D8, 0x0B74});
}
BENCHMARK(BM_ResolveDataArea);
BENCHMARK(BM_ResolveModuleValues);
BENCHMARK(BM_ResolveUnmapped);
BENCHMARK(BM_ResolveVariableBacked);

}  // namespace
