// Resolution of the variable-backed offsets: the plain entries with their selector alternatives,
// the flag offsets and the text offsets.
#include "module/variable_offsets.h"

#include <algorithm>
#include <new>

#include "module/variable_lookup.h"
#include "module/variable_table.h"

namespace module {
namespace {

template <size_t N>
Resolved Fill(std::array<uint8_t, N>& cell, const std::array<uint8_t, 8>& bytes, size_t width) {
    std::fill(cell.begin(), cell.end(), uint8_t(0));
    std::copy_n(bytes.begin(), std::min(width, N), cell.begin());
    return Resolved::Module(std::span<uint8_t>(cell).first(std::min(width, N)));
}

template <size_t N>
Resolved FillInteger(std::array<uint8_t, N>& cell, uint32_t value) {
    for (size_t i = 0; i < N; ++i) cell[i] = uint8_t(value >> (8 * i));
    return Resolved::Module(cell);
}

Resolved ZeroDefaultCell(ModuleState& state) {
    state.defaultCell.fill(0);
    return Resolved::Module(state.defaultCell);
}

// Unreadable, like no selector at all, means 0.
uint8_t ReadSelector(platform::SimMemory& memory) {
    uint8_t selector = 0;
    if (!memory.CanRead(kSelectorByteAddress, 1) || !memory.Read(kSelectorByteAddress, &selector, 1)) return 0;
    return selector;
}

Resolved ResolvePlain(const VariableEntry& entry, ModuleContext& context) {
    const Source& source = entry.hasSelected && ReadSelector(context.memory) != 0 ? entry.selected : entry.normal;
    const platform::ModuleVariableRecord record = LookUpVariable(context.services, source.id);
    const std::array<uint8_t, 8> bytes = Convert(source.conversion, source.factor, record);
    ModuleState& state = context.state;
    if (source.conversion == Conversion::kTruncate64) return Fill(state.defaultCell, bytes, 8);
    switch (entry.width) {
        case 1:
            return Fill(state.cell8, bytes, 1);
        case 2:
            return Fill(state.cell16, bytes, 2);
        case 4:
            return Fill(state.cell32, bytes, 4);
        default:
            return Fill(state.cell64, bytes, 8);
    }
}

Resolved ResolveEquals(const VariableEntry& entry, ModuleContext& context) {
    const double v = LookUpVariable(context.services, entry.normal.id).ValueAsDouble();
    return FillInteger(context.state.cell16, v == entry.constant ? 1u : 0u);
}

Resolved ResolveFlagBits(const VariableEntry& entry, ModuleContext& context) {
    uint8_t flags = 0;
    for (const FlagBit& row : entry.bits)
        if (LookUpVariable(context.services, row.id).ValueAsDouble() == 1.0) flags |= row.bit;
    return FillInteger(context.state.cell8, flags);
}

// A text is empty when it has no address or its first byte is 0 or cannot be read.
bool TextPresent(platform::SimMemory& memory, uint32_t address) {
    uint8_t first = 0;
    if (address == 0 || !memory.CanRead(address, 1) || !memory.Read(address, &first, 1)) return false;
    return first != 0;
}

// Where a variable's lookup comes in the flag word's lookup order.
constexpr size_t TextFlagsLookupIndex(uint32_t id) {
    for (size_t i = 0; i < std::size(kTextFlagsLookupOrder); ++i)
        if (kTextFlagsLookupOrder[i] == id) return i;
    return std::size(kTextFlagsLookupOrder);
}

constexpr bool TextFlagsIdsAreLookedUp() {
    for (const FlagBit& row : kTextFlagsTexts)
        if (TextFlagsLookupIndex(row.id) == std::size(kTextFlagsLookupOrder)) return false;
    for (const FlagBit& row : kTextFlagsOdd)
        if (TextFlagsLookupIndex(row.id) == std::size(kTextFlagsLookupOrder)) return false;
    return TextFlagsLookupIndex(kTextFlagsSixtyFourthsId) != std::size(kTextFlagsLookupOrder);
}
static_assert(TextFlagsIdsAreLookedUp(), "every variable the flag word uses is in its lookup order");

// Each result is taken by its place in the lookup order: the simulator may rewrite a record's id
// field during the lookup.
Resolved ResolveTextFlags(ModuleContext& context) {
    platform::ModuleVariableRecord records[std::size(kTextFlagsLookupOrder)];
    for (size_t i = 0; i < std::size(kTextFlagsLookupOrder); ++i)
        records[i] = LookUpVariable(context.services, kTextFlagsLookupOrder[i]);
    auto low32 = [&](uint32_t id) { return records[TextFlagsLookupIndex(id)].ValueLow32(); };
    uint32_t flags = 0;
    for (const FlagBit& row : kTextFlagsTexts)
        if (TextPresent(context.memory, low32(row.id))) flags |= row.bit;
    for (const FlagBit& row : kTextFlagsOdd)
        if (int32_t(low32(row.id)) % 2 == 1) flags |= row.bit;
    if ((int32_t(low32(kTextFlagsSixtyFourthsId)) / 64) % 2 != 0) flags |= kTextFlagsSixtyFourthsBit;
    return FillInteger(context.state.cell16, flags);
}

}  // namespace

std::unique_ptr<std::array<uint8_t, kTextCopySize>> AllocateTextCopy() {
    return std::unique_ptr<std::array<uint8_t, kTextCopySize>>(new (std::nothrow) std::array<uint8_t, kTextCopySize>{});
}

Resolved ResolveTextOffset(uint32_t variableId, ModuleContext& context, TextCopyAllocation allocate) {
    const uint32_t address = LookUpVariable(context.services, variableId).ValueLow32();
    ModuleState& state = context.state;
    state.textCopy.reset();
    state.textCopy = allocate();
    if (!state.textCopy) return ZeroDefaultCell(state);
    auto& copy = *state.textCopy;
    copy.fill(0);
    // The readable prefix of the six bytes; an address of 0, or one whose bytes would run past the
    // top of the address space, gives nothing.
    if (address != 0) {
        for (uint32_t i = 0; i < kTextCopySize && address <= UINT32_MAX - i; ++i) {
            if (!context.memory.CanRead(address + i, 1) || !context.memory.Read(address + i, &copy[i], 1)) {
                copy[i] = 0;
                break;
            }
        }
    }
    return Resolved::Module(copy);
}

std::optional<Resolved> ResolveVariableBacked(uint32_t offset, ModuleContext& context) {
    const VariableEntry* entry = FindVariableEntry(offset);
    if (!entry) return std::nullopt;
    switch (entry->kind) {
        case EntryKind::kPlain:
            return ResolvePlain(*entry, context);
        case EntryKind::kEquals:
            return ResolveEquals(*entry, context);
        case EntryKind::kFlagBits:
            return ResolveFlagBits(*entry, context);
        case EntryKind::kTextFlags:
            return ResolveTextFlags(context);
        case EntryKind::kText:
            return ResolveTextOffset(entry->normal.id, context);
    }
    return std::nullopt;
}

}  // namespace module
