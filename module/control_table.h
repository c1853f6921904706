// The control offsets as data: for each offset the scratch cell a write fills, the rule that turns
// the cell into simulator events, and the events; plus the two flag offsets' bit tables.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace module {

enum class ControlRule : uint8_t {
    kOnOff,          // `event` when the cell is not 0, `otherEvent` when it is
    kEqualsOne,      // `event` when the cell is exactly 1, `otherEvent` otherwise
    kToggle,         // `event` when `variable`, truncated, differs from the cell
    kValue,          // `event` with the cell, widened with its sign
    kNegatedValue,   // `event` with minus the cell
    kScaled,         // `event` with the rounding function of cell * factor
    kFlagBits,       // one event per set bit (kControlFlagBits)
    kFlagVariables,  // one event per variable that differs from its bit (kControlFlagVariables)
};

struct ControlOffset {
    uint32_t offset;
    uint8_t cellWidth;  // 1, 2 or 4: the 8-, 16- or 32-bit scratch cell
    ControlRule rule;
    uint32_t event = 0;
    uint32_t otherEvent = 0;
    uint32_t variable = 0;
    double factor = 0.0;
};

namespace control_rows {

constexpr ControlOffset OnOff(uint32_t offset, uint8_t width, uint32_t whenSet, uint32_t whenZero) {
    return {offset, width, ControlRule::kOnOff, whenSet, whenZero};
}
constexpr ControlOffset EqualsOne(uint32_t offset, uint32_t whenOne, uint32_t otherwise) {
    return {offset, 1, ControlRule::kEqualsOne, whenOne, otherwise};
}
constexpr ControlOffset Toggle(uint32_t offset, uint8_t width, uint32_t variable, uint32_t event) {
    return {offset, width, ControlRule::kToggle, event, 0, variable};
}
constexpr ControlOffset Value(uint32_t offset, uint8_t width, uint32_t event) {
    return {offset, width, ControlRule::kValue, event};
}
constexpr ControlOffset Negated(uint32_t offset, uint32_t event) {
    return {offset, 2, ControlRule::kNegatedValue, event};
}
constexpr ControlOffset Scaled(uint32_t offset, uint32_t event, double factor) {
    return {offset, 4, ControlRule::kScaled, event, 0, 0, factor};
}

}  // namespace control_rows

inline constexpr ControlOffset kControlOffsets[] = {
    control_rows::OnOff(0x05D8, 2, 0x10201, 0x10202),
    control_rows::Toggle(0x07BC, 4, 0x67, 0x1002C),
    control_rows::OnOff(0x07C0, 4, 0x10111, 0x10119),
    control_rows::Toggle(0x07C4, 4, 0x69, 0x100C1),
    control_rows::OnOff(0x07C8, 4, 0x1010F, 0x10117),
    control_rows::Scaled(0x07CC, 0x101FA, 360.0 / 65536.0),
    control_rows::OnOff(0x07D0, 4, 0x10237, 0x10238),
    control_rows::Scaled(0x07D4, 0x1024C, 3.28084 / 65536.0),
    control_rows::OnOff(0x07D8, 4, 0x1010C, 0x10114),
    control_rows::OnOff(0x07DC, 4, 0x1022D, 0x1022E),
    control_rows::Value(0x07E2, 2, 0x10333),
    control_rows::OnOff(0x07E4, 4, 0x10230, 0x10231),
    control_rows::Scaled(0x07E8, 0x101F6, 100.0 / 65536.0),
    control_rows::OnOff(0x07EC, 4, 0x10243, 0x10244),
    control_rows::Value(0x07F2, 2, 0x101F4),
    control_rows::OnOff(0x07FC, 4, 0x1010D, 0x10115),
    control_rows::OnOff(0x0800, 4, 0x1010E, 0x10116),
    control_rows::OnOff(0x0804, 4, 0x10112, 0x1011A),
    control_rows::OnOff(0x0808, 4, 0x10215, 0x10216),
    control_rows::Toggle(0x080C, 4, 0x7C, 0x10145),
    control_rows::Toggle(0x0810, 4, 0x7B, 0x10144),
    control_rows::Value(0x088C, 2, 0x1011C),
    control_rows::Value(0x088E, 2, 0x10183),
    control_rows::Value(0x0890, 2, 0x1017F),
    control_rows::Value(0x0924, 2, 0x1011D),
    control_rows::Value(0x0926, 2, 0x10184),
    control_rows::Value(0x0928, 2, 0x10180),
    control_rows::Value(0x09BC, 2, 0x1011E),
    control_rows::Value(0x09BE, 2, 0x10185),
    control_rows::Value(0x09C0, 2, 0x10181),
    control_rows::Value(0x0A54, 2, 0x1011F),
    control_rows::Value(0x0A56, 2, 0x10186),
    control_rows::Value(0x0A58, 2, 0x10182),
    control_rows::Value(0x0BB2, 2, 0x1009E),
    control_rows::Negated(0x0BB6, 0x1009F),
    control_rows::Value(0x0BBA, 2, 0x100A0),
    control_rows::Value(0x0BC0, 2, 0x100AA),
    control_rows::Value(0x3100, 1, 0x102BE),
    control_rows::Toggle(0x3101, 1, 0x16B, 0x102C2),
    control_rows::Toggle(0x3102, 1, 0x16C, 0x102C1),
    control_rows::Toggle(0x3103, 1, 0x2E4, 0x102F5),
    control_rows::Value(0x3104, 1, 0x102BD),
    control_rows::EqualsOne(0x3105, 0x1012D, 0x10128),
    control_rows::EqualsOne(0x3106, 0x1012E, 0x10129),
    control_rows::EqualsOne(0x3107, 0x10131, 0x1012C),
    control_rows::Value(0x3118, 2, 0x1038A),
    control_rows::Value(0x311A, 2, 0x10343),
    control_rows::Value(0x311C, 2, 0x1038B),
    control_rows::Value(0x311E, 2, 0x1038F),
    control_rows::Value(0x3120, 2, 0x10393),
    {0x3123, 1, ControlRule::kFlagBits},
    {0x3125, 1, ControlRule::kFlagVariables},
};

