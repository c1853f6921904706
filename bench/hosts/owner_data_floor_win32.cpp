// The floor of the editor's load into the area table's list view: a window with a button and a
// list view of the same size and 22 columns as the editor's, owner data. A click on the button
// reads the scenery file with one ReadFile, takes each area's Title, Active and Layer with the
// least parsing, sets the item count once (one layout of the scroll bars) and lets the list view
// paint the one screen of rows it shows, asking for their texts.
//   bench_owner_data_floor PATH
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/form/form_layout.h"
#include "editor/scenery/area_table.h"
#include "platform/handle_win32.h"

namespace {

struct Area {
    std::wstring title;
    bool active = false;
    int layer = 0;
};

std::wstring gPath;
std::vector<Area> gAreas;
int gHighest = 0;
HWND gList = nullptr;

bool StartsWith(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if ((line[i] | 0x20) != (key[i] | 0x20)) return false;
    return true;
}

void Load() {
    const platform::FileHandle file(
        CreateFileW(gPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return;
    std::string bytes(GetFileSize(file.Get(), nullptr), '\0');
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data(), DWORD(bytes.size()), &got, nullptr)) return;
    gAreas.clear();
    gHighest = 0;
    Area* area = nullptr;
    for (size_t at = 0; at < got;) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = got;
        std::string_view line(bytes.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        if (StartsWith(line, "[Area.")) {
            area = &gAreas.emplace_back();
        } else if (area && StartsWith(line, "Title=")) {
            area->title.assign(line.begin() + 6, line.end());
        } else if (area && StartsWith(line, "Active=")) {
            area->active = line.substr(7) == "TRUE";
        } else if (area && StartsWith(line, "Layer=")) {
            area->layer = std::atoi(std::string(line.substr(6)).c_str());
            gHighest = std::max(gHighest, area->layer);
        }
    }
    std::stable_sort(gAreas.begin(), gAreas.end(), [](const Area& a, const Area& b) { return a.layer > b.layer; });
    SendMessageW(gList, LVM_SETITEMCOUNT, WPARAM(gAreas.size()), 0);
    InvalidateRect(gList, nullptr, TRUE);
}

void Answer(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    item.pszText[0] = L'\0';
    if (item.iItem < 0 || size_t(item.iItem) >= gAreas.size()) return;
    const Area& area = gAreas[size_t(item.iItem)];
    std::wstring text;
    if (item.iSubItem == 0) text = area.title;
    if (item.iSubItem == 2 && area.active) text = L"A";
    if (item.iSubItem == 5) text = std::to_wstring(gHighest - area.layer + 1);
    const size_t n = std::min(text.size(), size_t(item.cchTextMax) - 1);
    text.copy(item.pszText, n);
    item.pszText[n] = L'\0';
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == 1) Load();
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->hwndFrom == gList && header->code == LVN_GETDISPINFOW)
                Answer(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    gPath = argv[1];
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BenchOwnerDataFloor";
    if (!RegisterClassW(&windowClass)) return 1;
    constexpr int kDpi = 96;
    const int width = form::TwipsToPixels(4815, kDpi), height = form::TwipsToPixels(3735, kDpi);
    HWND window = CreateWindowW(L"BenchOwnerDataFloor", L"Floor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, width + 40, height + 80, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    CreateWindowW(L"BUTTON", L"Load", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 8, 4, 80, 22, window,
                  reinterpret_cast<HMENU>(INT_PTR(1)), instance, nullptr);
    gList = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA, 8, 30,
        width, height, window, reinterpret_cast<HMENU>(INT_PTR(2)), instance, nullptr);
    SendMessageW(gList, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (const scenery::Column& c : scenery::kColumns) {
        std::wstring header(c.header.begin(), c.header.end());
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = c.align == scenery::Align::kRight ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = form::TwipsToPixels(c.widthTwips, kDpi);
        column.pszText = header.data();
        column.iSubItem = c.pos;
        SendMessageW(gList, LVM_INSERTCOLUMNW, WPARAM(c.pos), reinterpret_cast<LPARAM>(&column));
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
