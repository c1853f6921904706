// Drives the real Vornalk.exe from another process: finds its main window, reads its controls by
// their fixed IDs, sends clicks, typing and mouse presses, and answers its message boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/window/main_window_controls.h"
#include "editor/window/main_window_layout.h"
#include "protocol/rendezvous.h"
#include "tests/wine/common/user_input_win32.h"
#include "tests/wine/common/vornalk_driver_win32.h"
#include "tests/wine/common/wine_test_win32.h"
#if defined(ZV_SIMHOST_EXE) && defined(ZV_MODULE_DLL)
#include "tests/wine/common/simulator_run_win32.h"
#endif

namespace {

using namespace std::chrono_literals;
using window::ControlId;
using winetest::kWaitMs;
using winetest::Text;
using winetest::WaitFor;

using Box = winetest::MessageBoxSeen;

class VornalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display for Wine's windows";
        SetProcessDPIAware();
        StartEditor();
    }

    void StartEditor() {
        ASSERT_TRUE(editor_.Start("\"" + winetest::WindowsPath(ZV_VORNALK_EXE) + "\""))
            << "cannot start " << ZV_VORNALK_EXE << " (error " << GetLastError() << ")";
        WaitForInputIdle(editor_.Handle(), kWaitMs);
        ASSERT_TRUE(WaitFor([&] {
            main_ = FindMainWindow();
            return main_ != nullptr && IsWindowVisible(main_);
        })) << "no window \"Vornalk\" of the started process";
    }

    void TearDown() override { editor_.End(); }

    HWND FindMainWindow() const { return winetest::FindMainWindow(editor_.Id(), L"Vornalk"); }

    HWND Control(ControlId id) const { return GetDlgItem(main_, int(id)); }
    std::wstring TextOf(ControlId id) const { return Text(Control(id)); }
    bool Shown(ControlId id) const { return IsWindowVisible(Control(id)) != FALSE; }
    bool Enabled(ControlId id) const { return IsWindowEnabled(Control(id)) != FALSE; }
    bool Checked(ControlId id) const { return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    // Posts the click, so that the message box it opens does not block the test.
    void ClickForBox(ControlId id) const {
        PostMessageW(main_, WM_COMMAND, MAKEWPARAM(UINT(id), BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
    }
    // Sends the click and returns once the window has handled it; false when that did not happen
    // in time (a message box it opened is still waiting for an answer).
    bool Click(ControlId id) const {
        return Send(main_, WM_COMMAND, MAKEWPARAM(UINT(id), BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
    }
    static bool Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 3000, &ignored) != 0;
    }
    // Sets a text box's text as typing would: the box tells the window with EN_CHANGE.
    void Type(ControlId id, const wchar_t* text) const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                            &ignored);
    }

    // A message box shows an icon in a static control of its own.
    static bool ShowsIcon(HWND box) {
        for (HWND c = FindWindowExW(box, nullptr, L"Static", nullptr); c; c = FindWindowExW(box, c, L"Static", nullptr))
            if ((GetWindowLongW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && IsWindowVisible(c) &&
                SendMessageW(c, STM_GETICON, 0, 0) != 0)
                return true;
        return false;
    }

    std::optional<Box> WaitForBox(DWORD ms = kWaitMs) const { return winetest::WaitForMessageBox(editor_.Id(), ms); }
    void Answer(const Box& box, int button) const { ASSERT_TRUE(winetest::AnswerMessageBox(box, button)); }

    winetest::ChildProcess editor_;
    HWND main_ = nullptr;
};

// The program's manifest asks to run as the invoking user without file virtualisation, so that a
// save into a protected folder fails openly instead of landing in the VirtualStore; the system's
// loader takes it (an activation context made from it), as it must for the program to start.
TEST(VornalkManifest, RunsAsInvokerAndLoads) {
    const std::wstring exe = winetest::Wide(winetest::WindowsPath(ZV_VORNALK_EXE));
    HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no manifest resource 1";
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, found)));
    const std::string manifest(bytes, SizeofResource(image, found));
    FreeLibrary(image);
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"), std::string::npos);
    EXPECT_NE(manifest.find(R"(<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">)"), std::string::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);

    ACTCTXW context{};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exe.c_str();
    context.lpResourceName = MAKEINTRESOURCEW(1);
    HANDLE made = CreateActCtxW(&context);
    EXPECT_NE(made, INVALID_HANDLE_VALUE) << "the manifest does not load (error " << GetLastError() << ")";
    if (made != INVALID_HANDLE_VALUE) ReleaseActCtx(made);
}

