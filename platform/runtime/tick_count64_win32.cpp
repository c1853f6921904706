// GetTickCount64 for the threads runtime, also on Windows XP.
//
// The static winpthreads runtime, linked into every program and the module, times its waits with
// GetTickCount64, which kernel32 has from Windows Vista on; imported at load time, it would keep
// the programs and the module from starting on Windows XP. Every executable and DLL of the
// win32 tree links this file (cmake/ZvHelpers.cmake), which fills the runtime's import slot for
// that function itself: the slot calls kernel32's GetTickCount64 where it exists and otherwise
// counts the wraps of GetTickCount's 32-bit millisecond count.
#include "platform/runtime/tick_count64_win32.h"

#include <atomic>

namespace platform {
namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

// High half: the wraps seen so far; low half: the last 32-bit count.
constinit std::atomic<uint64_t> lastTickCount{0};
constinit std::atomic<TickCount64Function> chosenTickCount64{nullptr};

static_assert(std::atomic<uint64_t>::is_always_lock_free && std::atomic<TickCount64Function>::is_always_lock_free,
              "the slot may be called before any lock of the runtime exists");

ULONGLONG WINAPI TickCount64() {
    TickCount64Function chosen = chosenTickCount64.load(std::memory_order_acquire);
    if (chosen == nullptr) {
        chosen = reinterpret_cast<TickCount64Function>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount64")));
        if (chosen == nullptr) chosen = CountedTickCount64;
        chosenTickCount64.store(chosen, std::memory_order_release);
    }
    return chosen();
}

}  // namespace

ULONGLONG WINAPI CountedTickCount64() {
    uint64_t last = lastTickCount.load();
    for (;;) {
        const uint64_t next = ExtendTickCount(last, GetTickCount());
        if (lastTickCount.compare_exchange_weak(last, next)) return next;
    }
}

}  // namespace platform

// The import slot of __declspec(dllimport) GetTickCount64 as i386 names it; defined here, it keeps
// the linker from taking kernel32's.
extern "C" {
extern ULONGLONG(WINAPI* zvGetTickCount64Slot)() __asm__("__imp__GetTickCount64@0");
ULONGLONG(WINAPI* zvGetTickCount64Slot)() = platform::TickCount64;
}
