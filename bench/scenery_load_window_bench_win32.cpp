// Loading a 999-area scenery.cfg through the real window, as a user opens it: Vornalk.exe started
// on a folder registered as FS2004's, then a click on the button that opens the scenery panel
// (which selects the FS2004 button, loads the file and widens the window), timed until the list
// view holds every area, is visible and is painted; and, with the panel open, a click on the FS2004
// button, which loads the file again into the table and the list view. Beside them the floor:
// reading the file's bytes with one ReadFile.
#include <windows.h>

#include <commctrl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/floor_read.h"
#include "editor/window/main_window_controls.h"
#include "tests/editor/scenery/scenery_corpus.h"
#include "tests/wine/common/registered_simulator_win32.h"
#include "tests/wine/common/wine_test_win32.h"
#include "tests/wine/journeys/journey_win32.h"

namespace {

constexpr int kAreas = 999;

struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("zv_load_window_bench_" + std::to_string(GetCurrentProcessId()))) {
        std::filesystem::create_directories(path);
        const std::string bytes = scenery_corpus::SceneryCfg(kAreas);
        std::ofstream(path / "scenery.cfg", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}

HWND ChildWith(HWND window, int id, const wchar_t* className) {
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children)
        if ((id != 0 && GetDlgCtrlID(child) == id) || (className && winetest::ClassOf(child) == className))
            return child;
    return nullptr;
}

// One ReadFile of the whole file.
void Floor(benchmark::State& state) {
    Folder folder;
    const std::string path = (folder.path / "scenery.cfg").string();
    for (auto _ : state) benchmark::DoNotOptimize(bench::ReadWholeFile(path));
}

// The former floor: the file through a stream.
void FloorStream(benchmark::State& state) {
    Folder folder;
    for (auto _ : state) benchmark::DoNotOptimize(winetest::ReadBytes(folder.path / "scenery.cfg"));
}

// A started Vornalk with its main window, the FS2004 button, the open button and the list view.
struct Editor {
    bool Start() {
        if (!process.Start("\"" + winetest::WindowsPath(ZV_VORNALK_EXE) + "\"")) return false;
        winetest::WaitFor([&] {
            main = winetest::FindTopWindow(process.Id(), [](HWND w) {
                return !GetParent(w) && IsWindowVisible(w) && winetest::Text(w) == L"Vornalk";
            });
            if (!main) return false;
            version = ChildWith(main, int(window::ControlId::kOptFSVers0), nullptr);
            open = ChildWith(main, int(window::ControlId::kCmdCFGOn), nullptr);
            list = ChildWith(main, 0, WC_LISTVIEWW);
            return version && open && list;
        });
        // The version buttons are enabled before the window is first shown.
        return version && list && open && IsWindowEnabled(version) && IsWindowVisible(open);
    }
    // Clicks a button and waits until the list view holds every area, is visible and is painted,
    // and the window too; the seconds from the click, or a negative number after 20 s.
    double ClickUntilShown(HWND button) {
        const auto start = std::chrono::steady_clock::now();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_BLOCK, 20000, &ignored);
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            DWORD_PTR count = 0;
            SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_BLOCK, 5000, &count);
            if (count == kAreas && IsWindowVisible(list) && !GetUpdateRect(list, nullptr, FALSE) &&
                !GetUpdateRect(main, nullptr, FALSE))
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            Sleep(1);
        }
        return -1;
    }
    winetest::ChildProcess process;
    HWND main = nullptr, version = nullptr, open = nullptr, list = nullptr;
};

// One start of Vornalk per iteration, untimed; the click on the open button timed: the load, and
// the window widened in its steps until everything is painted.
void Window(benchmark::State& state) {
    Folder folder;
    winetest::RegisteredSimulator registered(winetest::Wide(journey::kFs2004Key), folder.path.wstring());
    if (!registered.Set()) return state.SkipWithError("the FS2004 folder could not be registered");
    for (auto _ : state) {
        Editor editor;
        if (!editor.Start())
            return state.SkipWithError("unavailable: no usable FS2004 version, list view and open button");
        const double seconds = editor.ClickUntilShown(editor.open);
        editor.process.End();
        if (seconds < 0) return state.SkipWithError("the list view did not show every area within 20 s");
        state.SetIterationTime(seconds);
    }
}

// The load alone into the area table and the list view of the open panel: a click on the FS2004
// button, which loads the file again. With `changeCount`, one area is taken out of the list view
// before each click, so that the load sets the count anew; without, the count stays and the click
// returns once the load has marked the list view for painting.
void Reload(benchmark::State& state, bool changeCount) {
    Folder folder;
    winetest::RegisteredSimulator registered(winetest::Wide(journey::kFs2004Key), folder.path.wstring());
    if (!registered.Set()) return state.SkipWithError("the FS2004 folder could not be registered");
    Editor editor;
    if (!editor.Start()) return state.SkipWithError("unavailable: no usable FS2004 version, list view and open button");
    if (editor.ClickUntilShown(editor.open) < 0) return state.SkipWithError("the scenery panel did not open");
    for (auto _ : state) {
        DWORD_PTR ignored = 0;
        if (changeCount) SendMessageTimeoutW(editor.list, LVM_DELETEITEM, 0, 0, SMTO_BLOCK, 5000, &ignored);
        const double seconds = editor.ClickUntilShown(editor.version);
        if (seconds < 0) return state.SkipWithError("the list view did not show every area again within 20 s");
        state.SetIterationTime(seconds);
    }
}

// The floor of the load into the list view: bench_owner_data_floor.exe on the same file, its Load
// button clicked, timed as the editor's click until its list view holds every area and is painted.
void OwnerDataFloor(benchmark::State& state) {
    Folder folder;
    Editor floor;
    const std::string command = "\"" + winetest::WindowsPath(ZV_OWNER_DATA_FLOOR_EXE) + "\" \"" +
                                winetest::WindowsPath((folder.path / "scenery.cfg").string()) + "\"";
    if (!floor.process.Start(command)) return state.SkipWithError("the owner-data floor did not start");
    winetest::WaitFor([&] {
        floor.main = winetest::FindTopWindow(floor.process.Id(), [](HWND w) {
            return !GetParent(w) && IsWindowVisible(w) && winetest::Text(w) == L"Floor";
        });
        if (!floor.main) return false;
        floor.version = ChildWith(floor.main, 1, nullptr);
        floor.list = ChildWith(floor.main, 0, WC_LISTVIEWW);
        return floor.version && floor.list;
    });
    if (!floor.version) return state.SkipWithError("the owner-data floor shows no window");
    for (auto _ : state) {
        const double seconds = floor.ClickUntilShown(floor.version);
        if (seconds < 0) return state.SkipWithError("the floor's list view did not show every area within 20 s");
        state.SetIterationTime(seconds);
    }
}

BENCHMARK(Floor)->Name("SceneryLoad/999/Window/Floor")->Unit(benchmark::kMillisecond);
BENCHMARK(OwnerDataFloor)
    ->Name("SceneryLoad/999/Window/OwnerDataFloor")
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FloorStream)->Name("SceneryLoad/999/Window/FloorStream")->Unit(benchmark::kMillisecond);
BENCHMARK(Window)->Name("SceneryLoad/999/Window")->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reload, CountChanges, true)
    ->Name("SceneryLoad/999/Window/Reload")
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reload, SameCount, false)
    ->Name("SceneryLoad/999/Window/ReloadSameCount")
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