TEST_F(VornalkTest, StartsNarrowWithEveryValueUnset) {
    struct Readout {
        ControlId shown, value;
        bool visible;
    };
    const Readout readouts[] = {
        {ControlId::kTxtNWLat0, ControlId::kTxtNWLat1, true},  {ControlId::kTxtNWLon0, ControlId::kTxtNWLon1, true},
        {ControlId::kTxtNELat0, ControlId::kTxtNELat1, false}, {ControlId::kTxtNELon0, ControlId::kTxtNELon1, false},
        {ControlId::kTxtSELat0, ControlId::kTxtSELat1, true},  {ControlId::kTxtSELon0, ControlId::kTxtSELon1, true},
        {ControlId::kTxtSWLat0, ControlId::kTxtSWLat1, false}, {ControlId::kTxtSWLon0, ControlId::kTxtSWLon1, false},
    };
    for (const Readout& r : readouts) {
        SCOPED_TRACE(int(r.shown));
        EXPECT_EQ(TextOf(r.shown), L"?");
        EXPECT_EQ(TextOf(r.value), L"0");
        EXPECT_EQ(Shown(r.shown), r.visible);
        EXPECT_FALSE(Shown(r.value));
    }
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"?");
    EXPECT_EQ(TextOf(ControlId::kTxtCFGLine), L"NO DATA");
    EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Generate SCENERY.CFG Line");
    EXPECT_TRUE(Checked(ControlId::kOptAction0));
    EXPECT_FALSE(Checked(ControlId::kOptAction1));
    EXPECT_TRUE(Checked(ControlId::kOptArea0));
    EXPECT_FALSE(Checked(ControlId::kOptArea1));
    EXPECT_TRUE(Shown(ControlId::kCmdNW) && Shown(ControlId::kCmdSE));
    EXPECT_FALSE(Shown(ControlId::kCmdNE) || Shown(ControlId::kCmdSW));
    for (ControlId check :
         {ControlId::kChkExclType0, ControlId::kChkExclType1, ControlId::kChkExclType2, ControlId::kChkExclType3}) {
        EXPECT_TRUE(Checked(check)) << int(check);
        EXPECT_FALSE(Enabled(check)) << int(check);  // the "Exclude Type" frame is disabled under Flatten
    }
    for (ControlId version : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2})
        EXPECT_FALSE(Checked(version)) << int(version);
    EXPECT_TRUE(Shown(ControlId::kCmdCFGOn));
    EXPECT_FALSE(Shown(ControlId::kCmdCFGOff));

    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(main_, &r));
    EXPECT_EQ(r.right - r.left, window::TwipsToPixels(window::kNarrowWidth, dpi));
    // The open button stays in view at the narrow width.
    RECT open{};
    GetWindowRect(Control(ControlId::kCmdCFGOn), &open);
    EXPECT_LT(open.left, r.right);

    const LONG style = GetWindowLongW(main_, GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
}

TEST_F(VornalkTest, NewAsksOnlyWhenSomethingIsSet) {
    ASSERT_TRUE(Click(ControlId::kCmdNew)) << "\"New\" with nothing set must not ask";
    EXPECT_FALSE(WaitForBox(0));

    // Typing: an accepted altitude stays, an invalid edit is undone.
    Type(ControlId::kTxtGndAlt, L"1500");
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"1500");
    Type(ControlId::kTxtGndAlt, L"15x00");
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"1500");
    Type(ControlId::kTxtGndAlt, L"100000");
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"1500");

    ClickForBox(ControlId::kCmdNew);
    std::optional<Box> box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Warning");
    EXPECT_EQ(box->text, L"This will clear ALL current values, continue?");
    EXPECT_FALSE(GetDlgItem(box->hwnd, IDOK));  // Yes and No only
    Answer(*box, IDNO);
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"1500");

    ClickForBox(ControlId::kCmdNew);
    box = WaitForBox();
    ASSERT_TRUE(box);
    Answer(*box, IDYES);
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"?");
}

