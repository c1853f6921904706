// Plays the demo's journey by itself, with the real pointer and keyboard: the aircraft flown to
// two corners near Innsbruck in the stand-in simulator's window, the corners and the ground
// altitude captured, the line built, the scenery panel opened, the line dragged onto a slot of
// the Innsbruck area, the file saved, and the folder with its backup shown.
//
// usage: demo_player VORNALK.EXE SIMHOST.EXE FOLDER
// After each step it prints "step NAME LEFT,TOP,RIGHT,BOTTOM CLOSE TEXT" and waits for a line on
// its standard input, so that the caller can take a screenshot; the rectangle holds the windows
// that the step is about (the editor's, or the file browser's), for a picture cut down to them,
// and CLOSE (LEFT,TOP,RIGHT,BOTTOM as well) is the place of the close button in the title bar of
// the first of them, whose glyph the caller checks in the picture. "done" ends a complete
// journey. A failure is told on standard error, followed by the step "failed" and exit code 1.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <iostream>
#include <string>

#include "tests/wine/journeys/journey_win32.h"

namespace {

using journey::AltEditorId;
using journey::ControlId;

// A runway-sized rectangle at Innsbruck, each coordinate half a hundredth of a minute from the
// hundredths it shows.
constexpr wchar_t kNwLat[] = L"47.267083", kNwLon[] = L"11.316917";
constexpr wchar_t kSeLat[] = L"47.253917", kSeLon[] = L"11.373750";
constexpr char kAirfield[] = "47.260200,11.343900";
constexpr int kAirfieldFeet = 1906;

struct Failure {
    std::string what;
};

void Check(bool ok, const std::string& what) {
    if (!ok) throw Failure{what};
}

const journey::Editor* gEditor = nullptr;
const journey::Simulator* gSimulator = nullptr;

// The screen rectangle around the visible top-level windows of a process.
RECT AroundWindowsOf(DWORD pid) {
    RECT all{};
    for (HWND w : winetest::TopWindowsOf(pid)) {
        RECT r{};
        if (IsWindowVisible(w) && GetWindowRect(w, &r)) UnionRect(&all, &all, &r);
    }
    return all;
}

// The cell of the close button at the right end of a window's title bar, on the screen.
RECT CloseButtonOf(HWND window) {
    TITLEBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!window || !GetTitleBarInfo(window, &bar)) return {};
    const RECT& r = bar.rcTitleBar;
    return {r.right - GetSystemMetrics(SM_CXSIZE), r.top, r.right, r.top + GetSystemMetrics(SM_CYSIZE)};
}

