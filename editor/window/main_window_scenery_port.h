// How the main window reaches its scenery side (the scenery panel right of the dividing line):
// the events on that panel's controls, the drop of the scenery line, the close-panel step, and
// the start and reset steps. The window builds the port's implementation together with its model.
#pragma once

#include <string_view>

#include "editor/form/event.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_layout.h"

namespace window {

class SceneryPort {
public:
    virtual ~SceneryPort() = default;

    // The scenery panel's part of InitializeRight: version buttons disabled and none selected,
    // the eleven slots emptied and locked, cmdCFGOff hidden and disabled, cmdCFGOn shown and
    // enabled, no slot selected, no slot highlighted.
    virtual void ResetPanel() = 0;
    // After the window's start and before it shows (the simulators' folders are looked up).
    virtual void AfterStart() = 0;
    // An event on a control the capture panel does not handle: the version buttons, cmdSave,
    // the area table, cmdCFGOn and cmdCFGOff, the slots and cmdDelFlat. Clicks and double-clicks
    // come only for usable controls.
    virtual void Handle(const Event& event) = 0;
    // The line button was dropped on the drop target `target`; `line` is the text of txtCFGLine.
    virtual void DropLine(ControlId target, std::string_view line) = 0;
    // The close-panel step (also the click of cmdCFGOff). True when nothing unsaved is kept, so
    // that the window may close.
    virtual bool ClosePanel() = 0;
};

}  // namespace window
