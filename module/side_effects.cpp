// Write side effects: after a write has filled a control offset's scratch cell, the cell's new
// content becomes simulator events raised through the panel services.
#include "module/side_effects.h"

#include "module/control_table.h"
#include "module/conversions.h"
#include "module/offset_table.h"
#include "module/variable_lookup.h"
#include "module/variable_table.h"

namespace module {
namespace {

// Each control offset's cell is the one the offset map hands a write: a variable-backed entry of
// the same width (a toggle's own variable), or one of the map's own rules.
constexpr bool ControlCellsMatchTheMap() {
    for (const ControlOffset& c : kControlOffsets) {
        const VariableEntry* entry = FindVariableEntry(c.offset);
        if (entry ? entry->kind == EntryKind::kText || entry->width != c.cellWidth : !OffsetTableNames(c.offset))
            return false;
        if (entry && c.rule == ControlRule::kToggle && entry->normal.id != c.variable) return false;
    }
    return true;
}
static_assert(ControlCellsMatchTheMap(), "control offsets read the cell their write fills");

// The cell as a signed value: 8- and 16-bit cells widened with their sign.
int32_t SignedCell(const ModuleState& state, uint8_t width) {
    switch (width) {
        case 1:
            return int8_t(state.cell8[0]);
        case 2:
            return int16_t(uint16_t(state.cell16[0] | state.cell16[1] << 8));
        default:
            return int32_t(uint32_t(state.cell32[0]) | uint32_t(state.cell32[1]) << 8 |
                           uint32_t(state.cell32[2]) << 16 | uint32_t(state.cell32[3]) << 24);
    }
}

bool ToggleMatches(const ControlOffset& c, ModuleContext& context, int32_t cell) {
    const uint64_t truncated = TruncateToBits(LookUpVariable(context.services, c.variable).ValueAsDouble());
    if (c.cellWidth == 1) return uint8_t(truncated) == uint8_t(cell);
    return uint32_t(truncated) == uint32_t(cell);
}

void RunFlagBits(uint8_t cell, platform::PanelServices& services) {
    for (const ControlFlagBit& row : kControlFlagBits)
        if (cell & row.bit) services.TriggerEvent(row.event, 0);
}

void RunFlagVariables(uint8_t cell, platform::PanelServices& services) {
    double values[std::size(kControlFlagLookupOrder)];
    for (size_t i = 0; i < std::size(kControlFlagLookupOrder); ++i)
        values[i] = LookUpVariable(services, kControlFlagLookupOrder[i]).ValueAsDouble();
    for (const ControlFlagVariable& row : kControlFlagVariables) {
        double value = 0.0;
        for (size_t i = 0; i < std::size(kControlFlagLookupOrder); ++i)
            if (kControlFlagLookupOrder[i] == row.variable) value = values[i];
        const double asked = (cell & row.bit) ? 1.0 : 0.0;
        if (value != asked) services.TriggerEvent(kControlFlagVariableEvent, 0);
    }
}

}  // namespace

void RunWriteSideEffects(uint32_t offset, ModuleContext& context) {
    const ControlOffset* control = FindControlOffset(offset);
    if (!control) return;
    platform::PanelServices& services = context.services;
    const int32_t cell = SignedCell(context.state, control->cellWidth);
    switch (control->rule) {
        case ControlRule::kOnOff:
            services.TriggerEvent(cell != 0 ? control->event : control->otherEvent, 0);
            break;
        case ControlRule::kEqualsOne:
            services.TriggerEvent(cell == 1 ? control->event : control->otherEvent, 0);
            break;
        case ControlRule::kToggle:
            if (!ToggleMatches(*control, context, cell)) services.TriggerEvent(control->event, 0);
            break;
        case ControlRule::kValue:
            services.TriggerEvent(control->event, cell);
            break;
        case ControlRule::kNegatedValue:
            services.TriggerEvent(control->event, -cell);  // a 16-bit cell: -(-32768) fits
            break;
        case ControlRule::kScaled:
            services.TriggerEvent(control->event, RoundScaled(double(cell), control->factor));
            break;
        case ControlRule::kFlagBits:
            RunFlagBits(context.state.cell8[0], services);
            break;
        case ControlRule::kFlagVariables:
            RunFlagVariables(context.state.cell8[0], services);
            break;
    }
}

}  // namespace module
