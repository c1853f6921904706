// The main window's scenery side over the scenery panel's logic: the window's events on the
// panel's controls become calls on scenery::PanelController, and the controller's changes become
// control states (version buttons, slots, panel buttons, width) or requests to the window for
// what the control states do not hold (the area table's list view, the input focus, the ground
// altitude editor).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "editor/form/control_store.h"
#include "editor/scenery/panel_controller.h"
#include "editor/scenery/scenery_saver.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_scenery_port.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/registry.h"

namespace window {

// What the scenery side asks of the real window beyond the control states. The table's values are
// scenery.cfg's bytes in the system code page.
class SceneryWindow {
public:
    virtual ~SceneryWindow() = default;
    virtual void ShowTable(const scenery::AreaTable& table) = 0;      // columns and every row anew
    virtual void ShowSelection(const scenery::AreaTable& table) = 0;  // selected row, drop highlight
    virtual void ShowRow(const scenery::AreaTable& table, size_t row) = 0;
    virtual void ShowToolTip(std::string_view title) = 0;
    virtual void Focus(ControlId id) = 0;
    // Opens the ground altitude editor on the text of the selected Flatten slot.
    virtual void OpenAltitudeEditor(std::string_view slotText) = 0;
};

// The part a control of the scenery panel plays in its events.
enum class PanelRole : uint8_t { kVersion, kSave, kTable, kOpen, kClose, kSlot, kDelete };

struct PanelControl {
    ControlId id;
    PanelRole role;
    int index;  // version button index, slot number; 0 otherwise
};

inline constexpr PanelControl kPanelControls[] = {
    {ControlId::kOptFSVers0, PanelRole::kVersion, 0}, {ControlId::kOptFSVers1, PanelRole::kVersion, 1},
    {ControlId::kOptFSVers2, PanelRole::kVersion, 2}, {ControlId::kCmdSave, PanelRole::kSave, 0},
    {ControlId::kLstScenCFG, PanelRole::kTable, 0},   {ControlId::kCmdCFGOn, PanelRole::kOpen, 0},
    {ControlId::kCmdCFGOff, PanelRole::kClose, 0},    {ControlId::kCmdDelFlat, PanelRole::kDelete, 0},
};

// The part of a control of the panel: the rows above, and the slots' text boxes.
constexpr std::optional<PanelControl> FindPanelControl(form::ControlId id) {
    for (const PanelControl& c : kPanelControls)
        if (c.id == id) return c;
    for (int slot = 0; slot < scenery::kSlotCount; ++slot)
        if (SlotControl(slot) == id) return PanelControl{SlotControl(slot), PanelRole::kSlot, slot};
    return std::nullopt;
}
constexpr ControlId VersionControl(int index) {
    for (const PanelControl& c : kPanelControls)
        if (c.role == PanelRole::kVersion && c.index == index) return c.id;
    return ControlId(kNoControl);
}

constexpr bool PanelControlsComplete() {
    for (int slot = 0; slot < scenery::kSlotCount; ++slot) {
        const ControlLayout* row = FindLayout(SlotControl(slot));
        if (!row || !row->dropTarget) return false;
    }
    for (const scenery::SimulatorVersion& v : scenery::kVersions) {
        const ControlLayout* row = FindLayout(VersionControl(v.button));
        if (!row || row->kind != ControlKind::kOption || row->caption != v.caption || row->toolTip != v.toolTip)
            return false;
    }
    for (const scenery::SlotRow& s : scenery::kSlotRows) {
        const ControlLayout* row = FindLayout(SlotControl(s.slot));
        if (!row || row->toolTip != s.toolTip || row->font != FontId::kSlot) return false;
    }
    for (const PanelControl& c : kPanelControls)
        if (!FindLayout(c.id)) return false;
    return true;
}
static_assert(PanelControlsComplete(),
              "kPanelControls: every slot a drop target with its tool tip, every version button with its caption");

class SceneryPanelPort final : public SceneryPort, private scenery::SceneryView {
public:
    SceneryPanelPort(ControlStore& controls, platform::Registry& registry, scenery::FileBytesSource& files,
                     platform::Dialogs& dialogs, scenery::SceneryFileSaver& saver, const platform::CodePage& codePage,
                     SceneryWindow& window);

    void ResetPanel() override;
    void AfterStart() override { panel_.LocateSimulatorFolders(); }
    void Handle(const Event& event) override;
    void DropLine(ControlId target, std::string_view line) override;
    bool ClosePanel() override { return panel_.CmdCFGOff(); }

    // The ground altitude editor was confirmed: the selected slot's new text, then UpdateData.
    void ConfirmAltitude(std::string_view slotText);

    const scenery::PanelController& Panel() const { return panel_; }

private:
    void Changed(scenery::PanelPart part) override;
    void RowChanged(size_t row) override { window_.ShowRow(panel_.Table(), row); }
    void SetWidthTwips(int twips) override { controls_.SetWidthTwips(twips); }
    void FocusTable() override { window_.Focus(ControlId::kLstScenCFG); }
    void FocusVersionButton(int index) override { window_.Focus(VersionControl(index)); }

    void HandleTable(const Event& event);
    void ShowSlots();

    ControlStore& controls_;
    scenery::SceneryFileSaver& saver_;
    const platform::CodePage& codePage_;
    SceneryWindow& window_;
    scenery::PanelController panel_;
};

}  // namespace window
