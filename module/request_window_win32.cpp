// The hidden request window: a request message names a shared block by a global atom, the direct
// message gives a block's address in this process; either way the block is served in place.
#include <windows.h>

#include <span>

#include "module/module_log.h"
#include "module/module_shell.h"
#include "module/request_block.h"
#include "module/request_service.h"
#include "platform/fault_guard_win32.h"
#include "platform/panel_services_win32.h"
#include "platform/shared_block_win32.h"
#include "platform/sim_memory_win32.h"
#include "protocol/rendezvous.h"

namespace module::shell {
namespace {

HWND gRequestWindow = nullptr;
UINT gRequestMessage = 0;  // 0 until registered; message 0 (WM_NULL) must never count as a request

constexpr size_t kAtomNameBufferSize = 260;

// Serves under the fault frame. Every test before a copy leaves a window in which another thread of
// the simulator can free or protect the memory, and a page of a client's file can fail to come in:
// such a fault ends the batch with answer 0. The log that the batch had open is closed and the
// regions it remembered are forgotten; views and handles belong to the caller, whose destructors
// run as usual, so the next request is served as if nothing had happened.
template <typename Serve>
LRESULT Guarded(ModuleContext& context, Serve serve) {
    uint32_t answer = 0;
    if (platform::RunGuarded([&] { answer = serve(); })) return LRESULT(answer);
    context.memory.AbandonBatches();
    context.log.Close();
    return 0;
}

LRESULT ServeNamedBlock(WPARAM wParam) {
    char name[kAtomNameBufferSize] = {};
    if (GlobalGetAtomNameA(ATOM(LOWORD(wParam)), name, int(sizeof name)) == 0) return 0;
    const platform::OpenedBlock opened = platform::OpenedBlock::Open(name, protocol::kBlockSize);
    if (!opened) return 0;
    RequestBlock block(opened.Bytes());
    ModuleContext& context = Context();
    return Guarded(context, [&] { return ServeBlock(block, context); });
}

// The module's image (code, data and with them the cells, the store and the high tables) and the
// text copy, which lives on the heap.
class ModuleImage final : public OwnMemory {
public:
    ModuleImage() {
        MEMORY_BASIC_INFORMATION info{};
        if (VirtualQuery(reinterpret_cast<const void*>(&gRequestWindow), &info, sizeof info) != sizeof info) return;
        const auto* base = static_cast<const uint8_t*>(info.AllocationBase);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        begin_ = reinterpret_cast<uintptr_t>(base);
        end_ = begin_ + nt->OptionalHeader.SizeOfImage;
    }
    bool Touches(uint32_t address, uint32_t size) const override {
        if (Overlap(address, size, begin_, end_)) return true;
        const uint64_t text = reinterpret_cast<uintptr_t>(State().textCopy.get());
        return text != 0 && Overlap(address, size, text, text + kTextCopySize);
    }

private:
    static bool Overlap(uint32_t address, uint32_t size, uint64_t begin, uint64_t end) {
        return size != 0 && address < end && begin < uint64_t(address) + size;
    }
    uint64_t begin_ = 0;
    uint64_t end_ = 0;
};

// Any process on the desktop may send an address: the block is only what can be reached there.
LRESULT ServeBlockAt(LPARAM lParam) {
    ModuleContext& context = Context();
    return Guarded(context, [&] { return module::ServeBlockAt(uint32_t(lParam), context); });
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
    static const ModuleImage image;
    static ModuleContext context{State(), memory, services, log, image};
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
