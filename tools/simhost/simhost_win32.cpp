// A stand-in for the simulator as modules see it: the data area and the selector byte at their
// fixed addresses, a panel services table, the modules of the Modules folder loaded and started
// on this GUI thread, and a small window to move the aircraft and watch the events modules raise.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/panel_services.h"
#include "tools/simhost/options.h"
#include "tools/simhost/position.h"
#include "tools/simhost/variables.h"
#include "tools/simhost/window_ids.h"

namespace simhost {
namespace {

// Simulator memory: one reservation from the data base up to the selector byte's page, of which
// only the data area and that page are committed; everything else stays unreadable.
constexpr uintptr_t kDataBase = 0x20A40000;
constexpr uintptr_t kDataArea = kDataBase + 0x3000;
constexpr uintptr_t kDataAreaSize = 0x4000;  // area positions 0x0000-0x3FFF
constexpr uintptr_t kSelectorAddress = 0x20CE3605;
constexpr uintptr_t kSelectorPage = kSelectorAddress & ~uintptr_t(0xFFF);
constexpr uintptr_t kReservationSize = kSelectorPage + 0x1000 - kDataBase;

constexpr uint32_t kPanelServicesImportId = 0x0F;
constexpr size_t kPanelServicesCount = 48;
constexpr size_t kImportTableLimit = 64;  // entries examined before giving up on a missing end
constexpr size_t kEventListLimit = 500;

// The module's Linkage record: an id, the initialisation and shutdown entries, then four words.
using ModuleEntry = void(WINAPI*)();
struct ModuleLinkage {
    uint32_t moduleId;
    ModuleEntry init;
    ModuleEntry shutdown;
    uint32_t words[4];
};
static_assert(sizeof(ModuleLinkage) == 28);
struct ImportEntry {
    uint32_t identifier;
    uint32_t pointer;
};

struct LoadedModule {
    HMODULE library;
    const ModuleLinkage* linkage;
};

struct Host {
    Options options;
    SimVariables variables;
    std::vector<LoadedModule> modules;
    HWND window = nullptr;
    HWND eventList = nullptr;
};
Host* gHost = nullptr;

void* AreaAt(uint32_t position) { return reinterpret_cast<void*>(kDataArea + position); }

int32_t ReadArea(uint32_t position) {
    int32_t value;
    std::memcpy(&value, AreaAt(position), 4);
    return value;
}

void WriteArea(uint32_t position, int32_t value) { std::memcpy(AreaAt(position), &value, 4); }

Position CurrentPosition() {
    return {RawToLatitude(ReadArea(kLatitudePosition)), RawToLongitude(ReadArea(kLongitudePosition)),
            RawToGroundFeet(ReadArea(kGroundAltitudePosition))};
}

void StorePosition(const Position& position) {
    WriteArea(kLatitudeLowPosition, 0);
    WriteArea(kLatitudePosition, LatitudeToRaw(position.latitude));
    WriteArea(kLongitudeLowPosition, 0);
    WriteArea(kLongitudePosition, LongitudeToRaw(position.longitude));
    WriteArea(kGroundAltitudePosition, GroundFeetToRaw(position.groundFeet));
}

bool PrepareMemory(uint8_t selector) {
    if (!VirtualAlloc(reinterpret_cast<void*>(kDataBase), kReservationSize, MEM_RESERVE, PAGE_NOACCESS)) return false;
    if (!VirtualAlloc(reinterpret_cast<void*>(kDataArea), kDataAreaSize, MEM_COMMIT, PAGE_READWRITE)) return false;
    if (!VirtualAlloc(reinterpret_cast<void*>(kSelectorPage), 0x1000, MEM_COMMIT, PAGE_READWRITE)) return false;
    *reinterpret_cast<volatile uint8_t*>(kSelectorAddress) = selector;
    return true;
}

// ---- panel services -------------------------------------------------------------------------

void AppendEventLine(const std::string& line) {
    if (gHost->options.eventsFile.empty()) return;
    if (std::FILE* file = std::fopen(gHost->options.eventsFile.c_str(), "ab")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

void WINAPI TriggerEvent(uint32_t eventId, int32_t parameter) {
    const std::string line = FormatEvent(eventId, parameter);
    AppendEventLine(line);
    if (HWND list = gHost->eventList) {
        if (SendMessageA(list, LB_GETCOUNT, 0, 0) >= LRESULT(kEventListLimit))
            SendMessageA(list, LB_DELETESTRING, 0, 0);
        const LRESULT index = SendMessageA(list, LB_ADDSTRING, 0, LPARAM(line.c_str()));
        SendMessageA(list, LB_SETTOPINDEX, WPARAM(index), 0);
    }
}

void WINAPI LookupVariable(platform::ModuleVariableRecord* record) {
    if (!record) return;
    SimVariables::Storage& storage = gHost->variables.StorageOf(record->id);
    record->storage = uint32_t(reinterpret_cast<uintptr_t>(storage.data()));
    std::memcpy(record->value, storage.data(), 8);
}

uint32_t WINAPI UnusedService() { return 0; }

// The table whose address modules find in their import table: entries 36 and 40 are served,
// the others answer 0.
uintptr_t gPanelServices[kPanelServicesCount];

void FillPanelServices() {
    for (auto& entry : gPanelServices) entry = reinterpret_cast<uintptr_t>(&UnusedService);
    gPanelServices[platform::kEventTriggerIndex] = reinterpret_cast<uintptr_t>(&TriggerEvent);
    gPanelServices[platform::kVariableLookupIndex] = reinterpret_cast<uintptr_t>(&LookupVariable);
}

// ---- modules --------------------------------------------------------------------------------

void LoadModules() {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA("Modules\\*.dll", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::string path = std::string("Modules\\") + found.cFileName;
        HMODULE library = LoadLibraryA(path.c_str());
        if (!library) continue;
        auto* linkage = reinterpret_cast<const ModuleLinkage*>(GetProcAddress(library, "Linkage"));
        if (auto* imports = reinterpret_cast<ImportEntry*>(GetProcAddress(library, "ImportTable"))) {
            for (size_t i = 0; i < kImportTableLimit && imports[i].identifier != 0; ++i) {
                if (imports[i].identifier == kPanelServicesImportId)
                    imports[i].pointer = uint32_t(reinterpret_cast<uintptr_t>(gPanelServices));
            }
        }
        gHost->modules.push_back({library, linkage});
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

void StartModules() {
    for (const auto& m : gHost->modules)
        if (m.linkage && m.linkage->init) m.linkage->init();
}

void StopModules() {
    for (auto it = gHost->modules.rbegin(); it != gHost->modules.rend(); ++it) {
        if (it->linkage && it->linkage->shutdown) it->linkage->shutdown();
        FreeLibrary(it->library);
    }
    gHost->modules.clear();
}

// ---- window ---------------------------------------------------------------------------------

struct Control {
    int id;  // 0 for labels that nothing addresses
    const char* className;
    const char* text;
    DWORD style;
    int x, y, width, height;
};

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

constexpr Control kControls[] = {
    {0, "STATIC", "Latitude", kLabel, 8, 10, 80, 18},
    {0, "STATIC", "Longitude", kLabel, 8, 36, 80, 18},
    {0, "STATIC", "Ground (ft)", kLabel, 8, 62, 80, 18},
    {kLatitudeNow, "STATIC", "", kLabel, 92, 10, 100, 18},
    {kLongitudeNow, "STATIC", "", kLabel, 92, 36, 100, 18},
    {kGroundNow, "STATIC", "", kLabel, 92, 62, 100, 18},
    {kLatitudeEdit, "EDIT", "", kEdit, 196, 8, 100, 22},
    {kLongitudeEdit, "EDIT", "", kEdit, 196, 34, 100, 22},
    {kGroundEdit, "EDIT", "", kEdit, 196, 60, 100, 22},
    {kApply, "BUTTON", "Apply", (kButton & ~DWORD(BS_PUSHBUTTON)) | BS_DEFPUSHBUTTON, 302, 8, 60, 74},
    {kNorth, "BUTTON", "N", kButton, 8, 90, 40, 24},
    {kSouth, "BUTTON", "S", kButton, 52, 90, 40, 24},
    {kWest, "BUTTON", "W", kButton, 96, 90, 40, 24},
    {kEast, "BUTTON", "E", kButton, 140, 90, 40, 24},
    {kUp, "BUTTON", "Up", kButton, 196, 90, 48, 24},
    {kDown, "BUTTON", "Down", kButton, 248, 90, 48, 24},
    {0, "STATIC", "Events raised by modules", kLabel, 8, 122, 200, 18},
    {kEvents, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 8, 142, 354, 150},
};

struct NudgeButton {
    int id;
    Nudge direction;
};
constexpr NudgeButton kNudgeButtons[] = {
    {kNorth, Nudge::kNorth}, {kSouth, Nudge::kSouth}, {kWest, Nudge::kWest},
    {kEast, Nudge::kEast},   {kUp, Nudge::kUp},       {kDown, Nudge::kDown},
};

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT_PTR kExitTimer = 2;

void SetText(int id, const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    HWND control = GetDlgItem(gHost->window, id);
    char shown[64] = {};
    GetWindowTextA(control, shown, int(sizeof shown));
    if (std::strcmp(shown, text) != 0) SetWindowTextA(control, text);
}

// The shown position follows the data area, so that writes by modules show too.
void ShowPosition() {
    const Position p = CurrentPosition();
    SetText(kLatitudeNow, "%.6f", p.latitude);
    SetText(kLongitudeNow, "%.6f", p.longitude);
    SetText(kGroundNow, "%.0f", p.groundFeet);
}

void FillEdits() {
    const Position p = CurrentPosition();
    SetText(kLatitudeEdit, "%.6f", p.latitude);
    SetText(kLongitudeEdit, "%.6f", p.longitude);
    SetText(kGroundEdit, "%.0f", p.groundFeet);
}

bool EditNumber(int id, double low, double high, double& value) {
    char text[64] = {};
    GetWindowTextA(GetDlgItem(gHost->window, id), text, int(sizeof text));
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value >= low && value <= high;
}

void ApplyEdits() {
    Position p;
    if (!EditNumber(kLatitudeEdit, -90.0, 90.0, p.latitude) ||
        !EditNumber(kLongitudeEdit, -180.0, 180.0, p.longitude) ||
        !EditNumber(kGroundEdit, -1.0e6, 1.0e6, p.groundFeet)) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    StorePosition(p);
    ShowPosition();
}

void OnCommand(int id) {
    if (id == kApply) return ApplyEdits();
    for (const auto& button : kNudgeButtons) {
        if (button.id == id) {
            StorePosition(Nudged(CurrentPosition(), button.direction));
            ShowPosition();
            FillEdits();
        }
    }
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
            return 0;
        case DM_GETDEFID:  // Enter in a position box applies the typed position
            return MAKELRESULT(kApply, DC_HASDEFID);
        case WM_TIMER:
            if (wParam == kRefreshTimer) ShowPosition();
            if (wParam == kExitTimer) PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            gHost->eventList = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool CreateHostWindow(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&windowClass)) return false;
    constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    // The layout is in pixels at 96 dpi; the font grows with the screen's resolution, so the
    // layout grows with it.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    RECT frame = {0, 0, scaled(370), scaled(300)};
    AdjustWindowRect(&frame, kStyle, FALSE);
    // Top right of the screen, out of the way of a program that opens at the top left.
    const int width = frame.right - frame.left;
    const int left = std::max(0, GetSystemMetrics(SM_CXSCREEN) - width - 8);
    gHost->window = CreateWindowExA(0, kWindowClass, kWindowTitle, kStyle, left, 8, width, frame.bottom - frame.top,
                                    nullptr, nullptr, instance, nullptr);
    if (!gHost->window) return false;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const auto& c : kControls) {
        HWND control = CreateWindowExA(0, c.className, c.text, c.style, scaled(c.x), scaled(c.y), scaled(c.width),
                                       scaled(c.height), gHost->window,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (control) SendMessageA(control, WM_SETFONT, WPARAM(font), FALSE);
    }
    gHost->eventList = GetDlgItem(gHost->window, kEvents);
    return true;
}

int Run(HINSTANCE instance) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    ParseResult parsed = ParseOptions(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "simhost: %s\n%s", parsed.error.c_str(), kUsage);
        return 2;
    }
    static Host host;
    gHost = &host;
    host.options = std::move(parsed.options);

    // Before any module is loaded: the simulator's memory is there from the start.
    if (!PrepareMemory(host.options.selector)) {
        std::fprintf(stderr, "simhost: cannot place the simulator memory at 0x%08X\n", unsigned(kDataBase));
        return 3;
    }
    StorePosition({host.options.latitude, host.options.longitude, host.options.groundFeet});
    for (const auto& [id, value] : host.options.variables) host.variables.SetDouble(id, value);
    for (const auto& [id, text] : host.options.texts) {
        const std::string& kept = host.variables.KeepText(id, text);
        host.variables.SetLow32(id, uint32_t(reinterpret_cast<uintptr_t>(kept.c_str())));
    }
    FillPanelServices();

    if (!CreateHostWindow(instance)) return 4;
    ShowPosition();
    FillEdits();
    ShowWindow(host.window, SW_SHOWNORMAL);

    LoadModules();
    StartModules();
    SetTimer(host.window, kRefreshTimer, 250, nullptr);
    if (host.options.exitAfterSeconds)
        SetTimer(host.window, kExitTimer, UINT(std::lround(*host.options.exitAfterSeconds * 1000.0)), nullptr);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(host.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    StopModules();
    return 0;
}

}  // namespace
}  // namespace simhost

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return simhost::Run(instance); }
