// SetTimer repeats until killed, so the one shot is a kill at its first tick.
#include "platform/timer_win32.h"

#include <windows.h>

namespace platform {

Win32OneShotTimer::~Win32OneShotTimer() { Disarm(); }

void Win32OneShotTimer::Arm(uint32_t milliseconds) {
    // SetTimer with an existing id replaces that timer, which restarts the delay.
    armed_ = SetTimer(window_, timerId_, milliseconds, nullptr) != 0;
}

void Win32OneShotTimer::Disarm() {
    if (armed_) KillTimer(window_, timerId_);
    armed_ = false;
}

bool Win32OneShotTimer::TakeTick() {
    if (!armed_) return false;
    Disarm();
    return true;
}

}  // namespace platform
