// A user's session with the real programs: a simulator installation as the editor finds it (the
// folder named by the registry, its scenery.cfg, the module in its Modules folder), the stand-in
// simulator started there, and Vornalk driven with the real pointer and keyboard. Shared by the
// journey tests and the demo player.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cmath>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editor/window/alt_editor_controls.h"
#include "editor/window/main_window_controls.h"
#include "protocol/rendezvous.h"
#include "tests/wine/common/registered_simulator_win32.h"
#include "tests/wine/common/user_input_win32.h"
#include "tests/wine/common/vornalk_driver_win32.h"
#include "tests/wine/common/wine_test_win32.h"
#include "tools/simhost/window_ids.h"

namespace journey {

using window::AltEditorId;
using window::ControlId;
using winetest::kWaitMs;
using winetest::WaitFor;

inline constexpr char kFs2004Key[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
using winetest::ReadBytes;

// UTF-16 as UTF-8, for messages and comparisons with build texts.
inline std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// A simulator folder with scenery.cfg and Modules\Zandrovelmist.dll, registered as FS2004's.
class Installation {
public:
    // `folder` is created afresh (and removed at the end); the others are build paths.
    Installation(std::filesystem::path folder, const std::string& sceneryCfg, const std::string& moduleDll)
        : folder_(std::move(folder)) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_ / "Modules");
        std::filesystem::copy_file(winetest::WindowsPath(sceneryCfg), folder_ / "scenery.cfg");
        std::filesystem::copy_file(winetest::WindowsPath(moduleDll), folder_ / "Modules" / "Zandrovelmist.dll");
        registered_.emplace(winetest::Wide(kFs2004Key), FolderText());
    }
    ~Installation() {
        registered_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    bool Ready() const { return registered_ && registered_->Set() && std::filesystem::exists(SceneryCfg()); }
    const std::filesystem::path& Folder() const { return folder_; }
    // The folder as the registry holds it, without a final backslash.
    std::wstring FolderText() const { return folder_.wstring(); }
    std::filesystem::path SceneryCfg() const { return folder_ / "scenery.cfg"; }
    std::string Bytes(const std::filesystem::path& relative) const { return ReadBytes(folder_ / relative); }
    bool Has(const std::filesystem::path& relative) const { return std::filesystem::exists(folder_ / relative); }

private:
    std::filesystem::path folder_;
    std::optional<winetest::RegisteredSimulator> registered_;
};

// The stand-in simulator, started in an installation folder with the aircraft at a position.
class Simulator {
public:
    explicit Simulator(std::string simhostExe) : exe_(std::move(simhostExe)) {}

    // Starts the simulator and waits for the module's request window; `at` is "LAT,LON".
    bool Start(const std::filesystem::path& folder, const std::string& at, int groundFeet) {
        // --exit-after: the simulator ends by itself should the session die before closing it.
        const std::string command = "\"" + winetest::WindowsPath(exe_) + "\" --exit-after 300 --at " + at +
                                    " --ground " + std::to_string(groundFeet);
        if (!process_.Start(command, folder)) return false;
        return WaitFor([&] { return RequestWindow() != nullptr && HostWindow() != nullptr; });
    }
    HWND RequestWindow() const { return winetest::FindWindowOf(process_.Id(), protocol::kServerClassName); }
    HWND HostWindow() const { return winetest::FindWindowOf(process_.Id(), simhost::kWindowClass); }
    HWND Control(simhost::ControlId id) const { return GetDlgItem(HostWindow(), int(id)); }
    bool Running() const { return process_.Running(); }
    DWORD Id() const { return process_.Id(); }

    // The simulator ending without a word, as a crash or a killed process ends.
    void Kill() { process_.End(); }
    // Closed as a user closes it.
    bool Close() {
        if (HWND window = HostWindow()) PostMessageA(window, WM_CLOSE, 0, 0);
        const bool ended = process_.WaitForExit(kWaitMs);
        process_.End();
        return ended;
    }

