// The scenery panel of the real Vornalk.exe, driven from another process with real mouse and
// keyboard input: simulator installations in the prefix's registry pointing at fixture folders
// (FS2004's with a space in its name), the version buttons, the area table read through the list
// view's messages, rows chosen by click and by keyboard, a built line dragged onto a slot, a slot
// cleared, a Flatten altitude changed in the ground altitude editor, the save compared byte for
// byte with the expected file, a save refused by a read-only scenery.cfg, and the panel closed.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/scenery/panel_controller.h"
#include "editor/window/alt_editor_controls.h"
#include "editor/window/main_window_controls.h"
#include "editor/window/main_window_layout.h"
#include "tests/wine/common/registered_simulator_win32.h"
#include "tests/wine/common/user_input_win32.h"
#include "tests/wine/common/vornalk_driver_win32.h"
#include "tests/wine/common/wine_test_win32.h"
#if defined(ZV_SIMHOST_EXE) && defined(ZV_MODULE_DLL)
#include "tests/wine/common/simulator_run_win32.h"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using window::AltEditorId;
using window::ControlId;
using winetest::kWaitMs;
using winetest::MessageBoxSeen;
using winetest::ReadBytes;
using winetest::Text;
using winetest::WaitFor;

std::string Fixture(const std::string& name) { return ReadBytes(fs::path(ZV_SCENERY_FIXTURES) / name); }

// A simulator version's key below HKEY_LOCAL_MACHINE.
std::wstring VersionKey(int version) {
    return winetest::Wide(std::string(scenery::kVersions[size_t(version - 7)].registryKey));
}

// The slot boxes in slot order: Flatten.0 to Flatten.9, then Exclude.
ControlId SlotId(int slot) { return slot < 10 ? window::TxtFlatten(slot) : ControlId::kTxtExclude; }

