// The offsets that the offset map answers itself: the data area table (offset ranges onto positions
// in the simulator data area) and the module's own rules (constants, the store, copies, high tables),
// with a compile-time index over the low offsets so that resolving never scans the ranges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace module {

// How an offset of a data area range finds its area position: the offset plus a shift that applies
// to the whole range, or one fixed position for every offset of the range.
enum class AreaPlacement : uint8_t { kShift, kFixed };

struct AreaRange {
    uint32_t first;
    uint32_t last;
    AreaPlacement placement;
    int32_t value;     // the shift, or the fixed area position
    bool cellOnWrite;  // marked (read): a write lands in the 16-bit cell, never in simulator memory

    constexpr uint32_t Position(uint32_t offset) const {
        return placement == AreaPlacement::kFixed ? uint32_t(value) : uint32_t(int64_t(offset) + value);
    }
};

constexpr AreaRange Itself(uint32_t first, uint32_t last) { return {first, last, AreaPlacement::kShift, 0, false}; }
constexpr AreaRange Itself(uint32_t offset) { return Itself(offset, offset); }
constexpr AreaRange Shifted(uint32_t first, uint32_t last, int32_t shift) {
    return {first, last, AreaPlacement::kShift, shift, false};
}
constexpr AreaRange At(uint32_t offset, uint32_t position) {
    return {offset, offset, AreaPlacement::kFixed, int32_t(position), false};
}
constexpr AreaRange CellOnWrite(AreaRange range) {
    range.cellOnWrite = true;
    return range;
}

// Offset ranges in the simulator data area; a range names the offsets at which a value may start.
inline constexpr AreaRange kDataAreaTable[] = {
    Itself(0x0020, 0x023A),
    At(0x023B, 0x023C),
    At(0x023C, 0x0240),
    Shifted(0x023E, 0x0248, +6),
    At(0x0262, 0x026C),
    At(0x0264, 0x026C),
    At(0x0274, 0x0278),
    At(0x0278, 0x0278),
    Itself(0x0280, 0x02C4),
    At(0x0310, 0x0310),
    Shifted(0x0330, 0x0366, -0x18),
    At(0x037C, 0x0364),
    Itself(0x04B4, 0x04DA),
    Itself(0x0560, 0x0580),
    Shifted(0x05DC, 0x05EE, -8),
    Shifted(0x05F4, 0x0609, -4),
    Itself(0x085C, 0x0872),
    Itself(0x0874, 0x0884),
    At(0x0888, 0x0884),
    Itself(0x0B20, 0x0B24),
    At(0x0B60, 0x0B60),
    Itself(0x0B64, 0x0B73),
    CellOnWrite(Itself(0x0BB2, 0x0BB4)),
    CellOnWrite(At(0x0BB6, 0x0BB6)),
    CellOnWrite(At(0x0BB8, 0x0BB6)),
    CellOnWrite(Itself(0x0BBA, 0x0BBC)),
    Itself(0x0BC2, 0x0C01),
    Shifted(0x0C18, 0x0C1A, -8),
    Itself(0x0C20, 0x0C6C),
    At(0x0C92, 0x0C8A),
    Itself(0x0D0C, 0x0D9C),
    At(0x0E8A, 0x0E78),
    Itself(0x0E8C, 0x0E92),
    Itself(0x0E9A, 0x0F08),
    Itself(0x0F1C, 0x0F46),
    Itself(0x0F4A, 0x0F8A),
    At(0x0F8C, 0x0E7A),
    At(0x115E, 0x115E),
    At(0x11C6, 0x11C6),
    At(0x1274, 0x1274),
    Itself(0x3060, 0x30D0),
    Itself(0x3127, 0x3160),
    Itself(0x3178, 0x31D0),
    Itself(0x31E8, 0x32FF),
};

// The rules that answer module-owned bytes.
enum class ModuleRule : uint8_t {
    kConstantOne,  // 32-bit cell set to 1
    kStore,        // the module store, byte offset - first
    kAreaCopy16,   // two bytes copied from the area position of the offset into the 16-bit cell
    kZero32,       // 32-bit cell set to 0
    kZero8,        // 8-bit cell set to 0
    kHighTable1,   // high table 1, byte offset - first
    kHighTable2,   // high table 2, byte offset - first
};

struct RuleRange {
    uint32_t first;
    uint32_t last;
    ModuleRule rule;
};

inline constexpr uint32_t kStoreFirst = 0x04E0;
inline constexpr uint32_t kStoreLast = 0x0537;
inline constexpr uint32_t kHighTable1First = 0x10000;
inline constexpr uint32_t kHighTable2First = 0x20000;

