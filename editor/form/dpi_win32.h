// Screen resolution of a window, with the functions of newer Windows versions looked up at run
// time: the program starts on Windows XP and uses per-monitor DPI where the system has it.
#pragma once

#include <windows.h>

namespace form {

// Pixels per logical inch of the primary screen (what XP to 8 use for every window).
int SystemDpi();

// Pixels per logical inch of the screen the window is on: GetDpiForWindow (Windows 10 1607 and
// later), else the system DPI.
int WindowDpi(HWND hwnd);

// The outer rectangle of a window with the given client rectangle, at `dpi`:
// AdjustWindowRectExForDpi where it exists, else AdjustWindowRectEx (right at the system DPI).
bool AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

}  // namespace form
