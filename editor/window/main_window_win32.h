// The real main window frmMain: creates its controls from the layout table, turns their messages
// into calls on the portable MainWindowModel and shows the model's state.
#pragma once

#include <functional>

#include "editor/readings/position_reader.h"
#include "editor/window/main_window_model.h"

namespace window {

struct MainWindowHooks {
    // The load step of the window, before the model starts (closes any open connection).
    std::function<void()> onLoad;
    // After the model's start and before the window shows (locates the simulator folders).
    std::function<void(MainWindowModel&)> afterStart;
    // The scenery panel's logic, or null.
    SceneryPanel* sceneryPanel = nullptr;
};

// Creates the main window, shows it and runs the message loop until it has closed.
// instance: the program's HINSTANCE. Returns the program's exit code.
int RunMainWindow(void* instance, int showCommand, readings::PositionReader& reader, const MainWindowHooks& hooks);

}  // namespace window
