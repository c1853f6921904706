// The floor of the editor's start-up: a plain top-level window of a given client size with a
// given number of child controls of each class, visible or hidden, created once and painted by
// the system's own window procedures.
//   bench_plain_window WIDTH HEIGHT CLASS:VISIBLE:HIDDEN...
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BenchPlainWindow";
    if (!RegisterClassW(&windowClass)) return 1;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, std::atoi(argv[1]), std::atoi(argv[2])};
    AdjustWindowRect(&frame, style, FALSE);
    HWND window = CreateWindowW(L"BenchPlainWindow", L"Plain", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance,
                                nullptr);
    if (!window) return 1;
    int n = 0;
    for (int i = 3; i < argc; ++i) {
        char className[128] = {};
        int visible = 0, hidden = 0;
        if (std::sscanf(argv[i], "%127[^:]:%d:%d", className, &visible, &hidden) != 3) return 2;
        const std::wstring wideClass(className, className + std::char_traits<char>::length(className));
        for (int k = 0; k < visible + hidden; ++k, ++n) {
            const std::wstring caption = L"Control " + std::to_wstring(n);
            const DWORD childStyle = WS_CHILD | (k < visible ? WS_VISIBLE : 0);
            CreateWindowExW(0, wideClass.c_str(), caption.c_str(), childStyle, 8 + (n % 8) * 90, 8 + (n / 8) * 26, 84,
                            22, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + n)), instance, nullptr);
        }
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
