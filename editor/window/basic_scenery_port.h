// The scenery side as far as the main window itself has it: the window-level variables of the
// scenery panel and its reset and close-panel steps, with no scenery file behind them.
#pragma once

#include "editor/window/control_store.h"
#include "editor/window/scenery_port.h"
#include "platform/dialogs.h"

namespace window {

class BasicSceneryPort : public SceneryPort {
public:
    BasicSceneryPort(ControlStore& controls, platform::Dialogs& dialogs) : controls_(controls), dialogs_(dialogs) {}

    void ResetPanel() override;
    void AfterStart() override {}
    void Handle(const Event& event) override;
    void DropLine(ControlId, std::string_view) override {}
    bool ClosePanel() override;

    void ClearFocus();  // removes the highlight from all eleven slots

    int SelectedSlot = kNoSlot;  // 0-9 Flatten slots, 10 Exclude, 99 none
    bool CfgModified = false;
    int FSVersion = 0;  // 0 none, 7 FS2000, 8 FS2002, 9 FS2004

protected:
    virtual void ClearTable() {}  // removes all rows and all columns of the area table

    ControlStore& controls_;
    platform::Dialogs& dialogs_;
};

}  // namespace window
