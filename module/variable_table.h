// The variable-backed offsets as data: plain entries (width, variable, conversion, and where the
// selector byte chooses, a second variable and conversion), the four blocks generated from one
// table of positions, the flag offsets and the text offsets; sorted at compile time for lookup.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "module/conversions.h"
#include "module/offset_table.h"

namespace module {

struct Source {
    uint32_t id = 0;
    Conversion conversion = Conversion::kTruncate;
    double factor = 1.0;  // k of T x k and R x k
};

enum class EntryKind : uint8_t {
    kPlain,      // one variable (or the selected second one), converted into the cell
    kEquals,     // 16-bit cell 1 when the variable equals `constant` exactly, else 0
    kFlagBits,   // 8-bit cell: each bit set when its variable equals 1.0
    kTextFlags,  // 16-bit cell built from three texts and two integers
    kText,       // the first six bytes of the variable's text, in a fresh text copy
};

// A bit of a flag byte and the variable that sets it; the rows are in lookup order.
struct FlagBit {
    uint32_t id;
    uint8_t bit;
};

struct VariableEntry {
    uint32_t offset = 0;
    uint8_t width = 0;  // bytes of the answer: the cell's width, or the text copy's six
    EntryKind kind = EntryKind::kPlain;
    Source normal{};
    bool hasSelected = false;  // when set and the selector byte is not 0, `selected` is used
    Source selected{};
    double constant = 0.0;            // kEquals
    std::span<const FlagBit> bits{};  // kFlagBits
};

namespace variable_rows {

constexpr VariableEntry Plain(uint32_t offset, uint8_t width, uint32_t id,
                              Conversion conversion = Conversion::kTruncate, double factor = 1.0) {
    return {offset, width, EntryKind::kPlain, {id, conversion, factor}};
}
constexpr VariableEntry T(uint32_t offset, uint8_t width, uint32_t id) { return Plain(offset, width, id); }
constexpr VariableEntry Low(uint32_t offset, uint8_t width, uint32_t id) {
    return Plain(offset, width, id, Conversion::kLow);
}
constexpr VariableEntry Raw(uint32_t offset, uint32_t id) { return Plain(offset, 8, id, Conversion::kRaw); }
constexpr VariableEntry R(uint32_t offset, uint8_t width, uint32_t id, double factor) {
    return Plain(offset, width, id, Conversion::kRoundScaled, factor);
}
constexpr VariableEntry Equals(uint32_t offset, uint32_t id, double constant) {
    VariableEntry e{offset, 2, EntryKind::kEquals, {id}};
    e.constant = constant;
    return e;
}
constexpr VariableEntry Flags(uint32_t offset, std::span<const FlagBit> bits) {
    VariableEntry e{offset, 1, EntryKind::kFlagBits};
    e.bits = bits;
    return e;
}
constexpr VariableEntry Text(uint32_t offset, uint32_t id) { return {offset, 6, EntryKind::kText, {id}}; }

}  // namespace variable_rows

// Flag byte 0x3122, in lookup order.
inline constexpr FlagBit kFlagBits3122[] = {
    {874, 0x80}, {875, 0x40}, {876, 0x20}, {877, 0x10}, {878, 0x08}, {881, 0x04}, {879, 0x02}, {880, 0x01},
};
// Flag byte 0x3125, in lookup order.
inline constexpr FlagBit kFlagBits3125[] = {{891, 0x01}, {892, 0x02}, {893, 0x04}, {894, 0x08}};

// Flag word 0x3300: looked up in the order 46, 55, 47, 56, 19. The three texts set their bit
// when not empty; an integer sets its "odd" bit when dividing by 2 (toward zero) leaves 1, and
// variable 46 sets 0x40 when dividing it by 64 (toward zero) gives an odd number.
inline constexpr uint32_t kTextFlagsLookupOrder[] = {46, 55, 47, 56, 19};
inline constexpr FlagBit kTextFlagsTexts[] = {{47, 0x02}, {56, 0x04}, {19, 0x08}};
inline constexpr FlagBit kTextFlagsOdd[] = {{46, 0x10}, {55, 0x20}};
inline constexpr uint32_t kTextFlagsSixtyFourthsId = 46;
inline constexpr uint16_t kTextFlagsSixtyFourthsBit = 0x40;

// Entries outside the four blocks, one row each, grouped as they are documented.
inline constexpr VariableEntry kSingleEntries[] = {
    // 1 byte, T
    variable_rows::T(0x036C, 1, 67),
    variable_rows::T(0x036D, 1, 68),
    variable_rows::T(0x036E, 1, 69),
    variable_rows::T(0x3100, 1, 361),
    variable_rows::T(0x3101, 1, 363),
    variable_rows::T(0x3102, 1, 364),
    variable_rows::T(0x3103, 1, 740),
    variable_rows::T(0x3104, 1, 367),
    variable_rows::T(0x3105, 1, 26),
    variable_rows::T(0x3106, 1, 29),
    variable_rows::T(0x3107, 1, 21),
    // 1 byte, low
    variable_rows::Low(0x2F80, 1, 743),
    // 2 bytes, T
    variable_rows::T(0x05D8, 2, 15),
    variable_rows::T(0x07E2, 2, 116),
    variable_rows::T(0x07F2, 2, 120),
    variable_rows::T(0x11BA, 2, 351),
    variable_rows::T(0x11BE, 2, 349),
    // 2 bytes, low
    variable_rows::Low(0x3118, 2, 870),
    variable_rows::Low(0x311A, 2, 617),
    variable_rows::Low(0x311C, 2, 871),
    variable_rows::Low(0x311E, 2, 872),
    variable_rows::Low(0x3120, 2, 873),
    // 4 bytes, T
    variable_rows::T(0x02C8, 4, 65),
    variable_rows::T(0x0764, 4, 87),
    variable_rows::T(0x0778, 4, 88),
    variable_rows::T(0x077C, 4, 89),
    variable_rows::T(0x0780, 4, 90),
    variable_rows::T(0x0784, 4, 91),
    variable_rows::T(0x078C, 4, 92),
    variable_rows::T(0x0790, 4, 93),
    variable_rows::T(0x0794, 4, 94),
    variable_rows::T(0x079C, 4, 96),
    variable_rows::T(0x07A0, 4, 97),
    variable_rows::T(0x07A4, 4, 98),
    variable_rows::T(0x07BC, 4, 103),
    variable_rows::T(0x07C0, 4, 104),
    variable_rows::T(0x07C4, 4, 105),
    variable_rows::T(0x07C8, 4, 106),
    variable_rows::T(0x07D0, 4, 108),
    variable_rows::T(0x07D8, 4, 110),
    variable_rows::T(0x07DC, 4, 115),
    variable_rows::T(0x07E4, 4, 117),
    variable_rows::T(0x07EC, 4, 119),
    variable_rows::T(0x07F4, 4, 125),
    variable_rows::T(0x07FC, 4, 111),
    variable_rows::T(0x0800, 4, 112),
    variable_rows::T(0x0804, 4, 113),
    variable_rows::T(0x0808, 4, 114),
    variable_rows::T(0x080C, 4, 124),
    variable_rows::T(0x0810, 4, 123),
    variable_rows::T(0x0B0C, 4, 66),
    variable_rows::T(0x1244, 4, 383),
    variable_rows::T(0x1248, 4, 384),
    variable_rows::T(0x132C, 4, 848),
    variable_rows::T(0x2EE0, 4, 792),
    variable_rows::T(0x0B74, 4, 289),
    variable_rows::T(0x0B78, 4, 290),
    variable_rows::T(0x0B7C, 4, 291),
    variable_rows::T(0x0B80, 4, 292),
    variable_rows::T(0x0B84, 4, 293),
    variable_rows::T(0x0B88, 4, 294),
    variable_rows::T(0x0B8C, 4, 295),
    variable_rows::T(0x0B90, 4, 296),
    variable_rows::T(0x0B94, 4, 297),
    variable_rows::T(0x0B98, 4, 298),
    variable_rows::T(0x0B9C, 4, 299),
    variable_rows::T(0x0BA0, 4, 300),
    variable_rows::T(0x0BA4, 4, 301),
    variable_rows::T(0x0BA8, 4, 302),
    // 8 bytes, raw
    variable_rows::Raw(0x02CC, 83),
    variable_rows::Raw(0x0B18, 353),
    variable_rows::Raw(0x2EE8, 793),
    variable_rows::Raw(0x2EF0, 794),
    variable_rows::Raw(0x2F70, 78),
    variable_rows::Raw(0x2F78, 80),
    // scaled
    variable_rows::R(0x07CC, 4, 107, 182.04444444444445),
    variable_rows::R(0x07D4, 4, 109, 19975.37216078809),
    variable_rows::R(0x07E8, 4, 118, 65536.0),
    variable_rows::R(0x0842, 2, 65, -0.234375),
    variable_rows::R(0x0B4C, 2, 2, 0.00390625),
    variable_rows::R(0x0F48, 2, 75, 16.0),
    variable_rows::R(0x11D0, 2, 350, 65536.0),
    variable_rows::Plain(0x30D8, 8, 348, Conversion::kTruncate64),
    // flag offsets
    variable_rows::Equals(0x0BAC, 354, 3.0),
    variable_rows::Equals(0x0BAE, 354, 2.0),
    variable_rows::Equals(0x0BB0, 354, 1.0),
    variable_rows::Flags(0x3122, kFlagBits3122),
    variable_rows::Flags(0x3125, kFlagBits3125),
    {0x3300, 2, EntryKind::kTextFlags},
    // text offsets
    variable_rows::Text(0x3000, 47),
    variable_rows::Text(0x3006, 47),
    variable_rows::Text(0x301F, 56),
    variable_rows::Text(0x3025, 56),
    variable_rows::Text(0x303E, 19),
    variable_rows::Text(0x3044, 19),
};

// The four blocks share one layout; a position gives the variable of each block in block order.
inline constexpr size_t kBlockCount = 4;
inline constexpr uint32_t kBlockStarts[kBlockCount] = {0x0888, 0x0920, 0x09B8, 0x0A50};
inline constexpr uint32_t kBlockStride = 0x98;

struct BlockPosition {
    uint32_t position;
    uint8_t width;
    std::array<uint32_t, kBlockCount> ids;
    Conversion conversion;
    double factor;
    std::array<uint32_t, kBlockCount> selectedIds;  // all 0: no selector alternative
    Conversion selectedConversion;
    double selectedFactor;
};

namespace variable_rows {

constexpr BlockPosition Position(uint32_t position, uint8_t width, std::array<uint32_t, kBlockCount> ids,
                                 Conversion conversion = Conversion::kTruncate, double factor = 1.0) {
    return {position, width, ids, conversion, factor, {}, Conversion::kTruncate, 1.0};
}
constexpr BlockPosition Selected(BlockPosition row, std::array<uint32_t, kBlockCount> ids, Conversion conversion,
                                 double factor = 1.0) {
    row.selectedIds = ids;
    row.selectedConversion = conversion;
    row.selectedFactor = factor;
    return row;
}

}  // namespace variable_rows

inline constexpr BlockPosition kBlockPositions[] = {
    variable_rows::Position(0x04, 2, {128, 163, 198, 233}),
    variable_rows::Position(0x06, 2, {129, 164, 199, 234}),
    variable_rows::Position(0x08, 2, {130, 165, 200, 235}),
    variable_rows::Position(0x0A, 2, {132, 167, 202, 237}),
    variable_rows::Position(0x0C, 2, {131, 166, 201, 236}),
    variable_rows::Selected(variable_rows::Position(0x0E, 2, {136, 171, 206, 241}), {625, 644, 663, 682},
                            Conversion::kRoundScaled, 163.84),
    variable_rows::Selected(variable_rows::Position(0x10, 2, {135, 170, 205, 240}), {624, 643, 662, 681},
                            Conversion::kRoundScaled, 163.84),
    variable_rows::Position(0x18, 2, {139, 174, 209, 244}, Conversion::kTruncateScaled, 62.0),
    variable_rows::Position(0x2A, 2, {141, 176, 211, 246}),
    variable_rows::Position(0x30, 2, {147, 182, 217, 252}),
    variable_rows::Position(0x32, 2, {148, 183, 218, 253}),
    variable_rows::Position(0x34, 2, {142, 177, 212, 247}, Conversion::kTruncateScaled, 10240.0),
    variable_rows::Selected(variable_rows::Position(0x36, 2, {144, 179, 214, 249}), {567, 577, 587, 597},
                            Conversion::kCelsius16),
    variable_rows::Position(0x38, 2, {152, 187, 222, 257}),
    variable_rows::Position(0x40, 2, {154, 189, 224, 259}),
    variable_rows::Position(0x48, 4, {149, 184, 219, 254}),
    variable_rows::Position(0x4C, 4, {153, 188, 223, 258}, Conversion::kRoundScaled, 3276.8),
    variable_rows::Position(0x50, 4, {732, 734, 736, 738}, Conversion::kTruncateScaled, 0.025),
    variable_rows::Position(0x54, 4, {151, 186, 221, 256}),
    variable_rows::Selected(variable_rows::Position(0x60, 8, {146, 181, 216, 251}, Conversion::kRaw),
                            {415, 454, 493, 532}, Conversion::kRaw),
    variable_rows::Position(0x68, 4, {414, 453, 492, 531}, Conversion::kCelsius32),
    variable_rows::Position(0x6C, 4, {156, 191, 226, 261}),
    variable_rows::Position(0x70, 4, {899, 900, 901, 902}),
    variable_rows::Position(0x78, 4, {159, 194, 229, 264}),
    variable_rows::Position(0x7C, 4, {160, 195, 230, 265}),
    variable_rows::Position(0x80, 4, {161, 196, 231, 266}),
    variable_rows::Position(0x90, 8, {138, 173, 208, 243}, Conversion::kRaw),
};

inline constexpr size_t kVariableEntryCount = std::size(kSingleEntries) + kBlockCount * std::size(kBlockPositions);

// All entries, sorted by offset: the single entries, then every block position of every block.
constexpr std::array<VariableEntry, kVariableEntryCount> BuildVariableEntries() {
    std::array<VariableEntry, kVariableEntryCount> entries{};
    size_t n = 0;
    for (const VariableEntry& e : kSingleEntries) entries[n++] = e;
    for (size_t block = 0; block < kBlockCount; ++block) {
        for (const BlockPosition& p : kBlockPositions) {
            VariableEntry e{
                kBlockStarts[block] + p.position, p.width, EntryKind::kPlain, {p.ids[block], p.conversion, p.factor}};
            if (p.selectedIds[block] != 0) {
                e.hasSelected = true;
                e.selected = {p.selectedIds[block], p.selectedConversion, p.selectedFactor};
            }
            entries[n++] = e;
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const VariableEntry& a, const VariableEntry& b) { return a.offset < b.offset; });
    return entries;
}

inline constexpr std::array<VariableEntry, kVariableEntryCount> kVariableEntries = BuildVariableEntries();

namespace detail {

constexpr bool WidthsValid() {
    for (const VariableEntry& e : kVariableEntries) {
        const bool cellWidth = e.width == 1 || e.width == 2 || e.width == 4 || e.width == 8;
        if (e.kind == EntryKind::kText ? e.width != 6 : !cellWidth) return false;
        if (e.kind == EntryKind::kEquals || e.kind == EntryKind::kTextFlags) {
            if (e.width != 2) return false;
        }
        if (e.kind == EntryKind::kFlagBits && e.width != 1) return false;
        if (e.normal.conversion == Conversion::kTruncate64 && e.width != 8) return false;
        if (e.normal.conversion == Conversion::kRaw && e.width != 8) return false;
    }
    return true;
}

// Sorted, no offset twice, and no entry's bytes reach into the next entry.
constexpr bool SortedWithoutOverlap() {
    for (size_t i = 1; i < kVariableEntries.size(); ++i)
        if (kVariableEntries[i - 1].offset + kVariableEntries[i - 1].width > kVariableEntries[i].offset) return false;
    return true;
}

constexpr bool BlocksStayInside() {
    for (const BlockPosition& p : kBlockPositions)
        if (p.position == 0 || p.position + p.width > kBlockStride) return false;
    for (size_t b = 1; b < kBlockCount; ++b)
        if (kBlockStarts[b] - kBlockStarts[b - 1] != kBlockStride) return false;
    return true;
}

// No byte of an entry is an offset that the offset map answers itself.
constexpr bool ApartFromOffsetTable() {
    for (const VariableEntry& e : kVariableEntries)
        if (OffsetTableNames(e.offset, e.offset + e.width - 1u)) return false;
    return true;
}

}  // namespace detail

static_assert(kVariableEntryCount == 95 + 4 * 27, "every single entry and every block position of every block");
static_assert(detail::WidthsValid(), "each entry's width fits its kind and conversion");
static_assert(detail::SortedWithoutOverlap(), "variable-backed entries sorted by offset, without overlap");
static_assert(detail::BlocksStayInside(), "block positions lie inside a block, blocks are a stride apart");
static_assert(detail::ApartFromOffsetTable(), "no variable-backed byte is also answered by the offset map");

// The entry that starts at this offset, or null.
constexpr const VariableEntry* FindVariableEntry(uint32_t offset) {
    auto it = std::lower_bound(kVariableEntries.begin(), kVariableEntries.end(), offset,
                               [](const VariableEntry& e, uint32_t o) { return e.offset < o; });
    return it != kVariableEntries.end() && it->offset == offset ? &*it : nullptr;
}

}  // namespace module
