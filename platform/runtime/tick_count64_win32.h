// GetTickCount64 for the threads runtime, also on Windows XP (see tick_count64_win32.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform {

// The 64-bit count after last, given GetTickCount's 32-bit count now: one more wrap when now lies
// below last's low half. Right as long as it is called at least once every 49.7 days.
constexpr uint64_t ExtendTickCount(uint64_t last, uint32_t now) {
    const uint64_t next = (last & 0xFFFFFFFF00000000u) | now;
    return now < uint32_t(last) ? next + 0x100000000u : next;
}

// What the runtime's import slot calls where kernel32 has no GetTickCount64.
ULONGLONG WINAPI CountedTickCount64();

}  // namespace platform