TEST_F(VornalkTest, StepButtonsAndPolygonShapeGoThroughTheWindow) {
    ASSERT_TRUE(Click(ControlId::kCmdSetGndAlt0));  // on "?" both step buttons give 0
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"0");
    ASSERT_TRUE(Click(ControlId::kCmdSetGndAlt1));
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"-1");

    ASSERT_TRUE(Click(ControlId::kOptArea1));
    EXPECT_TRUE(Checked(ControlId::kOptArea1));
    EXPECT_TRUE(Shown(ControlId::kCmdNE) && Shown(ControlId::kCmdSW) && Shown(ControlId::kTxtSWLon0));
    EXPECT_EQ(TextOf(ControlId::kLblArea), L"Polygonal");

    ASSERT_TRUE(Click(ControlId::kOptAction1));  // Exclude: the frame and its check boxes come alive
    EXPECT_TRUE(Enabled(ControlId::kFrmExcludeType));
    EXPECT_TRUE(Enabled(ControlId::kChkExclType0));
    EXPECT_FALSE(Enabled(ControlId::kChkExclType1));
    EXPECT_EQ(TextOf(ControlId::kLblAction), L"Exclude");
    // Exclude takes the rectangle: NE and SW go away again, and the polygon option is disabled.
    EXPECT_TRUE(Checked(ControlId::kOptArea0));
    EXPECT_FALSE(Shown(ControlId::kCmdNE));
    EXPECT_FALSE(Enabled(ControlId::kOptArea1));
    EXPECT_FALSE(Enabled(ControlId::kTxtGndAlt));
}

// The pointer resting on a control shows the control's tool tip; on another control, that one's.
TEST_F(VornalkTest, PointerOnAControlShowsItsToolTip) {
    const auto shownTip = [&](const std::wstring& text) {
        return WaitFor(
            [&] {
                for (HWND w : winetest::TopWindowsOf(editor_.Id()))
                    if (winetest::ClassOf(w) == L"tooltips_class32" && IsWindowVisible(w) && Text(w) == text)
                        return true;
                return false;
            },
            5000);
    };
    ASSERT_TRUE(winetest::GlideTo(winetest::CentreOf(Control(ControlId::kCmdNew)), 6));
    EXPECT_TRUE(shownTip(L"Clear all values")) << "no tool tip over the New button";
    ASSERT_TRUE(winetest::GlideTo(winetest::CentreOf(Control(ControlId::kCmdGndAlt)), 6));
    EXPECT_TRUE(shownTip(L"Click here to read Ground Altitude from FS"))
        << "no tool tip over the Ground Altitude button";
}