// Title bars draw their minimise, maximise and close buttons as glyphs of the Marlett font; a
// Wine prefix without it shows letters there instead.
int CALLBACK IsMarlett(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM lParam) {
    *reinterpret_cast<bool*>(lParam) = std::wcscmp(font->lfFaceName, L"Marlett") == 0;
    return 0;
}
bool CaptionFontInstalled() {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcscpy(wanted.lfFaceName, L"Marlett");
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &IsMarlett, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

void Step(const char* name, const char* text, DWORD subject = 0, HWND framed = nullptr) {
    journey::PaintNow(gSimulator->Id());
    journey::PaintNow(gEditor->Id());
    const RECT r = AroundWindowsOf(subject ? subject : gEditor->Id());
    const RECT close = CloseButtonOf(framed ? framed : gEditor->Main());
    std::printf("step %s %ld,%ld,%ld,%ld %ld,%ld,%ld,%ld %s\n", name, r.left, r.top, r.right, r.bottom, close.left,
                close.top, close.right, close.bottom, text);
    std::fflush(stdout);
    std::string ignored;
    std::getline(std::cin, ignored);
}

void Answer(const journey::Editor& editor, const std::wstring& title, const std::wstring& text, int button) {
    std::wstring seen;
    Check(editor.Expect(title, text, button, &seen),
          "expected \"" + journey::Narrow(text) + "\", saw \"" + journey::Narrow(seen) + "\"");
}

void FlyTo(journey::Simulator& simulator, const wchar_t* latitude, const wchar_t* longitude, const char* where) {
    if (!simulator.FlyTo(latitude, longitude, L"1906"))
        throw Failure{std::string("could not fly to ") + where + ": " + simulator.Failure()};
}

// Moves a window to a place on the screen, as a user drags it out of the way.
void PlaceAt(HWND window, int x, int y) {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WindowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// The file list of a file browser's window, once it lists at least `files` entries.
HWND ListingOf(DWORD browser, int files) {
    struct Search {
        HWND list = nullptr;
        static BOOL CALLBACK Visit(HWND child, LPARAM lParam) {
            auto* search = reinterpret_cast<Search*>(lParam);
            if (winetest::ClassOf(child) != WC_LISTVIEWW) return TRUE;
            search->list = child;
            return FALSE;
        }
    };
    for (HWND w : winetest::TopWindowsOf(browser)) {
        if (!IsWindowVisible(w)) continue;
        Search search;
        EnumChildWindows(w, &Search::Visit, reinterpret_cast<LPARAM>(&search));
        if (search.list && SendMessageW(search.list, LVM_GETITEMCOUNT, 0, 0) >= files) return search.list;
    }
    return nullptr;
}

void Play(journey::Editor& editor, journey::Simulator& simulator, const std::filesystem::path& folder) {
    Check(simulator.Start(folder, kAirfield, kAirfieldFeet), "simhost did not start the module");
    Check(editor.Start(), "Vornalk did not open its window");
    // simhost under Vornalk, where the widened window and its dialogs leave it in view.
    const RECT main = WindowRect(editor.Main());
    PlaceAt(simulator.HostWindow(), main.left, main.bottom + 8);

    FlyTo(simulator, kNwLat, kNwLon, "the north-west corner");
    Check(editor.ClickUntil(ControlId::kCmdNW, [&] { return editor.Text(ControlId::kTxtNWLon0) != L"?"; }),
          "the NW corner was not read");
    FlyTo(simulator, kSeLat, kSeLon, "the south-east corner");
    Check(editor.ClickUntil(ControlId::kCmdSE, [&] { return editor.Text(ControlId::kTxtSELon0) != L"?"; }),
          "the SE corner was not read");
    Check(editor.ClickUntil(ControlId::kCmdGndAlt, [&] { return editor.Text(ControlId::kTxtGndAlt) != L"?"; }),
          "the ground altitude was not read");
    Step("capture", "corners NW and SE and the ground altitude read from the simulator");

    Check(editor.ClickUntil(ControlId::kCmdDragLine,
                            [&] { return editor.Text(ControlId::kTxtCFGLine).starts_with(L"Flatten.0="); }),
          "no line was built");
    Step("line", "the Flatten line built from the corners");

    Check(editor.ClickUntil(ControlId::kCmdCFGOn, [&] { return editor.Rows() > 0; }),
          "the scenery panel did not open with the areas of scenery.cfg");
    Step("panel", "the scenery panel open on the areas of scenery.cfg, highest layer first");

    Check(editor.ClickRow(L"Innsbruck Kranebitten LOWI") &&
              editor.WaitForText(ControlId::kTxtFlatten0, L"1906,N47 16.25,E11 19.40,N47 16.25,E11 22.10,"
                                                          L"N47 15.20,E11 22.10,N47 15.20,E11 19.40"),
          "the Innsbruck area's slots did not show");
    Check(editor.DragLineOnto(window::TxtFlatten(1)), "could not drag the line onto Flatten.1");
    const std::wstring value = editor.Text(ControlId::kTxtCFGLine).substr(10);
    Check(editor.WaitForText(window::TxtFlatten(1), value), "the line did not land in Flatten.1");
    Step("dropped", "the line dropped into Flatten.1 of the Innsbruck area");

    // A double-click on the filled slot opens the ground altitude editor; Escape closes it again.
    Check(winetest::DoubleClick(editor.Control(window::TxtFlatten(1))), "could not double-click Flatten.1");
    HWND altitude = nullptr;
    Check(winetest::WaitFor([&] { return (altitude = editor.AltitudeEditor()) != nullptr; }),
          "the ground altitude editor did not open");
    HWND box = GetDlgItem(altitude, int(AltEditorId::kEditTxtGndAlt));
    Check(winetest::WaitFor([&] { return winetest::Text(box) == L"1906"; }), "the editor does not show 1906");
    Step("altitude", "the ground altitude editor opened on Flatten.1 by a double-click");
    Check(winetest::WaitForFocus(box) && winetest::PressKey(VK_ESCAPE) &&
              winetest::WaitFor([&] { return !IsWindow(altitude) || !IsWindowVisible(altitude); }),
          "Escape did not close the ground altitude editor");

    Check(editor.Click(ControlId::kCmdSave), "the save button is not under the pointer");
    Answer(editor, L"Saving SCENERY.CFG", L"Are you sure?", IDYES);
    const std::optional<journey::Box> notice = editor.WaitForBox();
    Check(notice && notice->text.starts_with(L"Old SCENERY.CFG will be renamed in "), "no backup notice");
    Step("saving", "the notice naming the backup file");
    Check(editor.Answer(*notice, IDOK), "the notice did not close");
    Check(winetest::WaitFor([&] {
              return editor.NoBox() && std::filesystem::exists(folder / "SCENERY_Vornalk.CFG") &&
                     !std::filesystem::exists(folder / "~Vornalk~") && editor.Rows() > 0;
          }),
          "the save did not finish");
    Step("saved", "scenery.cfg saved and loaded again");

    // The folder in the system's file browser: scenery.cfg and its backup side by side.
    winetest::ChildProcess browser;
    Check(browser.Start("explorer.exe \"" + journey::Narrow(folder.wstring()) + "\""), "no file browser");
    // Modules, scenery.cfg and the backup.
    HWND listing = nullptr;
    Check(winetest::WaitFor([&] { return (listing = ListingOf(browser.Id(), 3)) != nullptr; }),
          "the file browser did not list the simulator folder");
    // The name column as wide as the longest name, the window beside simhost's and as high.
    SendMessageW(listing, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    const RECT sim = WindowRect(simulator.HostWindow());
    SetWindowPos(GetAncestor(listing, GA_ROOT), nullptr, sim.right + 8, sim.top, 600, sim.bottom - sim.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    journey::PaintNow(browser.Id());
    Step("backup", "the simulator folder with scenery.cfg and the backup SCENERY_Vornalk.CFG", browser.Id(),
         GetAncestor(listing, GA_ROOT));
    for (HWND w : winetest::TopWindowsOf(browser.Id())) PostMessageW(w, WM_CLOSE, 0, 0);
    browser.WaitForExit(5000);

    Check(editor.Close(), "Vornalk did not close");
    simulator.Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: demo_player VORNALK.EXE SIMHOST.EXE FOLDER\n");
        return 2;
    }
    SetProcessDPIAware();
    journey::Editor editor(argv[1]);
    journey::Simulator simulator(argv[2]);
    gEditor = &editor;
    gSimulator = &simulator;
    if (!CaptionFontInstalled()) {
        std::fprintf(stderr, "demo: the Wine prefix has no Marlett font, so title bars would show letters "
                             "where their buttons belong (scripts/lib.sh installs it)\n");
        return 1;
    }
    try {
        Play(editor, simulator, std::filesystem::path(winetest::Wide(winetest::WindowsPath(argv[3]))));
    } catch (const Failure& failure) {
        std::fprintf(stderr, "demo: %s\n", failure.what.c_str());
        Step("failed", "the screen when the journey stopped");
        return 1;
    }
    std::printf("done\n");
    return 0;
}