class SceneryWindowTest : public ::testing::Test {
protected:
    // False: no simulator version in the registry at all (no "EXE Path" under any of the keys).
    virtual bool Installed() const { return true; }

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        SetProcessDPIAware();
        if (!Installed()) {
            for (const scenery::SimulatorVersion& v : scenery::kVersions)
                keys_.push_back(std::make_unique<winetest::RegisteredSimulator>(VersionKey(v.version), std::nullopt));
            for (const auto& key : keys_) ASSERT_TRUE(key->Set()) << "cannot clear the simulator keys";
            StartEditor();
            return;
        }
        root_ = fs::temp_directory_path() / ("zv_scenery_window_" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(root_);
        fs2004_ = root_ / "FS 2004";  // a space in the folder's name
        fs2002_ = root_ / "FS2002";
        fs::create_directories(fs2004_);
        fs::create_directories(fs2002_);
        std::ofstream(fs2004_ / "scenery.cfg", std::ios::binary) << Fixture("fs2004.cfg");
        std::ofstream(fs2002_ / "scenery.cfg", std::ios::binary) << Fixture("fs2002.cfg");
        keys_.push_back(std::make_unique<winetest::RegisteredSimulator>(VersionKey(9), fs2004_.wstring()));
        keys_.push_back(std::make_unique<winetest::RegisteredSimulator>(VersionKey(8), fs2002_.wstring()));
        for (const auto& key : keys_) ASSERT_TRUE(key->Set()) << "cannot write the simulator keys";
        // No FS2000 in this installation; a key left by someone else would change what is enabled.
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, winetest::Wide(std::string(scenery::kVersions[0].registryKey)).c_str(), 0,
                          KEY_READ, &key) == ERROR_SUCCESS) {
            RegCloseKey(key);
            GTEST_SKIP() << "the prefix holds an FS2000 key";
        }
        StartEditor();
    }

    void StartEditor() {
        ASSERT_TRUE(editor_.Start("\"" + winetest::WindowsPath(ZV_VORNALK_EXE) + "\""));
        WaitForInputIdle(editor_.Handle(), kWaitMs);
        ASSERT_TRUE(WaitFor([&] {
            main_ = winetest::FindMainWindow(editor_.Id(), L"Vornalk");
            return main_ != nullptr && IsWindowVisible(main_);
        }));
        SetForegroundWindow(main_);
    }

    void TearDown() override {
        editor_.End();
        keys_.clear();
        std::error_code ignored;
        if (!root_.empty() && Installed()) {
            fs::permissions(fs2004_ / "scenery.cfg", fs::perms::owner_write, fs::perm_options::add, ignored);
            fs::remove_all(root_, ignored);
        }
    }

    HWND Control(ControlId id) const { return GetDlgItem(main_, int(id)); }
    std::wstring TextOf(ControlId id) const { return Text(Control(id)); }
    bool Enabled(ControlId id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    bool Shown(ControlId id) const { return IsWindowVisible(Control(id)) != FALSE; }
    bool Checked(ControlId id) const { return winetest::SendWithin(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    int Px(int twips) const { return window::TwipsToPixels(twips, 96); }
    int OuterWidth() const {
        RECT r{};
        GetWindowRect(main_, &r);
        return r.right - r.left;
    }
    winetest::RemoteListView List() const { return {Control(ControlId::kLstScenCFG), editor_.Id()}; }
    std::vector<std::wstring> Slots() const {
        std::vector<std::wstring> out;
        for (int slot = 0; slot < 11; ++slot) out.push_back(TextOf(SlotId(slot)));
        return out;
    }
    // The colour of the slot's background, as the screen shows it, right of any text.
    COLORREF SlotColour(int slot) const {
        RECT r{};
        GetWindowRect(Control(SlotId(slot)), &r);
        HDC screen = GetDC(nullptr);
        const COLORREF colour = GetPixel(screen, r.right - 6, (r.top + r.bottom) / 2);
        ReleaseDC(nullptr, screen);
        return colour;
    }

    // A click with the real mouse; the window has handled it once it answers a message again.
    void ClickOn(HWND control) {
        ASSERT_TRUE(winetest::Click(control)) << "the control is not under the pointer";
        Settle();
    }
    void ClickAt(POINT p) {
        ASSERT_TRUE(winetest::ClickAt(p));
        Settle();
    }
    void Settle() const { winetest::SendWithin(main_, WM_NULL, 0, 0, 3000); }
    // A click whose handling asks or tells something: the box it opens.
    MessageBoxSeen ClickForBox(HWND control) {
        EXPECT_TRUE(winetest::Click(control));
        std::optional<MessageBoxSeen> box = winetest::WaitForMessageBox(editor_.Id());
        return box.value_or(MessageBoxSeen{});
    }
    void Answer(const MessageBoxSeen& box, int button) {
        ASSERT_TRUE(box.hwnd) << "no message box";
        ASSERT_TRUE(winetest::AnswerMessageBox(box, button));
        Settle();
    }
    // Hardware input reaches the window in its own time: wait for what it does.
    void ClickRow(int item) {
        const RECT r = List().ItemRect(item);
        ClickAt(POINT{r.left + 30, (r.top + r.bottom) / 2});
        ASSERT_TRUE(WaitFor([&] { return List().Selected() == item; }, 5000)) << "row " << item << " not selected";
    }

    // The arrow button pressed until the window has its new width. Under Wine a click that comes
    // while the window is still busy with the steps of its last change of width can be lost; it is
    // then given again.
    bool PressUntilWidth(ControlId button, int twips) {
        const auto reached = [&] { return OuterWidth() == Px(twips); };
        for (int attempt = 0; attempt < 3 && !reached(); ++attempt) {
            if (!winetest::Click(Control(button))) return false;
            Settle();
            if (WaitFor(reached, 4000)) return true;
        }
        return reached();
    }
    void OpenPanel() { ASSERT_TRUE(PressUntilWidth(ControlId::kCmdCFGOn, window::kWideWidth)); }
    // Opening the panel shows a notice first; it is read and answered.
    MessageBoxSeen OpenPanelForNotice() {
        MessageBoxSeen box = ClickForBox(Control(ControlId::kCmdCFGOn));
        if (box.hwnd) Answer(box, IDOK);
        EXPECT_TRUE(WaitFor([&] { return OuterWidth() == Px(window::kWideWidth); }, 5000));
        return box;
    }
    void ClosePanel() { ASSERT_TRUE(PressUntilWidth(ControlId::kCmdCFGOff, window::kNarrowWidth)); }
    void PutFs2004(const std::string& bytes) const {
        std::ofstream(fs2004_ / "scenery.cfg", std::ios::binary | std::ios::trunc) << bytes;
    }

    // How many pixels of an item of the table are not the table's background, as the screen
    // shows them: more for bold text. The pointer is moved off the table first, so that no tool
    // tip lies over the rows.
    int Ink(int item) {
        if (!winetest::MoveTo(winetest::CentreOf(Control(ControlId::kCmdNew)))) return -1;
        Sleep(400);
        Settle();
        const RECT r = List().ItemRect(item);
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (w <= 0 || h <= 0) return -1;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ before = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const COLORREF window = GetSysColor(COLOR_WINDOW);
        const DWORD background = DWORD(GetRValue(window)) << 16 | DWORD(GetGValue(window)) << 8 | GetBValue(window);
        int ink = 0;
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int i = 0; i < w * h; ++i) ink += (pixels[i] & 0xFFFFFF) != background;
        SelectObject(memory, before);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
        return ink;
    }

    fs::path root_, fs2004_, fs2002_;
    std::vector<std::unique_ptr<winetest::RegisteredSimulator>> keys_;
    winetest::ChildProcess editor_;
    HWND main_ = nullptr;
};

// Columns of the table by position.
constexpr int kTitle = 0, kPriority = 5, kFlatten0 = 10, kExclude = 20, kModified = 21;

TEST_F(SceneryWindowTest, VersionButtonsTableRowsAndSlots) {
    // FS2004 and FS2002 have a scenery.cfg with [General] entries; FS2000 is not installed.
    EXPECT_TRUE(Enabled(ControlId::kOptFSVers0));
    EXPECT_TRUE(Enabled(ControlId::kOptFSVers1));
    EXPECT_FALSE(Enabled(ControlId::kOptFSVers2));
    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2})
        EXPECT_FALSE(Checked(v));
    EXPECT_EQ(TextOf(ControlId::kOptFSVers0), L"FS2004");
    EXPECT_EQ(OuterWidth(), Px(window::kNarrowWidth));
    EXPECT_EQ(List().Columns(), 0);

    OpenPanel();
    EXPECT_TRUE(Checked(ControlId::kOptFSVers0)) << "the newest usable version";
    EXPECT_FALSE(Shown(ControlId::kCmdCFGOn));
    EXPECT_TRUE(Shown(ControlId::kCmdCFGOff));
    winetest::RemoteListView list = List();
    ASSERT_EQ(list.Columns(), 22);
    for (const scenery::Column& c : scenery::kColumns) EXPECT_EQ(list.ColumnWidth(c.pos), Px(c.widthTwips)) << c.pos;
    // Sorted by layer, highest first; the title in the system code page (0xFC is ü).
    EXPECT_EQ(list.Column(kTitle),
              (std::vector<std::wstring>{L"Z\u00FCrich Airport", L"Innsbruck", L"Salzburg", L"Default Terrain"}));
    EXPECT_EQ(list.Column(kPriority), (std::vector<std::wstring>{L"1", L"2", L"3", L"4"}));
    EXPECT_EQ(list.Column(kModified), (std::vector<std::wstring>(4, L"NO")));
    EXPECT_EQ(list.Text(1, kExclude), L"") << "a bare Exclude= is an empty value";
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.State(0, LVIS_DROPHILITED));
    const std::vector<std::wstring> zurich = Slots();
    EXPECT_EQ(zurich[0], L"1400,N47 28.00,E8 32.00,N47 28.00,E8 34.00,N47 26.00,E8 34.00,N47 26.00,E8 32.00");
    EXPECT_EQ(zurich[10], L"N47 28.00,E8 32.00,N47 26.00,E8 34.00,all");

    // A click on a row shows its slots and moves the drop highlight; the arrow keys select as well.
    ClickRow(2);
    EXPECT_EQ(list.Text(list.Selected(), kTitle), L"Salzburg");
    EXPECT_TRUE(list.State(2, LVIS_DROPHILITED));
    EXPECT_FALSE(list.State(0, LVIS_DROPHILITED));
    EXPECT_EQ(Slots(), std::vector<std::wstring>(11));
    ASSERT_TRUE(winetest::WaitForFocus(list.Hwnd()));
    ASSERT_TRUE(winetest::PressKey(VK_HOME));
    ASSERT_TRUE(WaitFor([&] { return list.Selected() == 0 && Slots() == zurich; }, 5000))
        << "Home selects the first row";
    EXPECT_TRUE(list.State(0, LVIS_DROPHILITED));

    // The pointer over a row shows its Title as the table's tool tip, on the screen.
    const RECT row1 = list.ItemRect(1);
    ASSERT_TRUE(winetest::GlideTo(POINT{row1.left + 40, (row1.top + row1.bottom) / 2}, 4));
    EXPECT_TRUE(WaitFor(
        [&] {
            for (HWND w : winetest::TopWindowsOf(editor_.Id()))
                if (winetest::ClassOf(w) == L"tooltips_class32" && IsWindowVisible(w) &&
                    list.ToolTip(w, main_) == L"Innsbruck")
                    return true;
            return false;
        },
        5000))
        << "no tool tip of the table shows Innsbruck";

    // A hidden column stays hidden when the user drags the divider where it lies, double-clicks
    // it, or asks the table to fit every column to its contents (Ctrl and the keypad's +).
    HWND header = reinterpret_cast<HWND>(winetest::SendWithin(list.Hwnd(), LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(IsWindowVisible(header));
    RECT headerRect{};
    GetWindowRect(header, &headerRect);
    int divider = headerRect.left;
    for (int c = 0; c <= kPriority; ++c) divider += list.ColumnWidth(c);
    const int y = (headerRect.top + headerRect.bottom) / 2;
    ASSERT_TRUE(winetest::MoveTo(POINT{divider, y}));
    ASSERT_TRUE(winetest::LeftDown());
    ASSERT_TRUE(winetest::GlideTo(POINT{divider + 60, y}, 6));
    ASSERT_TRUE(winetest::LeftUp());
    Sleep(300);
    ASSERT_TRUE(winetest::MoveTo(POINT{divider, y}));
    ASSERT_TRUE(
        winetest::SendInputs({winetest::MouseInput(MOUSEEVENTF_LEFTDOWN), winetest::MouseInput(MOUSEEVENTF_LEFTUP),
                              winetest::MouseInput(MOUSEEVENTF_LEFTDOWN), winetest::MouseInput(MOUSEEVENTF_LEFTUP)}));
    Sleep(300);
    Settle();
    ClickRow(0);
    ASSERT_TRUE(winetest::SendInputs({winetest::KeyInput(VK_CONTROL, false), winetest::KeyInput(VK_ADD, false),
                                      winetest::KeyInput(VK_ADD, true), winetest::KeyInput(VK_CONTROL, true)}));
    Sleep(300);
    Settle();
    for (const scenery::Column& c : scenery::kColumns) {
        if (c.widthTwips != 0) continue;
        EXPECT_EQ(list.ColumnWidth(c.pos), 0) << "column " << c.pos << " opened";
    }

    // FS2002's table after a click on its button.
    ClickOn(Control(ControlId::kOptFSVers1));
    ASSERT_TRUE(WaitFor([&] { return Checked(ControlId::kOptFSVers1) && list.Count() == 2; }, 5000));
    EXPECT_FALSE(Checked(ControlId::kOptFSVers0));
    EXPECT_EQ(list.Column(kTitle), (std::vector<std::wstring>{L"Seattle", L"Default Scenery"}));
}

// The table answers the list view's search by a typed first letter as a list view of its own
// items does: the next row whose Title begins with it, from the top again after the last.
TEST_F(SceneryWindowTest, ATypedLetterSelectsTheNextRowWhoseTitleBeginsWithIt) {
    OpenPanel();
    winetest::RemoteListView list = List();
    ASSERT_EQ(list.Count(), 4);
    ClickRow(0);
    ASSERT_TRUE(winetest::WaitForFocus(list.Hwnd()));
    for (const auto& [key, item] : std::vector<std::pair<WORD, int>>{{'S', 2}, {'D', 3}, {'I', 1}, {'Z', 0}}) {
        Sleep(1100);  // a pause, so that each letter starts a new search
        ASSERT_TRUE(winetest::PressKey(key));
        EXPECT_TRUE(WaitFor([&] { return list.Selected() == item; }, 5000)) << "key " << char(key);
        EXPECT_TRUE(WaitFor([&] { return list.State(item, LVIS_DROPHILITED) != 0; }, 5000)) << "key " << char(key);
    }
    EXPECT_EQ(Slots()[0], L"1400,N47 28.00,E8 32.00,N47 28.00,E8 34.00,N47 26.00,E8 34.00,N47 26.00,E8 32.00");
}

// Near the right edge of the screen, opening the panel moves the window left as it widens: the
// whole window stays inside the work area of its monitor, the panel's buttons within reach.
TEST_F(SceneryWindowTest, PanelOpenedNearTheScreensRightEdgeKeepsTheWindowInsideTheWorkArea) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(main_, MONITOR_DEFAULTTONEAREST), &monitor));
    const RECT work = monitor.rcWork;
    ASSERT_GE(work.right - work.left, Px(window::kWideWidth)) << "the screen is too narrow for the open panel";
    RECT before{};
    GetWindowRect(main_, &before);
    const int left = work.right - (before.right - before.left) - 20;
    ASSERT_TRUE(SetWindowPos(main_, nullptr, left, before.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(WaitFor(
        [&] {
            RECT r{};
            GetWindowRect(main_, &r);
            return r.left == left;
        },
        3000));
    Settle();

    OpenPanel();
    RECT open{};
    GetWindowRect(main_, &open);
    EXPECT_EQ(open.right - open.left, Px(window::kWideWidth));
    EXPECT_GE(open.left, work.left);
    EXPECT_LE(open.right, work.right);
    EXPECT_EQ(open.right, work.right) << "moved left only as far as needed";
    EXPECT_EQ(open.top, before.top);
    RECT off{};
    GetWindowRect(Control(ControlId::kCmdCFGOff), &off);
    EXPECT_TRUE(Shown(ControlId::kCmdCFGOff));
    EXPECT_LE(off.right, work.right);
    EXPECT_TRUE(Shown(ControlId::kCmdSave));
    RECT save{};
    GetWindowRect(Control(ControlId::kCmdSave), &save);
    EXPECT_LE(save.right, work.right);
    EXPECT_GE(save.left, work.left);
}

// The ground altitude editor opens on a double-click of a filled Flatten slot only, and every way
// out that changes nothing (Escape, Cancel, the close box, Alt+F4) leaves the slot as it was and
// the main window enabled again.
TEST_F(SceneryWindowTest, AltitudeEditorOpensOnAFilledSlotAndEveryWayOutEnablesTheWindow) {
    OpenPanel();
    winetest::RemoteListView list = List();
    ASSERT_EQ(list.Text(list.Selected(), kTitle), L"Z\u00FCrich Airport");
    const std::wstring flatten0 = TextOf(window::TxtFlatten(0));
    ASSERT_FALSE(flatten0.empty());
    const auto findEditor = [&] {
        return winetest::FindTopWindow(editor_.Id(),
                                       [](HWND w) { return IsWindowVisible(w) && Text(w) == L"Ground Altitude"; });
    };

    // An empty slot opens nothing.
    ASSERT_TRUE(winetest::DoubleClick(Control(window::TxtFlatten(1))));
    Settle();
    Sleep(300);
    EXPECT_EQ(findEditor(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main_));

    struct Way {
        const char* what;
        std::function<bool(HWND editor)> leave;
    };
    const Way ways[] = {
        {"Escape", [](HWND) { return winetest::PressKey(VK_ESCAPE); }},
        {"Cancel", [](HWND editor) { return winetest::Click(GetDlgItem(editor, int(AltEditorId::kEditCmdCancel))); }},
        {"close box", [](HWND editor) { return PostMessageW(editor, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE; }},
        {"Alt+F4",
         [](HWND) {
             return winetest::SendInputs({winetest::KeyInput(VK_MENU, false), winetest::KeyInput(VK_F4, false),
                                          winetest::KeyInput(VK_F4, true), winetest::KeyInput(VK_MENU, true)});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(winetest::DoubleClick(Control(window::TxtFlatten(0))));
        HWND editor = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (editor = findEditor()) != nullptr; }, 5000));
        EXPECT_FALSE(IsWindowEnabled(main_)) << "the main window waits for the editor";
        HWND box = GetDlgItem(editor, int(AltEditorId::kEditTxtGndAlt));
        EXPECT_EQ(Text(box), L"1400");
        ASSERT_TRUE(winetest::TypeOver(box, L"1777"));
        ASSERT_TRUE(WaitFor([&] { return Text(box) == L"1777"; }, 3000));
        ASSERT_TRUE(way.leave(editor));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor) && IsWindowEnabled(main_); }, 5000)) << "still open";
        EXPECT_EQ(winetest::FindMessageBox(editor_.Id()), nullptr) << "no question on the way out";
        EXPECT_EQ(TextOf(window::TxtFlatten(0)), flatten0);
        EXPECT_EQ(list.Text(0, kModified), L"NO");
    }
}