// Every control's tool tip is there with its text once the window has started, before the
// pointer has come near the window (a program reading the tips does not have to move it first).
TEST_F(VornalkTest, EveryToolTipIsThereOnceTheWindowHasStarted) {
    // Started again with the pointer in a corner of the screen, away from where the window opens.
    editor_.End();
    ASSERT_TRUE(SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1));
    StartEditor();
    ASSERT_FALSE(HasFatalFailure());
    RECT window{};
    GetWindowRect(main_, &window);
    POINT pointer{};
    GetCursorPos(&pointer);
    ASSERT_FALSE(PtInRect(&window, pointer)) << "the window opened under the pointer";
    const auto toolCount = [](HWND w) {
        DWORD_PTR count = 0;
        SendMessageTimeoutW(w, TTM_GETTOOLCOUNT, 0, 0, SMTO_ABORTIFHUNG, 3000, &count);
        return size_t(count);
    };
    HWND tips = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (HWND w : winetest::TopWindowsOf(editor_.Id()))
            if (winetest::ClassOf(w) == L"tooltips_class32" && GetWindow(w, GW_OWNER) == main_ && toolCount(w) > 1)
                tips = w;
        return tips != nullptr;
    })) << "no tool tips of the window's controls";
    constexpr size_t kChars = 512;
    winetest::RemoteBuffer mem(editor_.Id(), sizeof(TTTOOLINFOW) + kChars * sizeof(wchar_t));
    ASSERT_TRUE(mem.Ok());
    size_t checked = 0;
    for (const form::ControlLayout& row : window::kLayout) {
        if (row.toolTip.empty()) continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = main_;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(main_, int(row.id)));
        tool.lpszText = static_cast<wchar_t*>(mem.At(sizeof(TTTOOLINFOW)));
        const std::vector<wchar_t> zeros(kChars, L'\0');
        ASSERT_TRUE(mem.Write(&tool, sizeof tool) && mem.Write(zeros.data(), kChars * sizeof(wchar_t), sizeof tool));
        ASSERT_TRUE(Send(tips, TTM_GETTEXTW, WPARAM(kChars), reinterpret_cast<LPARAM>(mem.At())));
        std::vector<wchar_t> text(kChars, L'\0');
        ASSERT_TRUE(mem.Read(text.data(), (kChars - 1) * sizeof(wchar_t), sizeof tool));
        std::wstring expected(row.toolTip.size(), L'\0');
        expected.resize(size_t(MultiByteToWideChar(CP_UTF8, 0, row.toolTip.data(), int(row.toolTip.size()),
                                                   expected.data(), int(expected.size()))));
        EXPECT_EQ(std::wstring(text.data()), expected) << "control " << int(row.id);
        ++checked;
    }
    EXPECT_GT(checked, 20u);
}

// While the line is dragged no tool tip stands over the drag, however long the pointer moves
// over the button and the slots; after the drop the tips come back.
TEST_F(VornalkTest, NoToolTipWhileTheLineIsDragged) {
    std::wstring seen;
    const auto tipShown = [&](DWORD ms) {
        return WaitFor(
            [&] {
                for (HWND w : winetest::TopWindowsOf(editor_.Id()))
                    if (winetest::ClassOf(w) == L"tooltips_class32" && IsWindowVisible(w)) {
                        seen = Text(w);
                        return true;
                    }
                return false;
            },
            ms);
    };
    HWND button = Control(ControlId::kCmdDragLine);
    const POINT centre = winetest::CentreOf(button);
    ASSERT_TRUE(winetest::GlideTo(centre, 6) && winetest::LeftDown());
    const bool dragging = WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Drag SCENERY.CFG Line   >>>"; },
                                  3000);
    bool shown = false;
    for (int step = 0; dragging && step < 6 && !shown; ++step) {
        winetest::GlideTo(POINT{centre.x + (step % 2 ? 20 : -20), centre.y}, 3);
        shown = tipShown(300);
    }
    ASSERT_TRUE(winetest::LeftUp());
    ASSERT_TRUE(dragging) << "holding the line button started no drag";
    EXPECT_FALSE(shown) << "a tool tip showed during the drag: " << testing::PrintToString(seen);
    ASSERT_TRUE(winetest::GlideTo(winetest::CentreOf(Control(ControlId::kCmdNew)), 6));
    EXPECT_TRUE(tipShown(5000)) << "no tool tip over the New button after the drag";
}

// A click on the unread altitude box gives a selected "0": typing replaces it.
TEST_F(VornalkTest, TypingAfterAClickOnTheUnreadAltitudeReplacesItsZero) {
    HWND box = Control(ControlId::kTxtGndAlt);
    ASSERT_TRUE(Send(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)));
    ASSERT_TRUE(Send(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)));
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"0");
    for (wchar_t c : std::wstring(L"1500")) PostMessageW(box, WM_CHAR, c, 1);
    EXPECT_TRUE(WaitFor([&] { return TextOf(ControlId::kTxtGndAlt) == L"1500"; }, 3000))
        << "the box shows " << std::string(TextOf(ControlId::kTxtGndAlt).begin(), TextOf(ControlId::kTxtGndAlt).end());
}

