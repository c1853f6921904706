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
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "editor/window/controls.h"
#include "protocol/rendezvous.h"
#include "tests/wine/common/user_input_win32.h"
#include "tests/wine/common/wine_test_win32.h"
#include "tools/simhost/window_ids.h"

namespace journey {

using window::ControlId;
using winetest::kWaitMs;
using winetest::WaitFor;

inline constexpr char kFs2004Key[] = "SOFTWARE\\Microsoft\\Microsoft Games\\Flight Simulator\\9.0";
inline constexpr char kExePath[] = "EXE Path";

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// UTF-16 as UTF-8, for messages and comparisons with build texts.
inline std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// The "EXE Path" of the FS2004 key, set for the life of the object; the value found before (or
// its absence) comes back at the end.
class RegisteredFolder {
public:
    explicit RegisteredFolder(const std::wstring& folder) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, winetest::Wide(kFs2004Key).c_str(), 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        wchar_t before[4096] = {};
        DWORD bytes = sizeof before - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(key, L"EXE Path", nullptr, &type, reinterpret_cast<BYTE*>(before), &bytes) ==
            ERROR_SUCCESS)
            before_ = std::wstring(before);
        set_ = RegSetValueExW(key, L"EXE Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                              DWORD((folder.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    ~RegisteredFolder() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, winetest::Wide(kFs2004Key).c_str(), 0, KEY_SET_VALUE, &key) !=
            ERROR_SUCCESS)
            return;
        if (before_)
            RegSetValueExW(key, L"EXE Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(before_->c_str()),
                           DWORD((before_->size() + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key, L"EXE Path");
        RegCloseKey(key);
    }
    RegisteredFolder(const RegisteredFolder&) = delete;
    RegisteredFolder& operator=(const RegisteredFolder&) = delete;
    bool Set() const { return set_; }

private:
    std::optional<std::wstring> before_;
    bool set_ = false;
};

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
        registered_.emplace(FolderText());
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
    std::optional<RegisteredFolder> registered_;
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
            if (!winetest::TypeOver(edit, box.text) || !WaitFor([&] { return winetest::Text(edit) == box.text; }, 5000))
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

// Memory in another process, for the list view's messages that carry a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    bool Write(const void* data, size_t size, size_t at = 0) const {
        return address_ && WriteProcessMemory(process_, Address(at), data, size, nullptr);
    }
    bool Read(void* data, size_t size, size_t at = 0) const {
        return address_ && ReadProcessMemory(process_, Address(at), data, size, nullptr);
    }
    char* Address(size_t at = 0) const { return static_cast<char*>(address_) + at; }

private:
    HANDLE process_;
    void* address_;
};

struct Box {
    HWND hwnd = nullptr;
    std::wstring title, text;
};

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
    std::optional<Box> WaitForBox(DWORD ms = kWaitMs) const {
        HWND found = nullptr;
        WaitFor([&] { return (found = FindBox()) != nullptr; }, ms);
        if (!found) return std::nullopt;
        Box box{found, winetest::Text(found), {}};
        WaitFor([&] {
            box.text = winetest::Text(GetDlgItem(found, 0xFFFF));
            return !box.text.empty();
        });
        return box;
    }
    bool NoBox() const { return FindBox() == nullptr; }
    // Presses one of the box's buttons with the pointer and waits for the box to go.
    bool Answer(const Box& box, int button) const {
        HWND control = GetDlgItem(box.hwnd, button);
        return control && WaitFor([&] { return IsWindowVisible(control) && IsWindowEnabled(control); }) &&
               winetest::Click(control) && WaitFor([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); });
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
    // lets go there.
    bool DragLineOnto(ControlId target) const {
        HWND button = Control(ControlId::kCmdDragLine);
        const POINT start = winetest::CentreOf(button);
        if (!winetest::PointHits(start, button) || !winetest::MoveTo(start) || !winetest::LeftDown()) return false;
        const bool dragging = WaitForText(ControlId::kCmdDragLine, L"Drag SCENERY.CFG Line   >>>", 5000);
        const POINT end = winetest::CentreOf(Control(target));
        const bool carried = dragging && winetest::GlideTo(end) && winetest::PointHits(end, Control(target));
        return winetest::LeftUp() && carried;
    }

    // The area table's rows, counted across processes.
    int Rows() const { return int(SendMessageW(Control(ControlId::kLstScenCFG), LVM_GETITEMCOUNT, 0, 0)); }
    // The title (first column) of a row of the area table, in the order shown.
    std::wstring RowTitle(int row) const {
        constexpr size_t kChars = 512;
        RemoteBuffer remote(process_.Handle(), sizeof(LVITEMW) + kChars * sizeof(wchar_t));
        LVITEMW item{};
        item.iSubItem = 0;
        item.cchTextMax = int(kChars);
        item.pszText = reinterpret_cast<wchar_t*>(remote.Address(sizeof(LVITEMW)));
        if (!remote.Write(&item, sizeof item)) return {};
        DWORD_PTR got = 0;
        SendMessageTimeoutW(Control(ControlId::kLstScenCFG), LVM_GETITEMTEXTW, WPARAM(row),
                            reinterpret_cast<LPARAM>(remote.Address()), SMTO_ABORTIFHUNG, 5000, &got);
        std::wstring text(size_t(got), L'\0');
        if (got > 0 && !remote.Read(text.data(), got * sizeof(wchar_t), sizeof(LVITEMW))) return {};
        return text;
    }
    // A click on the row of the area table showing `title`, when it is in view.
    bool ClickRow(const std::wstring& title) const {
        HWND list = Control(ControlId::kLstScenCFG);
        for (int row = 0; row < Rows(); ++row) {
            if (RowTitle(row) != title) continue;
            RemoteBuffer remote(process_.Handle(), sizeof(RECT));
            RECT r{};
            r.left = LVIR_LABEL;
            DWORD_PTR ok = 0;
            if (!remote.Write(&r, sizeof r) ||
                !SendMessageTimeoutW(list, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(remote.Address()),
                                     SMTO_ABORTIFHUNG, 5000, &ok) ||
                !ok || !remote.Read(&r, sizeof r))
                return false;
            POINT point{r.left + 12, (r.top + r.bottom) / 2};
            ClientToScreen(list, &point);
            return winetest::PointHits(point, list) && winetest::ClickAt(point);
        }
        return false;
    }

    // The row that carries the selection, -1 for none.
    int SelectedRow() const {
        return int(SendMessageW(Control(ControlId::kLstScenCFG), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    }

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
    HWND FindMain() const {
        return winetest::FindTopWindow(process_.Id(), [](HWND w) {
            return !GetParent(w) && winetest::Text(w) == L"Vornalk" && winetest::ClassOf(w) != L"#32770";
        });
    }
    HWND FindBox() const {
        return winetest::FindTopWindow(process_.Id(),
                                       [](HWND w) { return winetest::ClassOf(w) == L"#32770" && IsWindowVisible(w); });
    }

    std::string exe_;
    winetest::ChildProcess process_;
    HWND main_ = nullptr;
};

}  // namespace journey
