// Speed of the module core. Serving full blocks of records (up to the client's fill limit) against
// a floor of one memcpy per record from the same sources to the same payload positions; offsets
// resolved alone; the memory search over 16 MiB against a memchr/memcmp floor over the same bytes.
// In the win32 tree the same batches are also served with the process's real memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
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

// Offsets in the data area, spread over its ranges; each has room for 8 bytes.
constexpr uint32_t kMappedOffsets[] = {0x0020, 0x0564, 0x056C, 0x0238, 0x02B4, 0x0340, 0x05E0, 0x0870,
                                       0x0B64, 0x0C20, 0x0D40, 0x0E9C, 0x0F50, 0x3070, 0x3130, 0x3200};
constexpr uint32_t kVariableOffsets[] = {0x07CC, 0x0896, 0x08BE, 0x3122, 0x0B74, 0x30D8};
constexpr uint32_t kUnmappedOffsets[] = {0x0001, 0x0873, 0x0538, 0x3301, 0xFFFF, 0x30000, 0xFFFFFFFF, 0x1FFF};

// One record's copy as the floor makes it: from its source to its payload position.
struct FloorCopy {
    uint32_t payload;
    const uint8_t* source;
    uint32_t size;
};

// A block filled with records up to the fill limit, and the floor's copies for them.
struct FullBlock {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(protocol::kBlockSize);
    std::vector<FloorCopy> copies;
};

using RecordMaker = std::function<bool(protocol::BlockWriter&, size_t index, FloorCopy&)>;

FullBlock Fill(const RecordMaker& make) {
    FullBlock block;
    protocol::BlockWriter writer(block.bytes);
    for (size_t i = 0;; ++i) {
        FloorCopy copy{};
        const uint32_t before = writer.Used();
        if (!make(writer, i, copy)) break;
        copy.payload += before;
        block.copies.push_back(copy);
    }
    writer.Terminate();
    return block;
}

// The bytes a data area offset answers, for the floor's source.
const uint8_t* AreaSource(platform::FakeSimMemory& memory, uint32_t offset) {
    FakeSimulator probe;
    module::ModuleState state;
    NullLog log;
    platform::FakePanelServices services;
    module::ModuleContext context{state, probe.memory, services, log};
    const module::Resolved answer = module::ResolveOffset(offset, context);
    return memory.At(answer.simAddress);
}

FullBlock DataAreaReads(platform::FakeSimMemory& memory, std::vector<uint32_t> sizes) {
    return Fill([&](protocol::BlockWriter& writer, size_t i, FloorCopy& copy) {
        const uint32_t offset = kMappedOffsets[i % std::size(kMappedOffsets)];
        const uint32_t size = sizes[i % sizes.size()];
        copy = {16, AreaSource(memory, offset), size};
        return writer.AppendRead(offset, size, 0);
    });
}