// Arrow keys on an option button select the next usable option of its frame, as the click does.
TEST_F(VornalkTest, ArrowKeysSelectWithinAnOptionGroup) {
    const auto arrow = [&](ControlId option, WPARAM key) {
        PostMessageW(Control(option), WM_KEYDOWN, key, 1);
        PostMessageW(Control(option), WM_KEYUP, key, 1);
    };
    arrow(ControlId::kOptAction0, VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return Checked(ControlId::kOptAction1); }, 3000));
    EXPECT_FALSE(Checked(ControlId::kOptAction0));
    EXPECT_EQ(TextOf(ControlId::kLblAction), L"Exclude");
    EXPECT_TRUE(Enabled(ControlId::kChkExclType0));
    // The polygon option is disabled under Exclude: the arrow finds nothing else in its group.
    arrow(ControlId::kOptArea0, VK_DOWN);
    arrow(ControlId::kOptAction1, VK_UP);
    ASSERT_TRUE(WaitFor([&] { return Checked(ControlId::kOptAction0); }, 3000));
    EXPECT_TRUE(Checked(ControlId::kOptArea0));
    EXPECT_EQ(TextOf(ControlId::kLblAction), L"Flatten");
    // Each frame is a group of its own: the arrow in the area frame leaves the action alone.
    arrow(ControlId::kOptArea0, VK_RIGHT);
    ASSERT_TRUE(WaitFor([&] { return Checked(ControlId::kOptArea1); }, 3000));
    EXPECT_EQ(TextOf(ControlId::kLblArea), L"Polygonal");
    EXPECT_TRUE(Checked(ControlId::kOptAction0));
    EXPECT_TRUE(Shown(ControlId::kCmdNE));
}

// Without a simulator a corner or altitude reading says so at once, in one notice with the
// client's result code, and stores nothing: no corner of zeros, no altitude of 0.
TEST_F(VornalkTest, ReadingWithoutSimulatorIsSaidAndStoresNothing) {
    const std::wstring notice =
        L"No reading came back from the simulator. Result code 1: no server window: is the simulator running with "
        L"the module loaded?\n\nCheck that the simulator is running and that the module Zandrovelmist.dll is in the "
        L"simulator's Modules folder.";
    for (ControlId button : {ControlId::kCmdNW, ControlId::kCmdGndAlt}) {
        SCOPED_TRACE(int(button));
        const auto start = std::chrono::steady_clock::now();
        ClickForBox(button);
        std::optional<Box> box = WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_EQ(box->title, L"Vornalk");
        EXPECT_EQ(box->text, notice);
        EXPECT_TRUE(GetDlgItem(box->hwnd, IDOK) && !GetDlgItem(box->hwnd, IDNO));
        EXPECT_TRUE(ShowsIcon(box->hwnd)) << "a notice carries the information icon";
        Answer(*box, IDOK);
        EXPECT_FALSE(WaitForBox(300)) << "one notice only";
    }
    EXPECT_EQ(TextOf(ControlId::kTxtNWLat0), L"?");
    EXPECT_EQ(TextOf(ControlId::kTxtNWLon0), L"?");
    EXPECT_EQ(TextOf(ControlId::kTxtNWLat1), L"0");
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"?");
}

// The question of "New" starts on No: Enter keeps the values.
TEST_F(VornalkTest, NewsQuestionStartsOnNo) {
    Type(ControlId::kTxtGndAlt, L"1500");
    ClickForBox(ControlId::kCmdNew);
    std::optional<Box> box = WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(box->text, L"This will clear ALL current values, continue?");
    SetForegroundWindow(box->hwnd);
    ASSERT_TRUE(winetest::WaitForFocus(GetDlgItem(box->hwnd, IDNO))) << "the box opens on No";
    ASSERT_TRUE(winetest::PressKey(VK_RETURN));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box->hwnd) || !IsWindowVisible(box->hwnd); }, 5000));
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"1500");
}