// Another program changes scenery.cfg while the window holds an edit: a change to the edited area
// stops the save with one notice, the file as the other program left it and no backup; a change
// to another area goes into the saved file beside the edit.
TEST_F(SceneryWindowTest, ASaveAfterAnotherProgramChangedTheFile) {
    OpenPanel();
    winetest::RemoteListView list = List();
    ASSERT_EQ(list.Text(0, kTitle), L"Z\u00FCrich Airport");
    ClickOn(Control(ControlId::kTxtExclude));
    MessageBoxSeen box = ClickForBox(Control(ControlId::kCmdDelFlat));
    ASSERT_EQ(box.text, L"Clear line?");
    Answer(box, IDYES);
    ASSERT_EQ(list.Text(0, kModified), L"YES");

    const auto writeTheirs = [&](const std::string& from, const std::string& to) {
        std::string bytes = Fixture("fs2004.cfg");
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
        std::ofstream(fs2004_ / "scenery.cfg", std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    };
    const auto save = [&] {
        MessageBoxSeen sure = ClickForBox(Control(ControlId::kCmdSave));
        EXPECT_EQ(sure.text, L"Are you sure?");
        Answer(sure, IDYES);
        return winetest::WaitForMessageBox(editor_.Id());
    };

    const std::string added = writeTheirs("E8 32.00\r\nExclude=", "E8 32.00\r\nFlatten.1=1500,x\r\nExclude=");
    std::optional<MessageBoxSeen> notice = save();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, L"Saving SCENERY.CFG");
    EXPECT_NE(notice->text.find(L"another program has changed it"), std::wstring::npos) << notice->text;
    EXPECT_NE(notice->text.find(L"\nArea.002 \"Z\u00FCrich Airport\"\n"), std::wstring::npos) << notice->text;
    EXPECT_NE(notice->text.find(L"no backup was made"), std::wstring::npos) << notice->text;
    Answer(*notice, IDOK);
    EXPECT_EQ(winetest::FindMessageBox(editor_.Id()), nullptr) << "one notice";
    EXPECT_EQ(ReadBytes(fs2004_ / "scenery.cfg"), added);
    EXPECT_FALSE(fs::exists(fs2004_ / "SCENERY_Vornalk.CFG"));
    EXPECT_FALSE(fs::exists(fs2004_ / "~Vornalk~"));
    EXPECT_EQ(list.Text(0, kModified), L"YES") << "the edit stays";

    const std::string renamed = writeTheirs("Title=Innsbruck\r\n", "Title=Innsbruck (theirs)\r\n");
    notice = save();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, L"Old SCENERY.CFG will be renamed in " +
                                winetest::Wide(winetest::WindowsPath((fs2004_ / "SCENERY_Vornalk.CFG").string())));
    Answer(*notice, IDOK);
    ASSERT_TRUE(WaitFor([&] { return list.Text(0, kModified) == L"NO"; }, 5000));
    const std::string saved = ReadBytes(fs2004_ / "scenery.cfg");
    EXPECT_NE(saved.find("Title=Innsbruck (theirs)\r\n"), std::string::npos) << "their change";
    EXPECT_EQ(saved.find("Exclude=N47 28.00"), std::string::npos) << "and the edit";
    EXPECT_EQ(ReadBytes(fs2004_ / "SCENERY_Vornalk.CFG"), renamed);
    EXPECT_EQ(list.Column(kTitle)[1], L"Innsbruck (theirs)");
}