void Serve(benchmark::State& bench, Module& m, FullBlock& block) {
    for (auto _ : bench) {
        module::RequestBlock request(block.bytes);
        benchmark::DoNotOptimize(module::ServeBlock(request, m.context));
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(int64_t(bench.iterations()) * int64_t(block.copies.size()));
}

void Floor(benchmark::State& bench, FullBlock& block) {
    uint8_t* const bytes = block.bytes.data();
    for (auto _ : bench) {
        for (const FloorCopy& copy : block.copies) std::memcpy(bytes + copy.payload, copy.source, copy.size);
        benchmark::ClobberMemory();
    }
    bench.SetItemsProcessed(int64_t(bench.iterations()) * int64_t(block.copies.size()));
}

// Serving with the fake memory, and its floor, for one kind of full block.
void RegisterServing(const char* name, std::function<FullBlock(platform::FakeSimMemory&)> make) {
    const std::string serve = std::string("BM_ServeBlock") + name + "/FakeMemory";
    const std::string floor = std::string("BM_FloorMemcpyPerRecord") + name;
    benchmark::RegisterBenchmark(serve.c_str(), [make](benchmark::State& bench) {
        FakeSimulator sim;
        Module m(sim.memory);
        FullBlock block = make(sim.memory);
        Serve(bench, m, block);
    });
    benchmark::RegisterBenchmark(floor.c_str(), [make](benchmark::State& bench) {
        FakeSimulator sim;
        FullBlock block = make(sim.memory);
        Floor(bench, block);
    });
}

// Module-owned sources: the floor copies from a cell-sized buffer of zeros.
const uint8_t* CellSource() {
    static const uint8_t cell[8] = {};
    return cell;
}

FullBlock OffsetReads(const uint32_t* offsets, size_t count, uint32_t size) {
    return Fill([=](protocol::BlockWriter& writer, size_t i, FloorCopy& copy) {
        copy = {16, CellSource(), size};
        return writer.AppendRead(offsets[i % count], size, 0);
    });
}

FullBlock DataAreaWrites(platform::FakeSimMemory& memory) {
    return Fill([&](protocol::BlockWriter& writer, size_t i, FloorCopy& copy) {
        const uint32_t offset = kMappedOffsets[i % std::size(kMappedOffsets)];
        copy = {12, AreaSource(memory, offset), 4};
        const uint8_t value[4] = {uint8_t(i), 2, 3, 4};
        return writer.AppendWrite(offset, value);
    });
}

const bool kServingRegistered = [] {
    RegisterServing("DataAreaReads1Byte", [](auto& memory) { return DataAreaReads(memory, {1}); });
    RegisterServing("DataAreaReads4Bytes", [](auto& memory) { return DataAreaReads(memory, {4}); });
    RegisterServing("DataAreaReads8Bytes", [](auto& memory) { return DataAreaReads(memory, {8}); });
    RegisterServing("DataAreaReadsMixedSizes", [](auto& memory) { return DataAreaReads(memory, {1, 2, 4, 8, 3, 6}); });
    RegisterServing("VariableBackedReads", [](auto&) {
        return OffsetReads(kVariableOffsets, std::size(kVariableOffsets), 2);
    });
    RegisterServing("UnmappedReads", [](auto&) { return OffsetReads(kUnmappedOffsets, std::size(kUnmappedOffsets), 4); });
    RegisterServing("DataAreaWrites4Bytes", DataAreaWrites);
    return true;
}();

// Address reads of simulator memory in this process, the same records served with the fake and
// (on Windows) with the real memory: a buffer of this program stands in for simulator memory.
struct AddressReads {
    AddressReads() {
        for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7 + 1);
        block = Fill([&](protocol::BlockWriter& writer, size_t i, FloorCopy& copy) {
            const uint32_t position = uint32_t((i * 1031) % (source.size() - 8));
            copy = {16, source.data() + position, 4};
            return writer.AppendAddressRead(address + position, 4);
        });
        fake.Map(address, uint32_t(source.size())) = source;
    }
    std::vector<uint8_t> source = std::vector<uint8_t>(1 << 16);
    // The buffer's own address where it has one of 32 bits, else a stand-in address for the fake.
    uint32_t address = sizeof(void*) == 4 ? uint32_t(reinterpret_cast<uintptr_t>(source.data())) : 0x30000000u;
    FullBlock block;
    platform::FakeSimMemory fake;
};

void BM_ServeBlockAddressReads4Bytes_FakeMemory(benchmark::State& bench) {
    AddressReads reads;
    Module m(reads.fake);
    Serve(bench, m, reads.block);
}
void BM_FloorMemcpyPerRecordAddressReads4Bytes(benchmark::State& bench) {
    AddressReads reads;
    Floor(bench, reads.block);
}
BENCHMARK(BM_ServeBlockAddressReads4Bytes_FakeMemory);
BENCHMARK(BM_FloorMemcpyPerRecordAddressReads4Bytes);

#ifdef _WIN32
void BM_ServeBlockAddressReads4Bytes_ProcessMemory(benchmark::State& bench) {
    AddressReads reads;
    platform::ProcessMemory memory;
    Module m(memory);
    Serve(bench, m, reads.block);
}
BENCHMARK(BM_ServeBlockAddressReads4Bytes_ProcessMemory);
#endif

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

void BM_MemorySearch16MiB_FakeMemory(benchmark::State& bench) {
    platform::FakeSimMemory memory;
    constexpr uint32_t kBase = 0x40000000;
    memory.Map(kBase, kSearchSize) = SearchBytes();
    SearchOnce(bench, memory, kBase, kBase + kSearchSize - 1);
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
BENCHMARK(BM_MemorySearch16MiB_FakeMemory);
BENCHMARK(BM_MemorySearch16MiBFalling_FakeMemory);
BENCHMARK(BM_FloorMemchrMemcmp16MiB);

#ifdef _WIN32
void BM_MemorySearch16MiB_ProcessMemory(benchmark::State& bench) {
    const std::vector<uint8_t> bytes = SearchBytes();
    platform::ProcessMemory memory;
    const uint32_t base = uint32_t(reinterpret_cast<uintptr_t>(bytes.data()));
    SearchOnce(bench, memory, base, base + kSearchSize - 1);
}
BENCHMARK(BM_MemorySearch16MiB_ProcessMemory);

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
