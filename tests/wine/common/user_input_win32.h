// Real input as a person gives it: the pointer moved and its button pressed, keys struck and text
// typed, all through SendInput, so that the programs under test get hardware messages from the
// system's input queue and not messages posted to one of their windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/wine/common/wine_test_win32.h"

namespace winetest {

inline POINT CentreOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// True when `point` lies on `control` or on one of its children, as the pointer would see it.
inline bool PointHits(POINT point, HWND control) {
    for (HWND hit = WindowFromPoint(point); hit; hit = GetParent(hit))
        if (hit == control) return true;
    return false;
}

inline bool SendInputs(std::vector<INPUT> inputs) {
    return SendInput(UINT(inputs.size()), inputs.data(), int(sizeof(INPUT))) == UINT(inputs.size());
}

inline INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    return input;
}

// The pointer to `point` (screen pixels) as one absolute move of the mouse.
inline bool MoveTo(POINT point) {
    const LONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Absolute coordinates run from 0 to 65535 across the screen; round up so that the system's
    // conversion back lands on the pixel itself.
    const LONG dx = LONG((LONGLONG(point.x) * 65536 + width - 1) / width);
    const LONG dy = LONG((LONGLONG(point.y) * 65536 + height - 1) / height);
    if (!SendInputs({MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, dx, dy)})) return false;
    return WaitFor(
        [&] {
            POINT now{};
            GetCursorPos(&now);
            return now.x == point.x && now.y == point.y;
        },
        2000);
}

// Moves in steps, as a hand drags: the window under the pointer sees every step.
inline bool GlideTo(POINT to, int steps = 12) {
    POINT from{};
    GetCursorPos(&from);
    for (int i = 1; i <= steps; ++i) {
        const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        if (!MoveTo(p)) return false;
    }
    return true;
}

inline bool LeftDown() { return SendInputs({MouseInput(MOUSEEVENTF_LEFTDOWN)}); }
inline bool LeftUp() { return SendInputs({MouseInput(MOUSEEVENTF_LEFTUP)}); }

// A left click at `point`; false when the pointer could not get there.
inline bool ClickAt(POINT point) { return MoveTo(point) && LeftDown() && LeftUp(); }

// A left click on the middle of `control`, which must be the window under that point. A window
// that has just been made may get its texts before it is shown and placed: wait for that first.
inline bool Click(HWND control) {
    if (!control) return false;
    POINT centre{};
    const bool reachable = WaitFor(
        [&] {
            centre = CentreOf(control);
            return IsWindowVisible(control) && PointHits(centre, control);
        },
        3000);
    return reachable && ClickAt(centre);
}

inline bool DoubleClick(HWND control) {
    const POINT centre = CentreOf(control);
    if (!control || !PointHits(centre, control) || !MoveTo(centre)) return false;
    return SendInputs({MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP),
                       MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
}

inline INPUT KeyInput(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// One key struck, optionally with Shift held.
inline bool PressKey(WORD vk, bool shift = false) {
    std::vector<INPUT> inputs;
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, false));
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    if (shift) inputs.push_back(KeyInput(VK_SHIFT, true));
    return SendInputs(inputs);
}

// Digits, letters, signs and points as typed on the keyboard, one character at a time.
inline bool TypeText(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t c : text) {
        for (bool up : {false, true}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = WORD(c);
            input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(input);
        }
    }
    return SendInputs(inputs);
}

// The keyboard's input goes to the focus of the foreground window: wait until `control` has it,
// so that keys struck next reach it and not the window that had the focus before a click.
inline bool WaitForFocus(HWND control) {
    const DWORD thread = GetWindowThreadProcessId(control, nullptr);
    return WaitFor(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetForegroundWindow() == GetAncestor(control, GA_ROOT) && GetGUIThreadInfo(thread, &info) &&
                   info.hwndFocus == control;
        },
        5000);
}

// Clicks into a text box, selects all its text with End and Shift+Home and types over it.
inline bool TypeOver(HWND edit, const std::wstring& text) {
    return Click(edit) && WaitForFocus(edit) && PressKey(VK_END) && PressKey(VK_HOME, true) && TypeText(text);
}

}  // namespace winetest