// A changed row is drawn in bold: the Modified column that marks it stays hidden. The rows
// measured are neither selected nor focused.
TEST_F(SceneryWindowTest, AChangedRowIsShownInBold) {
    OpenPanel();
    winetest::RemoteListView list = List();
    ClickRow(3);
    const int zurichBefore = Ink(0), innsbruckBefore = Ink(1);
    ASSERT_GT(zurichBefore, 0);
    ASSERT_GT(innsbruckBefore, 0);

    ClickRow(0);
    ClickOn(Control(window::TxtFlatten(0)));
    const MessageBoxSeen clear = ClickForBox(Control(ControlId::kCmdDelFlat));
    EXPECT_EQ(clear.text, L"Clear line?");
    Answer(clear, IDYES);
    ASSERT_TRUE(WaitFor([&] { return list.Text(0, kModified) == L"YES"; }, 5000));
    ClickRow(3);
    const int zurichAfter = Ink(0), innsbruckAfter = Ink(1);
    EXPECT_GT(zurichAfter, zurichBefore * 115 / 100)
        << "the changed row is not bold: " << zurichBefore << " -> " << zurichAfter;
    EXPECT_NEAR(innsbruckAfter, innsbruckBefore, innsbruckBefore / 20) << "an unchanged row stays as it was";
}

