// A one-shot timer on a window's WM_TIMER: the window kills it at the tick and calls its logic.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/timer.h"

namespace platform {

class Win32OneShotTimer final : public OneShotTimer {
public:
    // window: the one that receives WM_TIMER with wParam == timerId.
    Win32OneShotTimer(HWND window, uintptr_t timerId) : window_(window), timerId_(timerId) {}
    ~Win32OneShotTimer() override;
    Win32OneShotTimer(const Win32OneShotTimer&) = delete;
    Win32OneShotTimer& operator=(const Win32OneShotTimer&) = delete;

    void SetWindow(HWND window) { window_ = window; }

    void Arm(uint32_t milliseconds) override;
    void Disarm() override;
    bool Armed() const override { return armed_; }

    uintptr_t Id() const { return timerId_; }
    // Called by the window for its WM_TIMER with this timer's id: ends the one shot. Returns
    // false for a late tick of a timer that was disarmed meanwhile (it is to be ignored).
    bool TakeTick();

private:
    HWND window_;
    uintptr_t timerId_;
    bool armed_ = false;
};

}  // namespace platform
