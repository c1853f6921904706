// Plays the demo's journey by itself, with the real pointer and keyboard: the aircraft flown to
// two corners near Innsbruck in the stand-in simulator's window, the corners and the ground
// altitude captured, the line built, the scenery panel opened, the line dragged onto a slot of
// the Innsbruck area (a step while it is held over the slot), a new altitude typed into the
// ground altitude editor for it, the Shape view opened and closed with F3, the file saved, the saved area shown in the
// system's text editor, and the folder with its backup shown.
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

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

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
    // A tool window's title bar is lower, with smaller buttons.
    const bool tool = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    const int width = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE);
    const int height = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE);
    return {r.right - width, r.top, r.right, r.top + height};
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

// The step's picture holds the visible windows of `subject` (the editor unless given), or with
// `alone` the window `framed` only; the close button checked is `framed`'s (the editor's main
// window unless given).
void Step(const char* name, const char* text, DWORD subject = 0, HWND framed = nullptr, bool alone = false) {
    journey::PaintNow(gSimulator->Id());
    journey::PaintNow(gEditor->Id());
    RECT r = AroundWindowsOf(subject ? subject : gEditor->Id());
    if (alone && framed) GetWindowRect(framed, &r);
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

// A length in pixels at 100 % scale, at the scale of the screen.
int ScaledToScreen(int pixels) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dpi, 96);
}

// The lines of an [Area.nnn] section of a scenery.cfg, found by its title, as offsets of its
// text in an edit control, which keeps CR LF line ends as they are.
struct AreaText {
    bool found = false;
    int firstLine = 0;       // the section's header
    int lines = 0;           // the header and the lines up to the next section
    size_t selectBegin = 0;  // the line of the wanted key, end of line excluded
    size_t selectEnd = 0;
    size_t longestLineEnd = 0;  // where the section's longest line ends
    size_t lineFeeds = 0;       // of the whole file, each a CR LF line end
};

AreaText AreaTitled(const std::string& bytes, const std::string& title, const std::string& key) {
    struct Line {
        size_t begin, end;  // end: before the line end
    };
    std::vector<Line> lines;
    for (size_t start = 0; start < bytes.size();) {
        size_t next = bytes.find('\n', start);
        if (next == std::string::npos) next = bytes.size();
        const size_t end = next > start && bytes[next - 1] == '\r' ? next - 1 : next;
        lines.push_back({start, end});
        start = next + 1;
    }
    const auto text = [&](const Line& l) { return std::string_view(bytes).substr(l.begin, l.end - l.begin); };
    AreaText area;
    area.lineFeeds = size_t(std::count(bytes.begin(), bytes.end(), '\n'));
    for (size_t header = 0; header < lines.size(); ++header) {
        if (!text(lines[header]).starts_with("[")) continue;
        size_t end = header + 1;
        bool titled = false;
        while (end < lines.size() && !text(lines[end]).starts_with("["))
            titled |= text(lines[end++]) == "Title=" + title;
        if (!titled) continue;
        area.firstLine = int(header);
        area.lines = int(end - header);
        size_t longest = 0;
        for (size_t i = header; i < end; ++i) {
            const Line& l = lines[i];
            if (l.end - l.begin > longest) longest = l.end - l.begin, area.longestLineEnd = l.end;
            if (text(l).starts_with(key)) area.selectBegin = l.begin, area.selectEnd = l.end, area.found = true;
        }
        break;
    }
    return area;
}

// The text box of the system text editor's window.
HWND TextOf(DWORD editor) {
    for (HWND w : winetest::TopWindowsOf(editor)) {
        if (!IsWindowVisible(w)) continue;
        if (HWND edit = FindWindowExW(w, nullptr, L"Edit", nullptr)) return edit;
    }
    return nullptr;
}