inline constexpr RuleRange kModuleRules[] = {
    {0x0000, 0x0000, ModuleRule::kConstantOne},
    {kStoreFirst, kStoreLast, ModuleRule::kStore},
    {0x0BC0, 0x0BC0, ModuleRule::kAreaCopy16},
    {0x124C, 0x124C, ModuleRule::kZero32},
    {0x1250, 0x1250, ModuleRule::kZero32},
    {0x1254, 0x1254, ModuleRule::kZero32},
    {0x1258, 0x1258, ModuleRule::kZero32},
    {0x125C, 0x125C, ModuleRule::kZero32},
    {0x1260, 0x1260, ModuleRule::kZero32},
    {0x3123, 0x3123, ModuleRule::kZero8},
    {kHighTable1First, kHighTable1First + 0xFFFF, ModuleRule::kHighTable1},
    {kHighTable2First, kHighTable2First + 0xFFFF, ModuleRule::kHighTable2},
};

// Every mapped offset below the high tables lies at or below this one.
inline constexpr uint32_t kLowOffsetLast = 0x3300;

namespace detail {

template <class Row, size_t N>
constexpr bool SortedAndDisjoint(const Row (&rows)[N]) {
    for (size_t i = 0; i < N; ++i) {
        if (rows[i].first > rows[i].last) return false;
        if (i > 0 && rows[i].first <= rows[i - 1].last) return false;
    }
    return true;
}

template <class Row, size_t N>
constexpr bool Names(const Row (&rows)[N], uint32_t first, uint32_t last) {
    for (const Row& row : rows)
        if (row.first <= last && first <= row.last) return true;
    return false;
}

constexpr bool TablesApart() {
    for (const AreaRange& row : kDataAreaTable)
        if (Names(kModuleRules, row.first, row.last)) return false;
    return true;
}

constexpr bool AreaPositionsInsideLowSpace() {
    for (const AreaRange& row : kDataAreaTable) {
        if (row.Position(row.first) > kLowOffsetLast || row.Position(row.last) > kLowOffsetLast) return false;
        if (row.last > kLowOffsetLast) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::SortedAndDisjoint(kDataAreaTable), "kDataAreaTable: rows sorted by offset and disjoint");
static_assert(detail::SortedAndDisjoint(kModuleRules), "kModuleRules: rows sorted by offset and disjoint");
static_assert(detail::TablesApart(), "no offset is both a data area offset and a module rule offset");
static_assert(detail::AreaPositionsInsideLowSpace(), "data area ranges and positions lie at or below 0x3300");

// Whether the offset map answers some offset of [first, last] itself (data area or module rule).
// Offsets that another table backs must give false here.
constexpr bool OffsetTableNames(uint32_t first, uint32_t last) {
    return detail::Names(kDataAreaTable, first, last) || detail::Names(kModuleRules, first, last);
}
constexpr bool OffsetTableNames(uint32_t offset) { return OffsetTableNames(offset, offset); }

// Index over the low offsets 0x0000 to 0x3300: 0 unmapped here, 1..kAreaRows a data area row + 1,
// kRuleBase + k module rule row k.
inline constexpr size_t kAreaRows = std::size(kDataAreaTable);
inline constexpr uint8_t kRuleBase = 0x80;
static_assert(kAreaRows < kRuleBase && std::size(kModuleRules) < 0x80, "index codes fit one byte");

constexpr std::array<uint8_t, kLowOffsetLast + 1> BuildLowIndex() {
    std::array<uint8_t, kLowOffsetLast + 1> index{};
    for (size_t i = 0; i < kAreaRows; ++i)
        for (uint32_t o = kDataAreaTable[i].first; o <= kDataAreaTable[i].last; ++o) index[o] = uint8_t(i + 1);
    for (size_t k = 0; k < std::size(kModuleRules); ++k)
        for (uint32_t o = kModuleRules[k].first; o <= kModuleRules[k].last && o <= kLowOffsetLast; ++o)
            index[o] = uint8_t(kRuleBase + k);
    return index;
}

inline constexpr std::array<uint8_t, kLowOffsetLast + 1> kLowIndex = BuildLowIndex();

// For reads: the area position of every data area offset of 0x0000 to 0x3300 (a read of a (read)
// offset answers the area like any other), kNoAreaPosition for every other offset. One load per
// record where the request servicing serves reads in line.
inline constexpr uint16_t kNoAreaPosition = 0xFFFF;

constexpr std::array<uint16_t, kLowOffsetLast + 1> BuildAreaReadPositions() {
    std::array<uint16_t, kLowOffsetLast + 1> positions{};
    for (uint32_t o = 0; o <= kLowOffsetLast; ++o) {
        const uint8_t code = kLowIndex[o];
        positions[o] = code != 0 && code < kRuleBase ? uint16_t(kDataAreaTable[code - 1].Position(o)) : kNoAreaPosition;
    }
    return positions;
}

inline constexpr std::array<uint16_t, kLowOffsetLast + 1> kAreaReadPositions = BuildAreaReadPositions();
static_assert(kLowOffsetLast < kNoAreaPosition, "every area position fits beside the marker");

}  // namespace module
