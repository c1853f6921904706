// Start-up of Vornalk.exe until its window is fully painted, beside a plain window with the same
// number of controls of the same classes (bench_plain_window.exe), and an empty window of the same
// size (the same program with no controls): what both share, the start of a process with a
// window, which the report takes off both. All are started the same way and timed from
// CreateProcess until the main window is visible and neither it nor any of its visible controls
// has anything left to paint.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "tests/wine/common/wine_test_win32.h"

namespace {

using winetest::ChildProcess;

std::string Quoted(const char* buildPath) { return "\"" + winetest::WindowsPath(buildPath) + "\""; }

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Descendants(HWND window) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

bool FullyPainted(HWND window) {
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE)) return false;
    for (HWND child : Descendants(window))
        if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) return false;
    return true;
}

HWND MainWindowOf(const ChildProcess& process, const wchar_t* title) {
    return winetest::FindTopWindow(
        process.Id(), [title](HWND w) { return !GetParent(w) && IsWindowVisible(w) && winetest::Text(w) == title; });
}

// Starts the program and waits until its main window is painted; the seconds this took, or a
// negative number when it did not get there.
double TimeToPainted(const std::string& command, const wchar_t* title) {
    const auto start = std::chrono::steady_clock::now();
    ChildProcess process;
    if (!process.Start(command)) return -1.0;
    WaitForInputIdle(process.Handle(), 20000);
    // Polled every millisecond: the figure is a few hundred of them.
    HWND window = nullptr;
    bool painted = false;
    while (!painted && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (!window) window = MainWindowOf(process, title);
        painted = window && FullyPainted(window);
        if (!painted) Sleep(1);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    process.End();
    return painted ? seconds : -1.0;
}

// The controls of Vornalk's main window, counted by class: "CLASS:VISIBLE:HIDDEN" arguments for
// the plain window, and its client size.
std::string PlainWindowArguments() {
    static std::string arguments;
    if (!arguments.empty()) return arguments;
    ChildProcess process;
    if (!process.Start(Quoted(ZV_VORNALK_EXE))) return {};
    HWND window = nullptr;
    if (!winetest::WaitFor([&] { return (window = MainWindowOf(process, L"Vornalk")) != nullptr; })) return {};
    std::map<std::wstring, std::pair<int, int>> counts;
    for (HWND child : Descendants(window)) {
        if (winetest::ClassOf(GetParent(child)) == L"SysListView32") continue;  // the list view's own header
        auto& [visible, hidden] = counts[winetest::ClassOf(child)];
        ++(IsWindowVisible(child) ? visible : hidden);
    }
    RECT client{};
    GetClientRect(window, &client);
    process.End();
    arguments = " " + std::to_string(client.right) + " " + std::to_string(client.bottom);
    for (const auto& [className, count] : counts)
        arguments += " " + std::string(className.begin(), className.end()) + ":" + std::to_string(count.first) + ":" +
                     std::to_string(count.second);
    return arguments;
}

void Measure(benchmark::State& state, const std::string& command, const wchar_t* title) {
    for (auto _ : state) {
        const double seconds = TimeToPainted(command, title);
        if (seconds < 0) return state.SkipWithError("the window was not painted within 20 s");
        state.SetIterationTime(seconds);
    }
}

void PlainWindow(benchmark::State& state) {
    const std::string arguments = PlainWindowArguments();
    if (arguments.empty()) return state.SkipWithError("Vornalk's controls could not be counted");
    state.SetLabel(arguments);
    Measure(state, Quoted(ZV_PLAIN_WINDOW_EXE) + arguments, L"Plain");
}

// The plain window's size without its controls.
void EmptyWindow(benchmark::State& state) {
    const std::string arguments = PlainWindowArguments();
    if (arguments.empty()) return state.SkipWithError("Vornalk's window could not be measured");
    const size_t width = arguments.find(' ', 1);
    const size_t height = arguments.find(' ', width + 1);
    Measure(state, Quoted(ZV_PLAIN_WINDOW_EXE) + arguments.substr(0, height), L"Plain");
}

void Vornalk(benchmark::State& state) { Measure(state, Quoted(ZV_VORNALK_EXE), L"Vornalk"); }

// Several starts each per round: one start is a few hundred milliseconds and varies with the load.
BENCHMARK(EmptyWindow)->Name("Startup/EmptyWindow")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PlainWindow)->Name("Startup/PlainWindow")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Vornalk)->Name("Startup/Vornalk")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