// Scrolls the text box to the area, selects the wanted line and sizes the window to show the
// whole area, a little wider than its longest line, with its top left at `beside`'s top right.
void ShowArea(HWND text, const AreaText& area, const RECT& beside) {
    HWND window = GetAncestor(text, GA_ROOT);
    SetWindowPos(window, nullptr, beside.right + 8, beside.top, ScaledToScreen(900), ScaledToScreen(400),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(text, EM_SETSEL, area.selectBegin, area.selectEnd);
    SendMessageW(text, EM_LINESCROLL, 0, area.firstLine - SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0));
    const auto at = [&](size_t offset) {
        const LRESULT p = SendMessageW(text, EM_POSFROMCHAR, offset, 0);
        return POINT{short(LOWORD(p)), short(HIWORD(p))};
    };
    const int lineHeight = at(SendMessageW(text, EM_LINEINDEX, area.firstLine + 1, 0)).y -
                           at(SendMessageW(text, EM_LINEINDEX, area.firstLine, 0)).y;
    RECT client{}, outer{};
    GetClientRect(text, &client);
    GetWindowRect(window, &outer);
    const int wantWidth = at(area.longestLineEnd).x + 4 * lineHeight;
    const int wantHeight = (area.lines + 1) * lineHeight;
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + wantWidth - client.right,
                 outer.bottom - outer.top + wantHeight - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(text, EM_LINESCROLL, 0, area.firstLine - SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0));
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
    Check(editor.DragLineOnto(window::TxtFlatten(1),
                              [] {
                                  Step("dragging", "the line held over Flatten.1, which is highlighted, "
                                                   "before the button is let go");
                              }),
          "could not drag the line onto Flatten.1");
    const std::wstring value = editor.Text(ControlId::kTxtCFGLine).substr(10);
    Check(editor.WaitForText(window::TxtFlatten(1), value), "the line did not land in Flatten.1");
    Step("dropped", "the line dropped into Flatten.1 of the Innsbruck area");

    // A double-click on the filled slot opens the ground altitude editor; a new altitude typed,
    // Enter for OK and Yes to the question put it into the slot.
    Check(winetest::DoubleClick(editor.Control(window::TxtFlatten(1))), "could not double-click Flatten.1");
    HWND altitude = nullptr;
    Check(winetest::WaitFor([&] { return (altitude = editor.AltitudeEditor()) != nullptr; }),
          "the ground altitude editor did not open");
    HWND box = GetDlgItem(altitude, int(AltEditorId::kEditTxtGndAlt));
    Check(winetest::WaitFor([&] { return winetest::Text(box) == L"1906"; }), "the editor does not show 1906");
    const std::wstring newAltitude = L"1911";
    Check(winetest::TypeOver(box, newAltitude) && winetest::WaitFor([&] { return winetest::Text(box) == newAltitude; }),
          "could not type the new altitude");
    Step("altitude", "the ground altitude editor opened on Flatten.1, the new altitude typed");
    Check(winetest::WaitForFocus(box) && winetest::PressKey(VK_RETURN), "could not press Enter");
    Answer(editor, L"Warning", L"Modify existing values, continue?", IDYES);
    Check(winetest::WaitFor([&] { return !IsWindow(altitude) || !IsWindowVisible(altitude); }) &&
              editor.WaitForText(window::TxtFlatten(1), newAltitude + value.substr(value.find(L','))),
          "the new altitude did not reach Flatten.1");

    // F3 opens the Shape view on what was captured and on the area's slots; F3 closes it again.
    const auto shape = [&] {
        return winetest::FindTopWindow(editor.Id(),
                                       [](HWND w) { return IsWindowVisible(w) && winetest::Text(w) == L"Shape"; });
    };
    Check(winetest::WaitForFocus(editor.Control(window::TxtFlatten(1))) && winetest::PressKey(VK_F3) &&
              winetest::WaitFor([&] { return shape() != nullptr; }),
          "F3 did not open the Shape view");
    // Beside simhost, under the main window, where it covers none of the editor's controls.
    const RECT host = WindowRect(simulator.HostWindow());
    PlaceAt(shape(), host.right + 8, host.top);
    journey::PaintNow(editor.Id());
    Step("shape", "the Shape view: the captured rectangle and the Innsbruck area's slots to scale", 0, shape(), true);
    Check(winetest::PressKey(VK_F3) && winetest::WaitFor([&] { return shape() == nullptr; }),
          "F3 did not close the Shape view");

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

    // The saved file as text: the Innsbruck area in the system's text editor, the line that the
    // journey added selected.
    const std::string saved = winetest::ReadBytes(folder / "scenery.cfg");
    const AreaText area = AreaTitled(saved, "Innsbruck Kranebitten LOWI", "Flatten.1=");
    Check(area.found, "the saved scenery.cfg has no area with the line");
    winetest::ChildProcess notepad;
    Check(notepad.Start("notepad.exe \"" + journey::Narrow((folder / "scenery.cfg").wstring()) + "\""),
          "no text editor");
    HWND text = nullptr;
    Check(winetest::WaitFor([&] {
              return (text = TextOf(notepad.Id())) != nullptr &&
                     size_t(SendMessageW(text, WM_GETTEXTLENGTH, 0, 0)) + 1 >= saved.size() - area.lineFeeds;
          }),
          "the text editor did not show scenery.cfg");
    ShowArea(text, area, WindowRect(simulator.HostWindow()));
    journey::PaintNow(notepad.Id());
    Step("file", "the Innsbruck area of the saved scenery.cfg, the added line selected", notepad.Id(),
         GetAncestor(text, GA_ROOT));
    for (HWND w : winetest::TopWindowsOf(notepad.Id())) PostMessageW(w, WM_CLOSE, 0, 0);
    notepad.WaitForExit(5000);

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
    HWND browserWindow = GetAncestor(listing, GA_ROOT);
    SetWindowPos(browserWindow, nullptr, sim.right + 8, sim.top, ScaledToScreen(600), sim.bottom - sim.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Then as wide as every column of the file list needs, at any scale.
    HWND header = reinterpret_cast<HWND>(SendMessageW(listing, LVM_GETHEADER, 0, 0));
    int columns = 0;
    for (int i = 0, n = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); i < n; ++i)
        columns += int(SendMessageW(listing, LVM_GETCOLUMNWIDTH, i, 0));
    RECT listClient{}, outer = WindowRect(browserWindow);
    GetClientRect(listing, &listClient);
    const int wider = columns + GetSystemMetrics(SM_CXVSCROLL) - listClient.right;
    if (wider > 0)
        SetWindowPos(browserWindow, nullptr, 0, 0, outer.right - outer.left + wider, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    journey::PaintNow(browser.Id());
    Step("backup", "the simulator folder with scenery.cfg and the backup SCENERY_Vornalk.CFG", browser.Id(),
         browserWindow);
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
