// Full request blocks for the serving benchmarks, the module they are served against, and the
// floor each is measured beside: one inlined copy per record between the same bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "module/module_state.h"
#include "platform/panel_services.h"
#include "platform/sim_memory.h"

namespace bench {

// The part of the simulator data area that the offset map reaches.
inline constexpr uint32_t kDataAreaSize = 0x3300;

// The kinds of batch, each filled with records up to the client's fill limit.
enum class Batch : uint8_t {
    kRead1,           // 1-byte data area reads
    kRead4,           // 4-byte data area reads
    kRead8,           // 8-byte data area reads
    kReadMixed,       // data area reads of 1, 2, 4 and 8 bytes in turn
    kVariableBacked,  // reads of offsets backed by simulator variables
    kUnmapped,        // reads of offsets the module does not know (answered with zeros)
    kWrite4,          // 4-byte writes into the data area (no side effects)
    kCount
};

struct BatchRow {
    Batch batch;
    const char* name;
};
inline constexpr BatchRow kBatches[] = {
    {Batch::kRead1, "Read1"},
    {Batch::kRead4, "Read4"},
    {Batch::kRead8, "Read8"},
    {Batch::kReadMixed, "ReadMixed"},
    {Batch::kVariableBacked, "VariableBacked"},
    {Batch::kUnmapped, "Unmapped"},
    {Batch::kWrite4, "Write4"},
};
constexpr bool BatchesInOrder() {
    for (size_t i = 0; i < std::size(kBatches); ++i)
        if (size_t(kBatches[i].batch) != i) return false;
    return std::size(kBatches) == size_t(Batch::kCount);
}
static_assert(BatchesInOrder(), "kBatches: row i describes batch i, every batch has a row");

// Panel services with a fixed set of variables and nothing recorded, so that a long run neither
// grows nor allocates.
class QuietPanelServices final : public platform::PanelServices {
public:
    void TriggerEvent(uint32_t, int32_t) override { ++events_; }
    void LookupVariable(platform::ModuleVariableRecord& record) override;
    uint64_t Events() const { return events_; }

private:
    uint64_t events_ = 0;
};

class QuietLog final : public module::ModuleLog {
public:
    void Open() override {}
    void Write(std::string_view) override { ++lines_; }
    void Close() override {}
    uint64_t Lines() const { return lines_; }

private:
    uint64_t lines_ = 0;
};

// The module state and context around one simulator memory.
struct ModuleUnderTest {
    explicit ModuleUnderTest(platform::SimMemory& memory);
    QuietPanelServices services;
    QuietLog log;
    std::unique_ptr<module::ModuleState> state = std::make_unique<module::ModuleState>();
    module::ModuleContext context;
};

// One record's copy as the floor makes it: size bytes from one place to the other.
struct Copy {
    uint8_t* target;
    const uint8_t* source;
    uint32_t size;
};

// Translates a simulator address to the bytes behind it (for the floor's copies).
using AddressToBytes = uint8_t* (*)(uint32_t address, void* memory);

// A full block of one kind, its records, and the floor's copies between the same bytes.
struct PreparedBatch {
    std::vector<uint8_t> block;
    uint32_t records = 0;
    std::vector<Copy> copies;
};

// Fills the block with the batch up to the fill limit and works out, through the module's own
// offset resolution, where each record's bytes come from and go to.
PreparedBatch PrepareBatch(Batch batch, ModuleUnderTest& module, AddressToBytes bytesAt, void* memory);

// The floor: the copies of the batch, each of 1, 2, 4 or 8 bytes as the compiler inlines it (one
// load and one store), any other size through memcpy.
void CopyAll(const std::vector<Copy>& copies);
// The former floor: a call of the runtime's memcpy for every copy (slow under Wine, where the
// runtime's memcpy is a call into msvcrt), kept to show the ratio against it beside the new one.
void CallMemcpyForAll(const std::vector<Copy>& copies);

}  // namespace bench
