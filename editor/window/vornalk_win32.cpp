// Vornalk's entry point: the main window over the process's one connection to the simulator.
#include <windows.h>

#include <string>

#include "editor/connection/process_connection.h"
#include "editor/form/report.h"
#include "editor/readings/readers.h"
#include "editor/window/main_window_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // A window program has no standard error: reports go to the debugger's output.
    form::SetReportSink([](std::string_view line) { OutputDebugStringA((std::string(line) + "\n").c_str()); });
    connection::Connection& connection = connection::ProcessConnection();
    readings::ConnectionPositionReader reader(connection);
    window::MainWindowHooks hooks;
    hooks.onLoad = [&connection] { connection.CloseConnection(); };
    return window::RunMainWindow(instance, showCommand, reader, hooks);
}