// Space and Enter on the line button build the line as a short press does (with nothing captured,
// that is the notice); a held Space builds once.
TEST_F(VornalkTest, SpaceAndEnterOnTheLineButtonBuild) {
    HWND button = Control(ControlId::kCmdDragLine);
    for (WPARAM key : {WPARAM(VK_SPACE), WPARAM(VK_RETURN)}) {
        SCOPED_TRACE(key);
        PostMessageW(button, WM_KEYDOWN, key, 1);
        PostMessageW(button, WM_KEYDOWN, key, 1 | (1 << 30));  // the key's repeat while held
        PostMessageW(button, WM_KEYUP, key, 1 | (3u << 30));
        std::optional<Box> box = WaitForBox();
        ASSERT_TRUE(box) << "no build";
        EXPECT_EQ(box->title, L"Vornalk");
        EXPECT_EQ(box->text, L"Missing value(s)");
        Answer(*box, IDOK);
        EXPECT_FALSE(WaitForBox(500)) << "one build per press";
        EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Generate SCENERY.CFG Line");
    }
}

// With the scenery panel closed its controls lie outside the window: Tab never stops on them and
// keys sent to them do nothing.
TEST_F(VornalkTest, ControlsOutsideTheNarrowWindowTakeNoFocusAndNoKeys) {
    SetForegroundWindow(main_);
    ASSERT_TRUE(winetest::WaitForFocus(Control(ControlId::kCmdNew)));
    const DWORD thread = GetWindowThreadProcessId(main_, nullptr);
    const auto focus = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    };
    std::vector<int> reached;
    HWND last = focus();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(winetest::PressKey(VK_TAB));
        ASSERT_TRUE(WaitFor([&] { return focus() != last; }, 3000)) << "Tab did not move the focus";
        last = focus();
        reached.push_back(GetDlgCtrlID(last));
    }
    bool cameBack = false;
    for (int id : reached) {
        const bool scenery = id >= int(ControlId::kOptFSVers0) && id != int(ControlId::kCmdCFGOn);
        EXPECT_FALSE(scenery) << "Tab stopped on control " << id << " outside the window";
        cameBack = cameBack || id == int(ControlId::kCmdNew);
    }
    EXPECT_TRUE(cameBack) << "Tab goes round the controls in view";
    EXPECT_NE(std::find(reached.begin(), reached.end(), int(ControlId::kCmdCFGOn)), reached.end());

    for (ControlId hidden : {ControlId::kCmdSave, ControlId::kCmdDelFlat, ControlId::kOptFSVers0}) {
        PostMessageW(Control(hidden), WM_KEYDOWN, VK_SPACE, 1);
        PostMessageW(Control(hidden), WM_KEYUP, VK_SPACE, 1 | (3u << 30));
        EXPECT_FALSE(WaitForBox(1000)) << "a key on control " << int(hidden) << " acted";
    }
}

TEST_F(VornalkTest, LineButtonBuildsOnShortPressAndDragsWhenHeld) {
    HWND button = Control(ControlId::kCmdDragLine);
    const LPARAM inside = MAKELPARAM(20, 10);
    // A short press builds the line; with nothing captured that is the notice.
    ASSERT_TRUE(Send(button, WM_LBUTTONDOWN, MK_LBUTTON, inside));
    PostMessageW(button, WM_LBUTTONUP, 0, inside);
    std::optional<Box> box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Vornalk");
    EXPECT_EQ(box->text, L"Missing value(s)");
    EXPECT_TRUE(GetDlgItem(box->hwnd, IDOK));
    Answer(*box, IDOK);
    EXPECT_EQ(TextOf(ControlId::kTxtCFGLine), L"NO DATA");

    // Held past the delay the press turns into a drag; its release is a drop, not a build.
    ASSERT_TRUE(Send(button, WM_LBUTTONDOWN, MK_LBUTTON, inside));
    EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Generate SCENERY.CFG Line");
    ASSERT_TRUE(WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Drag SCENERY.CFG Line   >>>"; }, 3000));
    ASSERT_TRUE(Send(button, WM_LBUTTONUP, 0, inside)) << "the release of a drag must not build";
    EXPECT_FALSE(WaitForBox(0));
    EXPECT_EQ(TextOf(ControlId::kTxtCFGLine), L"NO DATA");
    // The next move over the button puts its caption back.
    ASSERT_TRUE(Send(button, WM_MOUSEMOVE, 0, inside));
    EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Generate SCENERY.CFG Line");
}

// The drag follows the real pointer: leaving the line button puts its caption back, and the drop
// on another control builds nothing.
TEST_F(VornalkTest, DragLeavingTheLineButtonRestoresItsCaption) {
    HWND button = Control(ControlId::kCmdDragLine);
    const auto centreOf = [](HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    const POINT onButton = centreOf(button);
    ASSERT_TRUE(SetCursorPos(onButton.x, onButton.y));
    ASSERT_TRUE(Send(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10)));
    ASSERT_TRUE(WaitFor([&] { return TextOf(ControlId::kCmdDragLine) == L"Drag SCENERY.CFG Line   >>>"; }, 3000));
    ASSERT_TRUE(Send(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 10)));  // still over it
    EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Drag SCENERY.CFG Line   >>>");

    const POINT onLine = centreOf(Control(ControlId::kTxtCFGLine));
    ASSERT_TRUE(SetCursorPos(onLine.x, onLine.y));
    ASSERT_TRUE(Send(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 60)));
    EXPECT_EQ(TextOf(ControlId::kCmdDragLine), L"Generate SCENERY.CFG Line");
    ASSERT_TRUE(Send(button, WM_LBUTTONUP, 0, MAKELPARAM(25, 60)));
    EXPECT_FALSE(WaitForBox(0));
    EXPECT_EQ(TextOf(ControlId::kTxtCFGLine), L"NO DATA");
}

