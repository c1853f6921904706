// The hidden request window: a request message names a shared block by a global atom, the direct
// message gives a block's address in this process; either way the block is served in place.
#include <windows.h>

#include <span>

#include "module/module_log.h"
#include "module/module_shell.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "platform/handle_win32.h"
#include "platform/panel_services_win32.h"
#include "platform/sim_memory_win32.h"
#include "protocol/rendezvous.h"

namespace module::shell {
namespace {

HWND gRequestWindow = nullptr;
UINT gRequestMessage = 0;  // 0 until registered; message 0 (WM_NULL) must never count as a request

constexpr size_t kAtomNameBufferSize = 260;

// The view's readable extent as the memory manager reports it, never more than one block: the
// client's mapping may be smaller than a block (then the last page ends it) or larger.
uint32_t ViewSize(const void* view) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(view, &info, sizeof info) != sizeof info || info.State != MEM_COMMIT) return 0;
    const uintptr_t regionEnd = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
    const uintptr_t available = regionEnd - reinterpret_cast<uintptr_t>(view);
    return available < protocol::kBlockSize ? uint32_t(available) : protocol::kBlockSize;
}

LRESULT ServeNamedBlock(WPARAM wParam) {
    char name[kAtomNameBufferSize] = {};
    if (GlobalGetAtomNameA(ATOM(LOWORD(wParam)), name, int(sizeof name)) == 0) return 0;
    const platform::KernelHandle mapping(OpenFileMappingA(FILE_MAP_WRITE, FALSE, name));
    if (!mapping) return 0;
    const platform::MappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!view) return 0;
    auto* const bytes = static_cast<uint8_t*>(view.Get());
    SpanBlock block(std::span<uint8_t>(bytes, ViewSize(bytes)));
    return LRESULT(ServeBlock(block, Context()));
}

// The address may come from any process on the desktop: every byte goes through the range test.
LRESULT ServeBlockAt(LPARAM lParam) {
    const uint32_t address = uint32_t(lParam);
    if (address == 0) return 0;
    ModuleContext& context = Context();
    AddressBlock block(context.memory, address, protocol::kBlockSize);
    return LRESULT(ServeBlock(block, context));
}

LRESULT CALLBACK RequestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        if (gRequestMessage != 0 && message == gRequestMessage) return ServeNamedBlock(wParam);
        if (message == protocol::kDirectRequestMessage) return ServeBlockAt(lParam);
    } catch (...) {
        return 0;  // a request that could not be served; nothing unwinds into the simulator
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

ModuleState& State() {
    static ModuleState state;
    return state;
}

ModuleContext& Context() {
    static platform::ProcessMemory memory;
    static platform::ImportedPanelServices services(PanelServicesTableAddress());
    static FileModuleLog log(kModuleLogPath);
    static ModuleContext context{State(), memory, services, log};
    return context;
}

bool CreateRequestWindow(void* instance) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = RequestWindowProc;
    windowClass.hInstance = static_cast<HINSTANCE>(instance);
    windowClass.lpszClassName = protocol::kServerClassName;
    if (!RegisterClassA(&windowClass)) return false;
    gRequestWindow = CreateWindowExA(0, protocol::kServerClassName, protocol::kServerWindowTitle, WS_POPUP, 0, 0, 10,
                                     10, nullptr, nullptr, static_cast<HINSTANCE>(instance), nullptr);
    return gRequestWindow != nullptr;
}

void DestroyRequestWindow() {
    if (gRequestWindow) DestroyWindow(gRequestWindow);
    gRequestWindow = nullptr;
}

uint32_t RegisterRequestMessage() {
    gRequestMessage = RegisterWindowMessageA(protocol::kRequestMessageName);
    return gRequestMessage;
}

}  // namespace module::shell