// Areas the table cannot show are told once after the load, with the file and why; opening the
// panel again onto the same file says nothing more.
TEST_F(SceneryWindowTest, AreasTheTableCannotShowAreToldOnce) {
    PutFs2004(Fixture("fs2004.cfg") + "\r\n[Area.006]\r\nTitle=After the gap\r\n[Area.1000]\r\nTitle=Too far\r\n");
    const MessageBoxSeen box = OpenPanelForNotice();
    EXPECT_EQ(box.title, L"Loading SCENERY.CFG");
    EXPECT_EQ(box.text, L"The table cannot show every [Area.nnn] section of " + (fs2004_ / "scenery.cfg").wstring() +
                            L"; these 2 cannot be edited here:\n"
                            L"1 numbered above 999: the table holds Area.001 to Area.999.\n"
                            L"1 after a gap in the numbering: the table ends before Area.005, the first number "
                            L"without a Title.");
    EXPECT_EQ(List().Count(), 4) << "the table as the load builds it";
    ClosePanel();
    OpenPanel();
    Sleep(300);
    EXPECT_EQ(winetest::FindMessageBox(editor_.Id()), nullptr);
}

// Closed, and opened again onto a file that is no scenery.cfg: the slots neither keep the last
// row's values nor take input.
TEST_F(SceneryWindowTest, ReopenedOntoABadFileTheSlotsAreEmptyAndDisabled) {
    OpenPanel();
    ASSERT_FALSE(TextOf(window::TxtFlatten(0)).empty());
    ClosePanel();
    PutFs2004("[Area.001]\r\nTitle=No General section\r\n");
    const MessageBoxSeen box = OpenPanelForNotice();
    EXPECT_EQ(box.title, L"Bad file");
    EXPECT_EQ(box.text, L"This is not a Scenery.cfg file");
    for (int slot = 0; slot < 11; ++slot) {
        EXPECT_EQ(TextOf(SlotId(slot)), L"") << slot;
        EXPECT_FALSE(Enabled(SlotId(slot))) << slot;
    }
}

// No simulator version in the registry: opening the panel says what was looked for, and that
// capturing works without it.
class NoSimulatorWindowTest : public SceneryWindowTest {
protected:
    bool Installed() const override { return false; }
};

TEST_F(NoSimulatorWindowTest, OpeningThePanelSaysNoInstallationWasFound) {
    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2})
        EXPECT_FALSE(Enabled(v));
    const MessageBoxSeen box = OpenPanelForNotice();
    EXPECT_EQ(box.title, L"Vornalk");
    EXPECT_EQ(box.text, winetest::Wide(std::string(scenery::kNoInstallation)));
    EXPECT_EQ(List().Columns(), 0);
    for (int slot = 0; slot < 11; ++slot) EXPECT_FALSE(Enabled(SlotId(slot))) << slot;
    EXPECT_TRUE(Enabled(ControlId::kCmdNW)) << "capturing still works";
}

// A row click forgets the slot selected on the row before, so that the delete button finds nothing
// selected; the question about unsaved changes starts on No, so that Enter keeps them.
TEST_F(SceneryWindowTest, RowClickForgetsTheSlotAndTheDiscardQuestionStartsOnNo) {
    OpenPanel();
    winetest::RemoteListView list = List();
    ClickOn(Control(window::TxtFlatten(0)));  // Zürich's filled Flatten.0
    ClickRow(2);
    MessageBoxSeen box = ClickForBox(Control(ControlId::kCmdDelFlat));
    EXPECT_EQ(box.title, L"Deleting");
    EXPECT_EQ(box.text, L"Nothing selected");
    Answer(box, IDOK);

    ClickRow(0);
    ClickOn(Control(window::TxtFlatten(0)));
    box = ClickForBox(Control(ControlId::kCmdDelFlat));
    EXPECT_EQ(box.text, L"Clear line?");
    Answer(box, IDYES);
    ASSERT_EQ(list.Text(0, kModified), L"YES");

    box = ClickForBox(Control(ControlId::kCmdCFGOff));
    ASSERT_EQ(box.text, L"Scenery.cfg has been modified. Discard changes?");
    SetForegroundWindow(box.hwnd);
    ASSERT_TRUE(winetest::WaitForFocus(GetDlgItem(box.hwnd, IDNO))) << "the box opens on No";
    ASSERT_TRUE(winetest::PressKey(VK_RETURN));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }, 5000));
    Settle();
    EXPECT_EQ(OuterWidth(), Px(window::kWideWidth));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Text(0, kModified), L"YES");
}