TEST_F(VornalkTest, ClosingAsksAndNoKeepsTheWindow) {
    PostMessageW(main_, WM_CLOSE, 0, 0);
    std::optional<Box> box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Exiting");
    EXPECT_EQ(box->text, L"Are you sure?");
    EXPECT_TRUE(GetDlgItem(box->hwnd, IDYES) && GetDlgItem(box->hwnd, IDNO));
    Answer(*box, IDNO);
    EXPECT_TRUE(IsWindow(main_));
    EXPECT_EQ(WaitForSingleObject(editor_.Handle(), 300), DWORD(WAIT_TIMEOUT));

    PostMessageW(main_, WM_CLOSE, 0, 0);
    box = WaitForBox();
    ASSERT_TRUE(box);
    Answer(*box, IDYES);
    ASSERT_EQ(WaitForSingleObject(editor_.Handle(), kWaitMs), DWORD(WAIT_OBJECT_0));
    DWORD code = 1;
    GetExitCodeProcess(editor_.Handle(), &code);
    EXPECT_EQ(code, 0u);
}

// The end of the session asks like any close: No holds the session (and the window) open.
TEST_F(VornalkTest, EndOfSessionAsksLikeClosing) {
    // The window answers only once its question is answered, so the query waits on a thread.
    const auto query = [hwnd = main_] {
        return std::async(std::launch::async, [hwnd] {
            DWORD_PTR result = 2;
            SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, kWaitMs, &result);
            return result;
        });
    };
    auto answer = query();
    std::optional<Box> box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Exiting");
    EXPECT_EQ(box->text, L"Are you sure?");
    Answer(*box, IDNO);
    EXPECT_EQ(answer.get(), DWORD_PTR(FALSE));
    EXPECT_TRUE(IsWindow(main_));

    answer = query();
    box = WaitForBox();
    ASSERT_TRUE(box);
    Answer(*box, IDYES);
    EXPECT_EQ(answer.get(), DWORD_PTR(TRUE));
    EXPECT_EQ(WaitForSingleObject(editor_.Handle(), kWaitMs), DWORD(WAIT_OBJECT_0));
}

// ---- The whole way: the real window against the stand-in simulator with the real module ----

#if defined(ZV_SIMHOST_EXE) && defined(ZV_MODULE_DLL)

