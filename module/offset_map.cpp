// Offset resolution through the constexpr index of the offset tables, then the variable-backed
// offsets, then the default cell.
#include "module/offset_map.h"

#include <span>

#include "module/variable_offsets.h"

namespace module {
namespace {

constexpr size_t kHighTable1Row = std::size(kModuleRules) - 2;
constexpr size_t kHighTable2Row = std::size(kModuleRules) - 1;
static_assert(kModuleRules[kHighTable1Row].rule == ModuleRule::kHighTable1 &&
                  kModuleRules[kHighTable1Row].first == kHighTable1First &&
                  kModuleRules[kHighTable1Row].last - kHighTable1First + 1 == kHighTableSize,
              "high table 1 is the second last module rule and spans the whole table");
static_assert(kModuleRules[kHighTable2Row].rule == ModuleRule::kHighTable2 &&
                  kModuleRules[kHighTable2Row].first == kHighTable2First &&
                  kModuleRules[kHighTable2Row].last - kHighTable2First + 1 == kHighTableSize,
              "high table 2 is the last module rule and spans the whole table");
static_assert(kHighTable1First > kLowOffsetLast && kHighTable1First + kHighTableSize == kHighTable2First);
static_assert(kStoreLast - kStoreFirst + 1 == kModuleStoreSize);

template <size_t N>
Resolved Cell(std::array<uint8_t, N>& cell, uint32_t value) {
    for (size_t i = 0; i < N; ++i) cell[i] = uint8_t(value >> (8 * i));
    return Resolved::Module(cell);
}

Resolved ApplyModuleRule(const RuleRange& row, uint32_t offset, ModuleContext& context) {
    ModuleState& state = context.state;
    switch (row.rule) {
        case ModuleRule::kConstantOne:
            return Cell(state.cell32, 1);
        case ModuleRule::kStore:
            return Resolved::Module(std::span<uint8_t>(state.store).subspan(offset - row.first));
        case ModuleRule::kAreaCopy16: {
            // A copy, so that a write never reaches the simulator's bytes; unreadable gives 0.
            uint8_t bytes[2] = {};
            const uint32_t address = kSimulatorDataArea + offset;
            if (!context.memory.CanRead(address, 2) || !context.memory.Read(address, bytes, 2)) bytes[0] = bytes[1] = 0;
            state.cell16 = {bytes[0], bytes[1]};
            return Resolved::Module(state.cell16);
        }
        case ModuleRule::kZero32:
            return Cell(state.cell32, 0);
        case ModuleRule::kZero8:
            return Cell(state.cell8, 0);
        case ModuleRule::kHighTable1:
            return Resolved::Module(std::span<uint8_t>(state.highTable1).subspan(offset - row.first));
        case ModuleRule::kHighTable2:
            return Resolved::Module(std::span<uint8_t>(state.highTable2).subspan(offset - row.first));
    }
    return Cell(state.defaultCell, 0);
}

}  // namespace

Resolved ResolveOtherOffset(uint32_t offset, ModuleContext& context) {
    if (offset <= kLowOffsetLast) {
        const uint8_t code = kLowIndex[offset];
        if (code >= kRuleBase) return ApplyModuleRule(kModuleRules[code - kRuleBase], offset, context);
        if (code != 0) {
            const AreaRange& row = kDataAreaTable[code - 1];
            if (row.cellOnWrite && context.state.operationKind == OperationKind::kWrite)
                return Cell(context.state.cell16, 0);
            return Resolved::Simulator(kSimulatorDataArea + row.Position(offset));
        }
    } else if (offset >= kHighTable1First && offset < kHighTable2First + kHighTableSize) {
        return ApplyModuleRule(kModuleRules[offset < kHighTable2First ? kHighTable1Row : kHighTable2Row], offset,
                               context);
    }
    if (auto answer = ResolveVariableBacked(offset, context)) return *answer;
    for (auto& byte : context.state.defaultCell) byte = 0;
    return Resolved::Module(context.state.defaultCell);
}

}  // namespace module