    // Flies the aircraft by typing the position into the simulator's window and pressing Apply.
    bool FlyTo(const std::wstring& latitude, const std::wstring& longitude, const std::wstring& groundFeet) {
        using simhost::ControlId;
        const struct {
            ControlId edit;
            const std::wstring& text;
            const char* name;
        } boxes[] = {{ControlId::kLatitudeEdit, latitude, "latitude"},
                     {ControlId::kLongitudeEdit, longitude, "longitude"},
                     {ControlId::kGroundEdit, groundFeet, "ground"}};
        for (const auto& box : boxes) {
            HWND edit = Control(box.edit);
            // Typing goes to whichever window has the focus when the keys arrive; a window that
            // takes it between the click and the keys gets them instead, so the box is typed
            // over again until it shows the text.
            bool typed = false;
            for (int attempt = 0; attempt < 3 && !typed; ++attempt)
                typed = winetest::TypeOver(edit, box.text) &&
                        WaitFor([&] { return winetest::Text(edit) == box.text; }, 5000);
            if (!typed)
                return Fail(std::string("typing into simhost's ") + box.name + " box, which shows " +
                            Narrow(winetest::Text(edit)));
        }
        if (!winetest::Click(Control(ControlId::kApply))) return Fail("pressing Apply in simhost's window");
        // The shown position follows the applied one, within the simulator's raw units.
        const auto shows = [&](simhost::ControlId id, const std::wstring& typed, double within) {
            const std::wstring shown = winetest::Text(Control(id));
            return !shown.empty() &&
                   std::fabs(std::wcstod(shown.c_str(), nullptr) - std::wcstod(typed.c_str(), nullptr)) <= within;
        };
        if (!WaitFor([&] {
                return shows(ControlId::kLatitudeNow, latitude, 1e-5) &&
                       shows(ControlId::kLongitudeNow, longitude, 1e-5) &&
                       shows(ControlId::kGroundNow, groundFeet, 1.0);
            }))
            return Fail("simhost did not take the position after Apply");
        return true;
    }
    // What went wrong in the last FlyTo that failed.
    const std::string& Failure() const { return failure_; }

private:
    bool Fail(std::string what) {
        failure_ = std::move(what);
        return false;
    }

