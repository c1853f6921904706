#pragma once

// Tool tips told of the pointer by relaying its messages, rather than by subclassing the controls
// they cover: under Wine a subclass looks its data up through the Wine server at every message.

#include <windows.h>

#include <commctrl.h>

namespace form {

// The messages a tool tip needs to see to show and hide itself over its control.
inline bool IsToolTipMouseMessage(UINT msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return true;
        default:
            return false;
    }
}

inline void RelayToToolTip(HWND toolTip, const MSG& msg) {
    if (toolTip && IsToolTipMouseMessage(msg.message))
        SendMessageW(toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

}  // namespace form
