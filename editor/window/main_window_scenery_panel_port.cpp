#include "editor/window/main_window_scenery_panel_port.h"

namespace window {

SceneryPanelPort::SceneryPanelPort(ControlStore& controls, platform::Registry& registry,
                                   scenery::FileBytesSource& files, platform::Dialogs& dialogs,
                                   scenery::SceneryFileSaver& saver, const platform::CodePage& codePage,
                                   SceneryWindow& window)
    : controls_(controls),
      saver_(saver),
      codePage_(codePage),
      window_(window),
      panel_(registry, files, dialogs, *this) {}

void SceneryPanelPort::ResetPanel() {
    for (int slot = 0; slot < scenery::kSlotCount; ++slot) controls_.SetLocked(SlotControl(slot), true);
    panel_.InitializeRight();
}

void SceneryPanelPort::Handle(const Event& e) {
    const std::optional<PanelControl> control = FindPanelControl(e.control);
    if (!control) return;
    if (control->role == PanelRole::kTable) return HandleTable(e);
    switch (e.kind) {
        case EventKind::kClick:
            switch (control->role) {
                case PanelRole::kVersion:
                    panel_.OnVersionClick(control->index);
                    return;
                case PanelRole::kSave:
                    panel_.CmdSave(saver_);
                    return;
                case PanelRole::kOpen:
                    panel_.CmdCFGOn();
                    return;
                case PanelRole::kClose:
                    panel_.CmdCFGOff();
                    return;
                case PanelRole::kSlot:
                    panel_.OnSlotClick(control->index);
                    return;
                case PanelRole::kDelete:
                    panel_.OnDeleteClick();
                    return;
                case PanelRole::kTable:
                    return;
            }
            return;
        case EventKind::kDoubleClick:
            if (control->role == PanelRole::kSlot && panel_.OnSlotDoubleClick(control->index))
                window_.OpenAltitudeEditor(panel_.Slot(panel_.SelectedSlot()).text);
            return;
        case EventKind::kDragOver:
            if (control->role == PanelRole::kSlot)
                panel_.OnSlotDragOver(control->index, e.source == ControlId::kCmdDragLine);
            return;
        default:
            return;
    }
}

// A click on a row selects it (also a selection by keyboard comes as a click on its row); every
// click and the input focus give the selected row the drop highlight. `row` is the row's index in
// the table's section order, -1 for none.
void SceneryPanelPort::HandleTable(const Event& e) {
    switch (e.kind) {
        case EventKind::kClick:
            if (e.row >= 0) panel_.OnRowSelected(size_t(e.row));
            panel_.OnTableClickOrFocus();
            return;
        case EventKind::kFocus:
            panel_.OnTableClickOrFocus();
            return;
        case EventKind::kMouseMove:
            panel_.OnTableMouseMove(e.row >= 0 ? std::optional<size_t>(size_t(e.row)) : std::nullopt);
            return;
        default:
            return;
    }
}

void SceneryPanelPort::DropLine(ControlId target, std::string_view line) {
    const std::optional<PanelControl> control = FindPanelControl(target);
    if (control && control->role == PanelRole::kSlot) panel_.OnSlotDrop(control->index, codePage_.FromUtf8(line));
}

void SceneryPanelPort::ConfirmAltitude(std::string_view slotText) {
    panel_.SetSlotText(panel_.SelectedSlot(), slotText);
    panel_.UpdateData();
}

void SceneryPanelPort::ShowSlots() {
    for (int slot = 0; slot < scenery::kSlotCount; ++slot) {
        const scenery::SlotState& state = panel_.Slot(slot);
        const ControlId id = SlotControl(slot);
        controls_.SetText(id, codePage_.ToUtf8(state.text));
        controls_.SetEnabled(id, state.enabled);
        controls_.SetHighlighted(id, state.highlighted);
    }
}

void SceneryPanelPort::Changed(scenery::PanelPart part) {
    switch (part) {
        case scenery::PanelPart::kVersionButtons:
            for (const scenery::SimulatorVersion& v : scenery::kVersions) {
                const scenery::VersionButtonState& state = panel_.VersionButton(v.button);
                controls_.SetEnabled(VersionControl(v.button), state.enabled);
                controls_.SetChecked(VersionControl(v.button), state.selected);
            }
            return;
        case scenery::PanelPart::kSlots:
            ShowSlots();
            return;
        case scenery::PanelPart::kTable:
            controls_.SetEnabled(ControlId::kLstScenCFG, panel_.Table().Enabled());
            window_.ShowTable(panel_.Table());
            return;
        case scenery::PanelPart::kSelection:
            window_.ShowSelection(panel_.Table());
            return;
        case scenery::PanelPart::kToolTip:
            window_.ShowToolTip(panel_.Table().ToolTip());
            return;
        case scenery::PanelPart::kPanelButtons: {
            const bool open = panel_.PanelOpen();
            controls_.SetVisible(ControlId::kCmdCFGOn, !open);
            controls_.SetEnabled(ControlId::kCmdCFGOn, !open);
            controls_.SetVisible(ControlId::kCmdCFGOff, open);
            controls_.SetEnabled(ControlId::kCmdCFGOff, open);
            return;
        }
        case scenery::PanelPart::kCount:
            return;
    }
}

}  // namespace window
