// Pictures the program draws itself: the small picture buttons, the line button's drag cursor,
// the scenery line's mouse pointer and the window icon.
#pragma once

#include <windows.h>

#include "editor/form/form_layout.h"
#include "editor/form/gdi_win32.h"

namespace form {

// The dark blue of the lines between the corner buttons, of the program's name and of the icon.
inline constexpr COLORREF kLineBlue = RGB(0, 0, 128);

// Paints a whole picture button into its owner-draw rectangle.
void DrawPictureButton(HDC dc, int left, int top, int right, int bottom, Picture picture, bool pressed, bool disabled,
                       bool focused);

Cursor MakeDragCursor();                  // an arrow carrying a dashed line box
Cursor MakeLineCursor();                  // an arrow with a small scenery line page
platform::Icon MakeWindowIcon(int size);  // four corner marks joined by blue lines

}  // namespace form