// Offset 0x3123: bits 0 to 3, in the order they raise their events; bits 4 to 7 are ignored.
struct ControlFlagBit {
    uint8_t bit;
    uint32_t event;
};
inline constexpr ControlFlagBit kControlFlagBits[] = {
    {0x08, 0x10344},
    {0x04, 0x1038C},
    {0x02, 0x10390},
    {0x01, 0x10394},
};

// Offset 0x3125: the variables are looked up in kControlFlagLookupOrder first; then, bit 3 to bit 0,
// each variable that is not at the state its bit asks for (set 1.0, clear 0.0) raises the event.
struct ControlFlagVariable {
    uint8_t bit;
    uint32_t variable;
};
inline constexpr uint32_t kControlFlagLookupOrder[] = {0x37B, 0x37C, 0x37D, 0x37E};
inline constexpr ControlFlagVariable kControlFlagVariables[] = {
    {0x08, 0x37E},
    {0x04, 0x37D},
    {0x02, 0x37C},
    {0x01, 0x37B},
};
inline constexpr uint32_t kControlFlagVariableEvent = 0x10327;

namespace detail {

constexpr bool ControlOffsetsSorted() {
    for (size_t i = 1; i < std::size(kControlOffsets); ++i)
        if (kControlOffsets[i - 1].offset >= kControlOffsets[i].offset) return false;
    return true;
}

constexpr bool ControlCellsValid() {
    for (const ControlOffset& c : kControlOffsets) {
        if (c.cellWidth != 1 && c.cellWidth != 2 && c.cellWidth != 4) return false;
        if (c.rule == ControlRule::kEqualsOne || c.rule == ControlRule::kFlagBits ||
            c.rule == ControlRule::kFlagVariables) {
            if (c.cellWidth != 1) return false;
        }
        if (c.rule == ControlRule::kNegatedValue && c.cellWidth != 2) return false;
        if (c.rule == ControlRule::kScaled && c.cellWidth != 4) return false;
        if (c.rule == ControlRule::kToggle && (c.cellWidth == 2 || c.variable == 0)) return false;
    }
    return true;
}

}  // namespace detail

static_assert(detail::ControlOffsetsSorted(), "control offsets sorted, each once");
static_assert(detail::ControlCellsValid(), "each control rule reads a cell it is defined for");
static_assert(360.0 / 65536.0 == 0.0054931640625 && 100.0 / 65536.0 == 0.00152587890625 &&
                  3.28084 / 65536.0 == 0.0000500616455078125,
              "scale factors are the doubles nearest to their decimal forms");

// One bit per offset from 0 up to the last control offset: most writes go to offsets that raise
// nothing, and are told so by one load instead of a search.
inline constexpr uint32_t kControlOffsetLast = std::end(kControlOffsets)[-1].offset;

constexpr std::array<uint8_t, kControlOffsetLast / 8 + 1> BuildControlOffsetBits() {
    std::array<uint8_t, kControlOffsetLast / 8 + 1> bits{};
    for (const ControlOffset& c : kControlOffsets) bits[c.offset / 8] |= uint8_t(1u << (c.offset % 8));
    return bits;
}
inline constexpr std::array<uint8_t, kControlOffsetLast / 8 + 1> kControlOffsetBits = BuildControlOffsetBits();

constexpr const ControlOffset* FindControlOffset(uint32_t offset) {
    if (offset > kControlOffsetLast || !(kControlOffsetBits[offset / 8] & (1u << (offset % 8)))) return nullptr;
    auto it = std::lower_bound(std::begin(kControlOffsets), std::end(kControlOffsets), offset,
                               [](const ControlOffset& c, uint32_t o) { return c.offset < o; });
    return it != std::end(kControlOffsets) && it->offset == offset ? &*it : nullptr;
}

}  // namespace module