class VornalkJourney : public VornalkTest {
protected:
    // Puts the aircraft at `at` (LAT,LON in degrees) above ground of `feet`, by a fresh simulator.
    void FlyTo(const std::string& at, int feet = 0) {
        CloseSimulator();
        sim_ = std::make_unique<winetest::SimulatorRun>(ZV_MODULE_DLL, ZV_SIMHOST_EXE,
                                                        "--at " + at + " --ground " + std::to_string(feet));
        ASSERT_TRUE(sim_->Ready()) << "the stand-in simulator did not start the module";
    }
    // A corner or altitude reading: the click returns once the window has read and stored it.
    void Read(ControlId button) { ASSERT_TRUE(Click(button)) << int(button) << " asked or hung"; }
    std::wstring BuildLine() {
        HWND button = Control(ControlId::kCmdDragLine);
        EXPECT_TRUE(Send(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10)));
        EXPECT_TRUE(Send(button, WM_LBUTTONUP, 0, MAKELPARAM(20, 10))) << "the build asked or told something";
        return TextOf(ControlId::kTxtCFGLine);
    }

    void CloseSimulator() {
        if (sim_) sim_->Close();
        sim_.reset();
    }
    void TearDown() override {
        CloseSimulator();
        VornalkTest::TearDown();
    }

    std::unique_ptr<winetest::SimulatorRun> sim_;
};

TEST_F(VornalkJourney, CornersAndAltitudeFromTheSimulatorMakeTheLines) {
    FlyTo("47.2057,11.5493", 1500);
    Read(ControlId::kCmdNW);
    EXPECT_EQ(TextOf(ControlId::kTxtNWLat0), L"N47\u00B0 12.34'");
    EXPECT_EQ(TextOf(ControlId::kTxtNWLon0), L"E11\u00B0 32.95'");
    EXPECT_NE(TextOf(ControlId::kTxtNWLat1), L"0");
    Read(ControlId::kCmdGndAlt);
    EXPECT_EQ(TextOf(ControlId::kTxtGndAlt), L"1500");

    FlyTo("47.1003,11.6003", 80);
    Read(ControlId::kCmdSE);
    EXPECT_EQ(TextOf(ControlId::kTxtSELat0), L"N47\u00B0 6.01'");
    EXPECT_EQ(TextOf(ControlId::kTxtSELon0), L"E11\u00B0 36.01'");

    EXPECT_EQ(BuildLine(),
              L"Flatten.0=1500,N47 12.34,E11 32.95,N47 12.34,E11 36.01,N47 6.01,E11 36.01,N47 6.01,E11 32.95");
    ASSERT_TRUE(Click(ControlId::kOptAction1));
    EXPECT_EQ(BuildLine(), L"Exclude=N47 12.34,E11 32.95,N47 6.01,E11 36.01,all");

    // Back to Flatten with the four-sided shape: NE and SW come from two more positions (the
    // hundredths are cut after the readings pass through single precision: 12.63 shows 12.62).
    ASSERT_TRUE(Click(ControlId::kOptAction0));
    ASSERT_TRUE(Click(ControlId::kOptArea1));
    FlyTo("47.2105,11.6105");
    Read(ControlId::kCmdNE);
    FlyTo("47.0905,11.5405");
    Read(ControlId::kCmdSW);
    EXPECT_EQ(BuildLine(),
              L"Flatten.0=1500,N47 12.34,E11 32.95,N47 12.62,E11 36.63,N47 6.01,E11 36.01,N47 5.42,E11 32.42");

    // A corner north of NW is refused with its notice, and SE keeps its values.
    FlyTo("47.3,11.6003");
    ClickForBox(ControlId::kCmdSE);
    std::optional<Box> box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Warning");
    EXPECT_EQ(box->text, L"Update existing values?");
    Answer(*box, IDYES);
    box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Vornalk");
    EXPECT_EQ(box->text, L"Too North");
    Answer(*box, IDOK);
    EXPECT_EQ(TextOf(ControlId::kTxtSELat0), L"N47\u00B0 6.01'");

    // Without the simulator a new reading is said at once, and the corner keeps its values.
    CloseSimulator();
    const auto start = std::chrono::steady_clock::now();
    ClickForBox(ControlId::kCmdSE);
    box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, L"Update existing values?");
    Answer(*box, IDYES);
    box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(box->title, L"Vornalk");
    EXPECT_EQ(box->text.rfind(L"No reading came back from the simulator. Result code 1: ", 0), 0u) << "the notice";
    Answer(*box, IDOK);
    EXPECT_EQ(TextOf(ControlId::kTxtSELat0), L"N47\u00B0 6.01'");
}

#endif

}  // namespace
