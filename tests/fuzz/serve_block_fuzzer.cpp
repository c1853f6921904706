// Serves arbitrary request blocks, mapped or given by address, against fake simulator memory and
// panel services; the sanitizers and the fake memory's bounds catch any access outside a block,
// a module value or a mapped region. Every input is served twice, with data area reads in line
// and with every record the general way, in two worlds set up alike: the answers, the blocks, the
// simulator memory, the module state, the lookups, the events and the log must come out the same.
//
// Input: byte 0 chooses the block kind (bit 0: by address) and the selector byte (bits 1-2); the
// rest is the block (at most 0x8000 bytes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "module/module_state.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "platform/panel_services_fake.h"
#include "platform/sim_memory.h"
#include "platform/sim_memory_fake.h"
#include "protocol/rendezvous.h"

namespace {

constexpr uint32_t kBlockAddress = 0x30000000;  // where a block given by address lies
constexpr uint32_t kWritableRegion = 0x50000000;
constexpr uint32_t kReadOnlyRegion = 0x51000000;
constexpr uint32_t kTextRegion = 0x52000000;
constexpr uint32_t kRegionSize = 0x1000;
// A batch walks memory region by region, so even a search of the whole address space asks for a
// handful of regions; far more than this means a walk that does not move on.
constexpr uint32_t kRegionQueryLimit = 1u << 12;

// Fake memory that counts its region queries and stops the run when a batch asks for too many.
class BudgetedMemory final : public platform::FakeSimMemory {
public:
    platform::MemoryRegion Query(uint32_t address) override {
        if (++calls_ > kRegionQueryLimit) std::abort();
        return FakeSimMemory::Query(address);
    }

private:
    uint32_t calls_ = 0;
};

// Lines only while open, one opening per search at most, every line a search hit.
class CountingLog final : public module::ModuleLog {
public:
    void Open() override {
        if (open || ++openings > 1) std::abort();
        open = true;
    }
    void Write(std::string_view line) override {
        if (!open || line.rfind("value found at ", 0) != 0 || line.back() != '\n') std::abort();
        ++lines;
    }
    void Close() override { open = false; }
    size_t lines = 0;
    int openings = 0;
    bool open = false;
};

constexpr uint32_t kDataAreaSize = 0x3300;

// The data area's content, made once: loops in this file are instrumented and cost per input.
const std::vector<uint8_t>& AreaContent() {
    static const std::vector<uint8_t> content = [] {
        std::vector<uint8_t> bytes(kDataAreaSize);
        for (uint32_t i = 0; i < kDataAreaSize; ++i) bytes[i] = uint8_t(i * 13 + 5);
        return bytes;
    }();
    return content;
}

void SetUpMemory(BudgetedMemory& memory, uint8_t selector) {
    memory.Map(module::kSimulatorDataArea, kDataAreaSize) = AreaContent();
    memory.Map(module::kSelectorByteAddress, 1, selector, /*writable=*/false);
    memory.Map(kWritableRegion, kRegionSize, 0x11);
    memory.Map(kReadOnlyRegion, kRegionSize, 0x22, /*writable=*/false);
    auto& texts = memory.Map(kTextRegion, 16, 0, /*writable=*/false);
    std::memcpy(texts.data(), "ABC\0LONGERTEXT", 15);  // a short text at +0, a long one at +4; +15 is empty
}

void SetUpServices(platform::FakePanelServices& services) {
    const double values[] = {0.0, 1.0, -1.5, 90.0, 359.99, 3000.0, 1e300, -1e300, 0.5, 65535.0};
    for (uint32_t id = 1; id <= 400; ++id) services.SetDouble(id, values[id % std::size(values)]);
    for (uint32_t id = 874; id <= 894; ++id) services.SetDouble(id, id % 2 ? 1.0 : 0.0);
    services.SetLow32(46, 65);
    services.SetLow32(55, uint32_t(-3));
    services.SetLow32(47, kTextRegion);       // short text
    services.SetLow32(56, kTextRegion + 4);   // long text
    services.SetLow32(19, kTextRegion + 12);  // fewer than six readable bytes
    services.SetStorage(101, kWritableRegion + 8);
    services.SetStorage(102, kReadOnlyRegion);
    services.SetStorage(103, kWritableRegion + kRegionSize - 4);  // 8 bytes would run off the region
    services.SetStorage(104, kBlockAddress);                      // into a block given by address
    services.SetStorage(105, 0xFFFFFFFC);
}

}  // namespace

