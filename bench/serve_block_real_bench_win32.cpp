// Serving full request blocks against the real memory of this process (the data area committed at
// the simulator's fixed addresses, as the simulator has it), beside a memcpy per record and beside
// the same batches served against the fake memory.
#include <windows.h>

#include "bench/support/serving_bench.h"
#include "module/module_state.h"
#include "platform/sim_memory_win32.h"

namespace {

// The simulator's layout once per process: the whole span reserved, the data area and the
// selector byte's page committed, everything between them left reserved (unreadable).
bool CommitSimulatorMemory() {
    static const bool committed = [] {
        const uintptr_t base = module::kSimulatorDataBase;
        const uintptr_t selectorPage = module::kSelectorByteAddress & ~uintptr_t(0xFFF);
        const SIZE_T reservation = selectorPage + 0x1000 - base;
        if (!VirtualAlloc(reinterpret_cast<void*>(base), reservation, MEM_RESERVE, PAGE_NOACCESS)) return false;
        auto* area = static_cast<uint8_t*>(VirtualAlloc(reinterpret_cast<void*>(uintptr_t(module::kSimulatorDataArea)),
                                                        bench::kDataAreaSize, MEM_COMMIT, PAGE_READWRITE));
        if (!area || !VirtualAlloc(reinterpret_cast<void*>(selectorPage), 0x1000, MEM_COMMIT, PAGE_READWRITE))
            return false;
        for (uint32_t i = 0; i < bench::kDataAreaSize; ++i) area[i] = uint8_t(i * 7 + 1);
        return true;
    }();
    return committed;
}

bench::MemorySetup RealMemorySetup() {
    auto make = []() -> std::unique_ptr<platform::SimMemory> {
        if (!CommitSimulatorMemory()) return nullptr;
        return std::make_unique<platform::ProcessMemory>();
    };
    auto bytesAt = [](uint32_t address, void*) { return reinterpret_cast<uint8_t*>(uintptr_t(address)); };
    return {make, bytesAt};
}

const bool registered = (bench::RegisterServing({{"Real", RealMemorySetup()}, {"Fake", bench::FakeMemorySetup()}}),
                         true);

}  // namespace