// The editor opens with its text selected, so that typing replaces it; a decimal typed key by key
// keeps its point; OK writes the plain decimal text. It stands where its formula puts it: the main
// window's outer corner plus the slot's place in the client area, right edge at that left.
TEST_F(SceneryWindowTest, AltitudeEditorTakesTypedDecimalsAndStandsByItsFormula) {
    OpenPanel();
    winetest::RemoteListView list = List();
    ASSERT_EQ(list.Text(list.Selected(), kTitle), L"Z\u00FCrich Airport");
    const std::wstring corners = L",N47 28.00,E8 32.00,N47 28.00,E8 34.00,N47 26.00,E8 34.00,N47 26.00,E8 32.00";
    ASSERT_EQ(TextOf(window::TxtFlatten(0)), L"1400" + corners);

    struct Typing {
        const wchar_t* typed;
        const wchar_t* written;
    };
    for (const Typing& t : {Typing{L"1450.5", L"1450.5"}, Typing{L"007", L"7"}}) {
        SCOPED_TRACE(winetest::Wide("typed ") + t.typed);
        ASSERT_TRUE(winetest::DoubleClick(Control(window::TxtFlatten(0))));
        HWND editor = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                editor = winetest::FindTopWindow(
                    editor_.Id(), [](HWND w) { return IsWindowVisible(w) && Text(w) == L"Ground Altitude"; });
                return editor != nullptr;
            },
            5000));
        RECT outer{}, placed{};
        GetWindowRect(main_, &outer);
        GetWindowRect(editor, &placed);
        EXPECT_EQ(placed.left, outer.left + Px(10440 - 1815));
        EXPECT_EQ(placed.top, outer.top + Px(4320));
        EXPECT_EQ(placed.right - placed.left, Px(1815));

        HWND box = GetDlgItem(editor, int(AltEditorId::kEditTxtGndAlt));
        ASSERT_TRUE(winetest::WaitForFocus(box));
        ASSERT_TRUE(winetest::TypeText(t.typed));  // no selecting first: the opening selected the text
        ASSERT_TRUE(WaitFor([&] { return Text(box) == t.typed; }, 3000))
            << "the box shows " << std::string(Text(box).begin(), Text(box).end());
        ASSERT_TRUE(winetest::PressKey(VK_RETURN));
        std::optional<MessageBoxSeen> question = winetest::WaitForMessageBox(editor_.Id());
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text, L"Modify existing values, continue?");
        Answer(*question, IDYES);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor) && IsWindowEnabled(main_); }, 5000));
        EXPECT_EQ(TextOf(window::TxtFlatten(0)), t.written + corners);
        EXPECT_EQ(list.Text(0, kFlatten0), t.written + corners);
    }
}

#if defined(ZV_SIMHOST_EXE) && defined(ZV_MODULE_DLL)

class SceneryJourney : public SceneryWindowTest {
protected:
    void TearDown() override {
        sim_.reset();
        SceneryWindowTest::TearDown();
    }
    // Puts the aircraft at `at` above ground of `feet` and presses `button` to read it.
    void ReadAt(const std::string& at, int feet, ControlId button) {
        EXPECT_TRUE(winetest::ReadAt(sim_, ZV_MODULE_DLL, ZV_SIMHOST_EXE, at, feet, Control(button))) << at;
        Settle();
    }
    void BuildLine() {
        HWND button = Control(ControlId::kCmdDragLine);
        winetest::SendWithin(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
        winetest::SendWithin(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
    }
    std::unique_ptr<winetest::SimulatorRun> sim_;
};

// The keyboard completes the job: Space on the line button builds the line, Ctrl+C on the line
// box copies it, Ctrl+V and Shift+Insert on a slot put it there as a drop does (the Flatten
// values packed, the row marked, the question over a filled slot).
TEST_F(SceneryJourney, KeyboardBuildsCopiesAndPutsTheLineIntoASlot) {
    ReadAt("47.8,13.0", 1411, ControlId::kCmdNW);
    winetest::SendWithin(Control(ControlId::kCmdGndAlt), BM_CLICK, 0, 0, 10000);
    ReadAt("47.78,13.02", 1411, ControlId::kCmdSE);
    sim_.reset();
    const std::wstring line =
        L"Flatten.0=1411,N47 48.00,E13 0.00,N47 48.00,E13 1.20,N47 46.79,E13 1.20,N47 46.79,E13 0.00";
    HWND lineButton = Control(ControlId::kCmdDragLine);
    SetForegroundWindow(main_);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main_; }, 5000));
    ASSERT_TRUE(winetest::Click(Control(ControlId::kTxtCFGLine)));
    ASSERT_TRUE(winetest::WaitForFocus(Control(ControlId::kTxtCFGLine)));
    ASSERT_TRUE(winetest::PressKey(VK_TAB, true));  // back to the line button
    ASSERT_TRUE(winetest::WaitForFocus(lineButton));
    ASSERT_TRUE(winetest::PressKey(VK_SPACE));
    ASSERT_TRUE(WaitFor([&] { return TextOf(ControlId::kTxtCFGLine) == line; }, 5000)) << "Space built no line";

    // Ctrl+C on the line box, nothing of it selected: the whole line on the clipboard.
    ASSERT_TRUE(winetest::PressKey(VK_TAB));
    ASSERT_TRUE(winetest::WaitForFocus(Control(ControlId::kTxtCFGLine)));
    ASSERT_TRUE(winetest::PressKey(VK_END));  // Tab selected the text; End leaves only the caret
    const auto ctrl = [](WORD key, WORD modifier = VK_CONTROL) {
        return winetest::SendInputs({winetest::KeyInput(modifier, false), winetest::KeyInput(key, false),
                                     winetest::KeyInput(key, true), winetest::KeyInput(modifier, true)});
    };
    const auto clipboard = [] {
        std::wstring text;
        if (!OpenClipboard(nullptr)) return text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    };
    ASSERT_TRUE(ctrl('C'));
    EXPECT_TRUE(WaitFor([&] { return clipboard() == line; }, 3000)) << "the clipboard holds no line";

    OpenPanel();
    winetest::RemoteListView list = List();
    ClickRow(2);  // Salzburg, no slot values
    HWND slot5 = Control(window::TxtFlatten(5));
    ClickOn(slot5);
    ASSERT_TRUE(winetest::WaitForFocus(slot5));
    ASSERT_TRUE(ctrl('V'));
    ASSERT_TRUE(WaitFor([&] { return TextOf(window::TxtFlatten(0)) == line.substr(10); }, 5000));
    EXPECT_EQ(TextOf(window::TxtFlatten(5)), L"");
    EXPECT_EQ(list.Text(2, kModified), L"YES");
    EXPECT_EQ(list.Text(2, kFlatten0), line.substr(10));

    // Over a filled slot Shift+Insert asks first; No keeps it, and the Exclude slot takes no
    // Flatten line.
    HWND slot0 = Control(window::TxtFlatten(0));
    ClickOn(slot0);
    ASSERT_TRUE(winetest::WaitForFocus(slot0));
    ASSERT_TRUE(ctrl(VK_INSERT, VK_SHIFT));
    std::optional<MessageBoxSeen> question = winetest::WaitForMessageBox(editor_.Id());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text, L"Modify existing values, continue?");
    Answer(*question, IDNO);
    EXPECT_EQ(TextOf(window::TxtFlatten(1)), L"");
    ClickOn(Control(ControlId::kTxtExclude));
    ASSERT_TRUE(winetest::WaitForFocus(Control(ControlId::kTxtExclude)));
    ASSERT_TRUE(ctrl('V'));
    Sleep(300);
    Settle();
    EXPECT_EQ(winetest::FindMessageBox(editor_.Id()), nullptr);
    EXPECT_EQ(TextOf(ControlId::kTxtExclude), L"");
}