// Everything an input is served against, rebuilt the same way before every input so that a run
// never depends on the inputs before it. The services' tables are built once; the serving only
// appends to their records of lookups and events.
struct World {
    World() { SetUpServices(services); }
    void Reset(uint8_t selector) {
        memory = BudgetedMemory{};
        SetUpMemory(memory, selector);
        services.lookups.clear();
        services.events.clear();
        log.lines = 0;
        log.openings = 0;
        log.open = false;
        state.operationKind = module::OperationKind::kNone;
        state.cell8 = {};
        state.cell16 = {};
        state.cell32 = {};
        state.cell64 = {};
        state.defaultCell = {};
        state.store = {};
        std::memset(state.highTable1.data(), 0xFF, state.highTable1.size());
        std::memset(state.highTable2.data(), 0xFF, state.highTable2.size());
        state.textCopy.reset();
    }
    BudgetedMemory memory;
    platform::FakePanelServices services;
    CountingLog log;
    module::ModuleState state;
    module::ModuleContext context{state, memory, services, log};
};

namespace {

// Serves the input in `world` along `path`; the block (mapped, or the memory at kBlockAddress) is
// left in `served`.
uint32_t Serve(World& world, uint8_t mode, const uint8_t* input, size_t blockSize, module::ReadPath path,
               std::vector<uint8_t>& served) {
    world.Reset(uint8_t((mode >> 1) & 3));
    BudgetedMemory& memory = world.memory;
    uint32_t answer = 0;
    if (mode & 1) {
        // The block as simulator memory: the region is exactly the input, the block claims the
        // full 0x8000 bytes as the direct request message does.
        auto& region = memory.Map(kBlockAddress, uint32_t(blockSize));
        if (blockSize) std::memcpy(region.data(), input, blockSize);
        answer = module::ServeBlockAt(kBlockAddress, world.context, path);
        served = region;
    } else {
        // A heap copy of exactly the block's size, so that any access past it is caught.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[blockSize ? blockSize : 1]);
        if (blockSize) std::memcpy(bytes.get(), input, blockSize);
        module::RequestBlock block(std::span<uint8_t>(bytes.get(), blockSize));
        answer = module::ServeBlock(block, world.context, path);
        served.assign(bytes.get(), bytes.get() + blockSize);
    }
    if (answer > 1) std::abort();
    if (world.state.operationKind > module::OperationKind::kMemorySearch) std::abort();
    return answer;
}

bool SameRegion(World& a, World& b, uint32_t address, uint32_t size) {
    return std::memcmp(a.memory.At(address), b.memory.At(address), size) == 0;
}

bool SameWorlds(World& a, World& b) {
    const module::ModuleState& x = a.state;
    const module::ModuleState& y = b.state;
    const bool texts = (x.textCopy == nullptr) == (y.textCopy == nullptr) &&
                       (!x.textCopy || *x.textCopy == *y.textCopy);
    return x.operationKind == y.operationKind && x.cell8 == y.cell8 && x.cell16 == y.cell16 && x.cell32 == y.cell32 &&
           x.cell64 == y.cell64 && x.defaultCell == y.defaultCell && x.store == y.store &&
           x.highTable1 == y.highTable1 && x.highTable2 == y.highTable2 && texts &&
           a.services.lookups == b.services.lookups && a.services.events == b.services.events &&
           a.log.lines == b.log.lines && a.log.openings == b.log.openings &&
           SameRegion(a, b, module::kSimulatorDataArea, kDataAreaSize) &&
           SameRegion(a, b, kWritableRegion, kRegionSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const size_t blockSize = std::min<size_t>(size - 1, protocol::kBlockSize);

    static World* inLine = new World;  // never destroyed: libFuzzer may exit from any input
    static World* general = new World;
    static auto* servedInLine = new std::vector<uint8_t>;
    static auto* servedGeneral = new std::vector<uint8_t>;
    const uint32_t a = Serve(*inLine, mode, data + 1, blockSize, module::ReadPath::kInLine, *servedInLine);
    const uint32_t b = Serve(*general, mode, data + 1, blockSize, module::ReadPath::kGeneral, *servedGeneral);
    if (a != b || *servedInLine != *servedGeneral || !SameWorlds(*inLine, *general)) std::abort();
    return 0;
}
