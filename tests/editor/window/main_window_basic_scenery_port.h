// A scenery side for the main window's model without a scenery file behind it: the window-level
// variables of the scenery panel, its reset and its close-panel step, so that the capture panel's
// tests can start the model, close the window and count what reaches the scenery side.
#pragma once

#include "editor/form/control_store.h"
#include "editor/scenery/panel_controller.h"
#include "editor/window/main_window_scenery_port.h"
#include "platform/dialogs.h"

namespace window::test {

class BasicSceneryPort : public SceneryPort {
public:
    BasicSceneryPort(ControlStore& controls, platform::Dialogs& dialogs) : controls_(controls), dialogs_(dialogs) {}

    void ResetPanel() override {
        for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2}) {
            controls_.SetEnabled(v, false);
            controls_.SetChecked(v, false);
        }
        for (int slot = 0; slot < scenery::kSlotCount; ++slot) {
            controls_.SetText(SlotControl(slot), "");
            controls_.SetLocked(SlotControl(slot), true);
        }
        ShowOpenButton();
        SelectedSlot = scenery::kNoSlot;
        for (int slot = 0; slot < scenery::kSlotCount; ++slot) controls_.SetHighlighted(SlotControl(slot), false);
    }
    void AfterStart() override {}
    void Handle(const Event& event) override {
        if (event.kind == EventKind::kClick && event.control == ControlId::kCmdCFGOff) ClosePanel();
    }
    void DropLine(ControlId, std::string_view) override {}
    bool ClosePanel() override {
        if (CfgModified &&
            !dialogs_.AskYesNo("Scenery.cfg has been modified. Discard changes?", "Warning", platform::Preset::kNo))
            return false;
        CfgModified = false;
        ClearTable();
        ShowOpenButton();
        for (int w = controls_.WidthTwips() - scenery::kWidthStepTwips; w >= kNarrowWidth;
             w -= scenery::kWidthStepTwips)
            controls_.SetWidthTwips(w);
        controls_.SetWidthTwips(kNarrowWidth);
        return true;
    }

    int SelectedSlot = scenery::kNoSlot;  // 0-9 Flatten slots, 10 Exclude, 99 none
    bool CfgModified = false;
    int FSVersion = 0;  // 0 none, 7 FS2000, 8 FS2002, 9 FS2004

protected:
    virtual void ClearTable() {}  // removes all rows and all columns of the area table

    ControlStore& controls_;
    platform::Dialogs& dialogs_;

private:
    void ShowOpenButton() {
        controls_.SetVisible(ControlId::kCmdCFGOff, false);
        controls_.SetEnabled(ControlId::kCmdCFGOff, false);
        controls_.SetVisible(ControlId::kCmdCFGOn, true);
        controls_.SetEnabled(ControlId::kCmdCFGOn, true);
    }
};

}  // namespace window::test
