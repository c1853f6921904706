// The floor of the module's side of a reading: a request window of the module's class in its own
// process that makes the module's system calls for each request (atom name, open the mapping,
// map, unmap, close) and copies the first read record's bytes from a data area at the
// simulator's address, with no offset map and no checks beyond the block's bounds.
//   bench_floor_server [--exit-after SECONDS]
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "protocol/records.h"
#include "protocol/rendezvous.h"

namespace {

constexpr uintptr_t kDataArea = 0x20A43000;
constexpr uint32_t kDataAreaSize = 0x3300;
constexpr UINT_PTR kExitTimer = 1;

UINT gRequestMessage = 0;
uint8_t* gDataArea = nullptr;

LRESULT Serve(WPARAM atom) {
    char name[260] = {};
    if (GlobalGetAtomNameA(ATOM(atom & 0xFFFF), name, sizeof name) == 0) return 0;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (!mapping) return 0;
    auto* view = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    LRESULT answer = 0;
    if (view) {
        uint32_t header[4];
        std::memcpy(header, view, sizeof header);
        const uint32_t offset = header[1], size = header[2];
        if (header[0] == uint32_t(protocol::RecordType::kRead) && offset <= kDataAreaSize &&
            size <= kDataAreaSize - offset && size <= protocol::kFillLimit - sizeof header)
            std::memcpy(view + sizeof header, gDataArea + offset, size);
        answer = 1;
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return answer;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == gRequestMessage && gRequestMessage != 0) return Serve(wParam);
    switch (message) {
        case WM_TIMER:
            if (wParam == kExitTimer) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // The data area where the simulator has it, so that a reading copies from the same address.
    gDataArea = static_cast<uint8_t*>(VirtualAlloc(reinterpret_cast<void*>(kDataArea & ~uintptr_t(0xFFFF)), 0x10000,
                                                   MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!gDataArea) return 1;
    gDataArea += kDataArea & 0xFFFF;
    gRequestMessage = RegisterWindowMessageA(protocol::kRequestMessageName);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = protocol::kServerClassName;
    if (!RegisterClassA(&windowClass)) return 1;
    HWND window = CreateWindowExA(0, protocol::kServerClassName, protocol::kServerWindowTitle, 0, 0, 0, 0, 0, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    const char* exitAfter = std::strstr(commandLine, "--exit-after ");
    const double seconds = exitAfter ? std::atof(exitAfter + 13) : 600.0;
    SetTimer(window, kExitTimer, UINT(seconds * 1000.0), nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