    std::string exe_;
    winetest::ChildProcess process_;
    std::string failure_;
};

// Has every window of process `pid` paint what it has to paint, before a screenshot.
inline void PaintNow(DWORD pid) {
    for (HWND w : winetest::TopWindowsOf(pid))
        if (IsWindowVisible(w)) RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

using Box = winetest::MessageBoxSeen;

// Vornalk.exe, found by its main window and used through its controls' fixed IDs.
class Editor {
public:
    explicit Editor(std::string vornalkExe) : exe_(std::move(vornalkExe)) {}

    bool Start() {
        if (!process_.Start("\"" + winetest::WindowsPath(exe_) + "\"")) return false;
        WaitForInputIdle(process_.Handle(), kWaitMs);
        return WaitFor([&] { return (main_ = FindMain()) != nullptr && IsWindowVisible(main_); });
    }
    void End() { process_.End(); }
    bool Running() const { return process_.Running(); }
    DWORD Id() const { return process_.Id(); }
    bool WaitForExit() const { return process_.WaitForExit(kWaitMs); }
    DWORD ExitCode() const { return process_.ExitCode(); }
    HWND Main() const { return main_; }

    HWND Control(ControlId id) const { return GetDlgItem(main_, int(id)); }
    std::wstring Text(ControlId id) const { return winetest::Text(Control(id)); }
    bool Shown(ControlId id) const { return IsWindowVisible(Control(id)) != FALSE; }
    bool Checked(ControlId id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // A click with the pointer on the control.
    bool Click(ControlId id) const { return winetest::Click(Control(id)); }
    // A click, then the state it leads to.
    template <typename Condition>
    bool ClickUntil(ControlId id, Condition condition, DWORD ms = kWaitMs) const {
        return Click(id) && WaitFor(condition, ms);
    }
    bool WaitForText(ControlId id, const std::wstring& text, DWORD ms = kWaitMs) const {
        return WaitFor([&] { return Text(id) == text; }, ms);
    }

    // A visible message box of the editor, with its title and text.
    std::optional<Box> WaitForBox(DWORD ms = kWaitMs) const { return winetest::WaitForMessageBox(process_.Id(), ms); }
    bool NoBox() const { return FindBox() == nullptr; }
    // Presses one of the box's buttons with the pointer and waits for the box to go.
    // Under Wine a click that arrives while the box is still being shown can be lost; the box
    // is then clicked again while it stays on the screen.
    bool Answer(const Box& box, int button) const {
        HWND control = GetDlgItem(box.hwnd, button);
        if (!control || !WaitFor([&] { return IsWindowVisible(control) && IsWindowEnabled(control); })) return false;
        const auto gone = [&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); };
        for (int attempt = 0; attempt < 3; ++attempt)
            if (winetest::Click(control) && WaitFor(gone, 3000)) return true;
        return gone();
    }
    // Waits for a box with exactly this title and text and answers it; false when another came.
    bool Expect(const std::wstring& title, const std::wstring& text, int button, std::wstring* seen = nullptr) const {
        const std::optional<Box> box = WaitForBox();
        if (seen) *seen = box ? box->title + L": " + box->text : L"no message box";
        return box && box->title == title && box->text == text && Answer(*box, button);
    }

    // A short press of the line button: it builds the line, which appears in txtCFGLine.
    bool BuildLine(const std::wstring& expected) const {
        return Click(ControlId::kCmdDragLine) && WaitForText(ControlId::kTxtCFGLine, expected);
    }

    // Holds the line button until it turns into the dragged line, carries it onto `target` and
    // lets go there; `overTarget`, when given, runs while the line is held over the target.
    bool DragLineOnto(ControlId target, const std::function<void()>& overTarget = {}) const {
        HWND button = Control(ControlId::kCmdDragLine);
        const POINT start = winetest::CentreOf(button);
        if (!winetest::PointHits(start, button) || !winetest::MoveTo(start) || !winetest::LeftDown()) return false;
        const bool dragging = WaitForText(ControlId::kCmdDragLine, L"Drag SCENERY.CFG Line   >>>", 5000);
        const POINT end = winetest::CentreOf(Control(target));
        const bool carried = dragging && winetest::GlideTo(end) && winetest::PointHits(end, Control(target));
        if (carried && overTarget) overTarget();
        return winetest::LeftUp() && carried;
    }

    // The area table, read through the list view's messages.
    winetest::RemoteListView AreaTable() const { return {Control(ControlId::kLstScenCFG), process_.Id()}; }
    int Rows() const { return AreaTable().Count(); }
    // A click on the row of the area table showing `title` in its first column, when it is in view.
    bool ClickRow(const std::wstring& title) const {
        const winetest::RemoteListView list = AreaTable();
        for (int row = 0, rows = list.Count(); row < rows; ++row) {
            if (list.Text(row, 0) != title) continue;
            const RECT r = list.ItemRect(row);
            const POINT point{r.left + 12, (r.top + r.bottom) / 2};
            return winetest::PointHits(point, list.Hwnd()) && winetest::ClickAt(point);
        }
        return false;
    }
    // The row that carries the selection, -1 for none.
    int SelectedRow() const { return AreaTable().Selected(); }

    // The ground altitude editor, once it is open.
    HWND AltitudeEditor() const {
        return winetest::FindTopWindow(process_.Id(), [this](HWND w) {
            return w != main_ && IsWindowVisible(w) && winetest::Text(w) == L"Ground Altitude" &&
                   winetest::ClassOf(w) != L"#32770";
        });
    }

    // Closes the window as a user does and answers "Are you sure?" with Yes.
    bool Close() const {
        PostMessageW(main_, WM_CLOSE, 0, 0);
        return Expect(L"Exiting", L"Are you sure?", IDYES) && process_.WaitForExit(kWaitMs);
    }

private:
    HWND FindMain() const { return winetest::FindMainWindow(process_.Id(), L"Vornalk"); }
    HWND FindBox() const { return winetest::FindMessageBox(process_.Id()); }

    std::string exe_;
    winetest::ChildProcess process_;
    HWND main_ = nullptr;
};

}  // namespace journey