TEST_F(SceneryJourney, DragDeleteEditAltitudeSaveAndClose) {
    // A Flatten line from two corners read in the simulator.
    ReadAt("47.8,13.0", 1411, ControlId::kCmdNW);
    winetest::SendWithin(Control(ControlId::kCmdGndAlt), BM_CLICK, 0, 0, 10000);
    ReadAt("47.78,13.02", 1411, ControlId::kCmdSE);
    sim_.reset();
    BuildLine();
    const std::wstring line = TextOf(ControlId::kTxtCFGLine);
    ASSERT_EQ(line, L"Flatten.0=1411,N47 48.00,E13 0.00,N47 48.00,E13 1.20,N47 46.79,E13 1.20,N47 46.79,E13 0.00");

    OpenPanel();
    winetest::RemoteListView list = List();
    ClickRow(2);  // Salzburg, no slot values
    ASSERT_EQ(list.Text(list.Selected(), kTitle), L"Salzburg");

    // Held for half a second the line button starts the drag; over Flatten.5 the slot lights up,
    // and the drop packs the line into Flatten.0.
    HWND lineButton = Control(ControlId::kCmdDragLine);
    ASSERT_TRUE(winetest::MoveTo(winetest::CentreOf(lineButton)));
    // Cursor handles of another process cannot be looked into, only compared: the pointer over
    // the button at rest shows the editor's arrow, and the drag must show something else.
    const auto shownCursor = [] {
        CURSORINFO info{};
        info.cbSize = sizeof info;
        return GetCursorInfo(&info) ? info.hCursor : nullptr;
    };
    Settle();
    Sleep(200);
    const HCURSOR atRest = shownCursor();
    ASSERT_TRUE(atRest);
    ASSERT_TRUE(winetest::LeftDown());
    ASSERT_TRUE(WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Drag SCENERY.CFG Line   >>>"; }, 3000));
    HWND slot5 = Control(window::TxtFlatten(5));
    ASSERT_TRUE(winetest::GlideTo(winetest::CentreOf(slot5), 16));
    EXPECT_TRUE(WaitFor([&] { return SlotColour(5) == GetSysColor(COLOR_HIGHLIGHT); }, 3000))
        << "the slot under the drag is highlighted";
    EXPECT_EQ(SlotColour(4), GetSysColor(COLOR_WINDOW));
    const HCURSOR dragging = shownCursor();
    EXPECT_TRUE(dragging && dragging != atRest) << "the drag shows its own cursor";
    ASSERT_TRUE(winetest::LeftUp());
    ASSERT_TRUE(WaitFor([&] { return TextOf(window::TxtFlatten(0)) == line.substr(10); }, 5000));
    EXPECT_EQ(TextOf(window::TxtFlatten(5)), L"");
    EXPECT_EQ(list.Text(2, kModified), L"YES");
    EXPECT_EQ(list.Text(2, kFlatten0), line.substr(10));
    EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Generate SCENERY.CFG Line");
    EXPECT_EQ(SlotColour(5), GetSysColor(COLOR_WINDOW));

    // A release elsewhere stores nothing.
    ASSERT_TRUE(winetest::MoveTo(winetest::CentreOf(lineButton)));
    ASSERT_TRUE(winetest::LeftDown());
    ASSERT_TRUE(WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Drag SCENERY.CFG Line   >>>"; }, 3000));
    ASSERT_TRUE(winetest::GlideTo(winetest::CentreOf(list.Hwnd()), 8));
    ASSERT_TRUE(winetest::LeftUp());
    EXPECT_TRUE(WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Generate SCENERY.CFG Line"; }, 3000));
    Sleep(300);
    Settle();
    EXPECT_EQ(TextOf(window::TxtFlatten(1)), L"");
    EXPECT_EQ(list.Text(2, kFlatten0 + 1), L"");

    // Zürich: its Exclude slot cleared after "Clear line?".
    ClickRow(0);
    ClickOn(Control(ControlId::kTxtExclude));
    MessageBoxSeen box = ClickForBox(Control(ControlId::kCmdDelFlat));
    EXPECT_EQ(box.title, L"Warning");
    EXPECT_EQ(box.text, L"Clear line?");
    Answer(box, IDYES);
    EXPECT_EQ(TextOf(ControlId::kTxtExclude), L"");
    EXPECT_EQ(list.Text(0, kModified), L"YES");

    // Its Flatten.0 altitude changed in the ground altitude editor, opened by a double-click.
    HWND slot0 = Control(window::TxtFlatten(0));
    ASSERT_TRUE(winetest::DoubleClick(slot0));
    HWND editor = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        editor = winetest::FindTopWindow(editor_.Id(), [](HWND w) { return Text(w) == L"Ground Altitude"; });
        return editor && IsWindowVisible(editor);
    }));
    RECT editorRect{}, outerRect{};
    GetWindowRect(editor, &editorRect);
    GetWindowRect(main_, &outerRect);
    EXPECT_EQ(editorRect.left, outerRect.left + Px(10440 - 1815));
    EXPECT_EQ(editorRect.top, outerRect.top + Px(4320));
    EXPECT_EQ(editorRect.right - editorRect.left, Px(1815));
    EXPECT_EQ(editorRect.bottom - editorRect.top, Px(1095));
    EXPECT_FALSE(IsWindowEnabled(main_)) << "the main window waits for the editor";
    HWND box0 = GetDlgItem(editor, int(AltEditorId::kEditTxtGndAlt));
    EXPECT_EQ(Text(box0), L"1400");
    ASSERT_TRUE(winetest::TypeOver(box0, L"1450"));
    ASSERT_TRUE(WaitFor([&] { return Text(box0) == L"1450"; }, 3000));
    ASSERT_TRUE(winetest::PressKey(VK_RETURN));  // Enter is OK
    std::optional<MessageBoxSeen> question = winetest::WaitForMessageBox(editor_.Id());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text, L"Modify existing values, continue?");
    Answer(*question, IDYES);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor) && IsWindowEnabled(main_); }, 5000));
    EXPECT_EQ(TextOf(window::TxtFlatten(0)),
              L"1450,N47 28.00,E8 32.00,N47 28.00,E8 34.00,N47 26.00,E8 34.00,N47 26.00,E8 32.00");

    // The save: the backup holds the old file, scenery.cfg the expected bytes, the table reloaded.
    box = ClickForBox(Control(ControlId::kCmdSave));
    EXPECT_EQ(box.title, L"Saving SCENERY.CFG");
    EXPECT_EQ(box.text, L"Are you sure?");
    Answer(box, IDYES);
    std::optional<MessageBoxSeen> renamed = winetest::WaitForMessageBox(editor_.Id());
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->text, L"Old SCENERY.CFG will be renamed in " +
                                 winetest::Wide(winetest::WindowsPath((fs2004_ / "SCENERY_Vornalk.CFG").string())));
    Answer(*renamed, IDOK);
    ASSERT_TRUE(WaitFor([&] { return list.Text(0, kModified) == L"NO"; }, 5000));
    const std::string expected = Fixture("fs2004_saved.cfg");
    EXPECT_EQ(ReadBytes(fs2004_ / "scenery.cfg"), expected);
    EXPECT_EQ(ReadBytes(fs2004_ / "SCENERY_Vornalk.CFG"), Fixture("fs2004.cfg"));
    EXPECT_FALSE(fs::exists(fs2004_ / "~Vornalk~"));
    EXPECT_EQ(list.Column(kModified), (std::vector<std::wstring>(4, L"NO")));

    // A read-only scenery.cfg: a notice, and the file as it was; the edit stays for another try.
    ClickRow(2);
    ClickOn(Control(window::TxtFlatten(0)));
    box = ClickForBox(Control(ControlId::kCmdDelFlat));
    Answer(box, IDYES);
    ASSERT_EQ(list.Text(2, kModified), L"YES");
    fs::permissions(fs2004_ / "scenery.cfg", fs::perms::owner_write, fs::perm_options::remove);
    ASSERT_TRUE(GetFileAttributesW((fs2004_ / "scenery.cfg").c_str()) & FILE_ATTRIBUTE_READONLY);
    box = ClickForBox(Control(ControlId::kCmdSave));
    EXPECT_EQ(box.text, L"Are you sure?");
    Answer(box, IDYES);
    // Found before any backup is announced or made.
    std::optional<MessageBoxSeen> failed = winetest::WaitForMessageBox(editor_.Id());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->title, L"Saving SCENERY.CFG");
    EXPECT_NE(failed->text.find(L"FS 2004\\SCENERY.CFG"), std::wstring::npos) << "the notice names the file";
    EXPECT_NE(failed->text.find(L"read-only"), std::wstring::npos) << "and the reason";
    Answer(*failed, IDOK);
    EXPECT_FALSE(fs::exists(fs2004_ / "SCENERY_Vornalk[1].CFG")) << "a save that cannot succeed makes no backup";
    EXPECT_FALSE(fs::exists(fs2004_ / "~Vornalk~"));
    EXPECT_EQ(ReadBytes(fs2004_ / "scenery.cfg"), expected);
    EXPECT_EQ(list.Text(2, kModified), L"YES");

    // Closing the panel asks first: No keeps it open and wide, Yes closes and narrows it.
    box = ClickForBox(Control(ControlId::kCmdCFGOff));
    EXPECT_EQ(box.title, L"Warning");
    EXPECT_EQ(box.text, L"Scenery.cfg has been modified. Discard changes?");
    Answer(box, IDNO);
    EXPECT_EQ(OuterWidth(), Px(window::kWideWidth));
    EXPECT_EQ(list.Count(), 4);
    box = ClickForBox(Control(ControlId::kCmdCFGOff));
    Answer(box, IDYES);
    ASSERT_TRUE(WaitFor([&] { return OuterWidth() == Px(window::kNarrowWidth); }, 5000));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Columns(), 0);
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(winetest::SendWithin(list.Hwnd(), LVM_GETHEADER, 0, 0))))
        << "a table without columns shows no header";
    EXPECT_TRUE(Shown(ControlId::kCmdCFGOn));
}

#endif

}  // namespace
