// The real main window frmMain: a form of the main window's layout over MainWindowModel, with the
// scenery side built inside it.
#pragma once

#include <windows.h>

#include <functional>

#include "editor/readings/position_reader.h"

namespace window {

struct MainWindowHooks {
    // The load step of the window, before the model starts (closes any open connection).
    std::function<void()> onLoad;
};

// Creates the main window, shows it and runs the message loop until it has closed.
// Returns the program's exit code.
int RunMainWindow(HINSTANCE instance, int showCommand, readings::PositionReader& reader, const MainWindowHooks& hooks);

}  // namespace window
