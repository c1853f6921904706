// Batches for the serving benchmarks, built with the client's block writer, and the floor's copies
// worked out through the module's own offset resolution.
#include "bench/support/serving.h"

#include <array>
#include <cstring>
#include <iterator>

#include "bench/support/serving_bench.h"
#include "module/offset_map.h"
#include "platform/sim_memory_fake.h"
#include "protocol/records.h"

namespace bench {
namespace {

// Data area offsets spread over its ranges; each holds 8 bytes inside the area.
constexpr uint32_t kAreaOffsets[] = {0x0020, 0x0564, 0x056C, 0x0238, 0x02B4, 0x0340, 0x05E0, 0x0870,
                                     0x0B64, 0x0C20, 0x0D40, 0x0E9C, 0x0F50, 0x3070, 0x3130, 0x3200};
// Data area offsets that no write side effect watches.
constexpr uint32_t kWriteOffsets[] = {0x0020, 0x0564, 0x056C, 0x0238, 0x02B4, 0x0340, 0x0870, 0x0B64,
                                      0x0C20, 0x0D40, 0x0E9C, 0x0F50, 0x3070, 0x3130, 0x3200};
// Numbers, flags, a 64-bit value and texts, each converted from a simulator variable.
constexpr uint32_t kVariableOffsets[] = {0x07CC, 0x0896, 0x08BE, 0x3122, 0x3300, 0x3000, 0x30D8, 0x0B74};
constexpr uint32_t kUnmappedOffsets[] = {0x0001, 0x0873, 0x0538, 0x3301, 0xFFFF, 0x30000, 0xFFFFFFFF, 0x1FFF};
constexpr uint32_t kMixedSizes[] = {1, 2, 4, 8};

constexpr std::array<uint8_t, 256> kZeros{};

struct Choice {
    uint32_t offset;
    uint32_t size;
};

Choice Pick(Batch batch, uint32_t i) {
    switch (batch) {
        case Batch::kRead1:
            return {kAreaOffsets[i % std::size(kAreaOffsets)], 1};
        case Batch::kRead4:
            return {kAreaOffsets[i % std::size(kAreaOffsets)], 4};
        case Batch::kRead8:
            return {kAreaOffsets[i % std::size(kAreaOffsets)], 8};
        case Batch::kReadMixed:
            return {kAreaOffsets[i % std::size(kAreaOffsets)], kMixedSizes[i % std::size(kMixedSizes)]};
        case Batch::kVariableBacked:
            return {kVariableOffsets[i % std::size(kVariableOffsets)], 4};
        case Batch::kUnmapped:
            return {kUnmappedOffsets[i % std::size(kUnmappedOffsets)], 4};
        case Batch::kWrite4:
        case Batch::kCount:
            break;
    }
    return {kWriteOffsets[i % std::size(kWriteOffsets)], 4};
}

}  // namespace

void QuietPanelServices::LookupVariable(platform::ModuleVariableRecord& record) {
    // Every variable holds 1.5 in its value and has no storage of its own.
    const double value = 1.5;
    std::memcpy(record.value, &value, sizeof value);
}

ModuleUnderTest::ModuleUnderTest(platform::SimMemory& memory) : context{*state, memory, services, log} {}

PreparedBatch PrepareBatch(Batch batch, ModuleUnderTest& module, AddressToBytes bytesAt, void* memory) {
    PreparedBatch prepared;
    prepared.block.assign(protocol::kBlockSize, 0);
    protocol::BlockWriter writer(prepared.block);
    const bool writes = batch == Batch::kWrite4;
    const std::array<uint8_t, 8> payload = {1, 2, 3, 4, 5, 6, 7, 8};
    for (uint32_t i = 0;; ++i) {
        const Choice choice = Pick(batch, i);
        const uint32_t at = writer.Used();
        const bool appended = writes ? writer.AppendWrite(choice.offset, std::span(payload).first(choice.size))
                                     : writer.AppendRead(choice.offset, choice.size, 0);
        if (!appended) break;
        ++prepared.records;
        module.state->operationKind = writes ? module::OperationKind::kWrite : module::OperationKind::kRead;
        const module::Resolved answer = module::ResolveOffset(choice.offset, module.context);
        const auto type = writes ? protocol::RecordType::kWrite : protocol::RecordType::kRead;
        uint8_t* payloadBytes = prepared.block.data() + at + protocol::kRecordShapes[size_t(type)].headerSize;
        const bool simulator = answer.kind == module::Resolved::Kind::kSimulator;
        uint8_t* simulatorBytes = simulator ? bytesAt(answer.simAddress, memory) : nullptr;
        if (writes) {
            static uint8_t sink[8];
            prepared.copies.push_back({simulatorBytes ? simulatorBytes : sink, payloadBytes, choice.size});
        } else {
            prepared.copies.push_back({payloadBytes, simulatorBytes ? simulatorBytes : kZeros.data(), choice.size});
        }
    }
    writer.Terminate();
    module.state->operationKind = module::OperationKind::kNone;
    return prepared;
}

MemorySetup FakeMemorySetup() {
    auto make = []() -> std::unique_ptr<platform::SimMemory> {
        auto memory = std::make_unique<platform::FakeSimMemory>();
        std::vector<uint8_t>& area = memory->Map(module::kSimulatorDataArea, kDataAreaSize);
        for (size_t i = 0; i < area.size(); ++i) area[i] = uint8_t(i * 7 + 1);
        memory->Map(module::kSelectorByteAddress, 1, 0);
        return memory;
    };
    auto bytesAt = [](uint32_t address, void* memory) {
        return static_cast<platform::FakeSimMemory*>(memory)->At(address);
    };
    return {make, bytesAt};
}

namespace {

template <size_t N>
inline void CopyInLine(const Copy& copy) {
    std::memcpy(copy.target, copy.source, N);
}

}  // namespace

void CopyAll(const std::vector<Copy>& copies) {
    for (const Copy& copy : copies) {
        switch (copy.size) {
            case 1:
                CopyInLine<1>(copy);
                break;
            case 2:
                CopyInLine<2>(copy);
                break;
            case 4:
                CopyInLine<4>(copy);
                break;
            case 8:
                CopyInLine<8>(copy);
                break;
            default:
                std::memcpy(copy.target, copy.source, copy.size);
        }
    }
}

void CallMemcpyForAll(const std::vector<Copy>& copies) {
    for (const Copy& copy : copies) std::memcpy(copy.target, copy.source, copy.size);
}

}  // namespace bench
