// Pictures drawn with GDI: the drawing they share, the line button's drag cursor, the scenery
// line's mouse pointer and the window icon.
#pragma once

#include <windows.h>

#include "editor/form/form_layout.h"
#include "editor/form/gdi_win32.h"

namespace form {

// The dark blue of the lines between the corner buttons, of the program's name and of the icon.
inline constexpr COLORREF kLineBlue = RGB(0, 0, 128);

// Drawing for pictures: a filled polygon, a line of a given width with round ends.
void FillPolygon(HDC dc, const POINT* points, int count, COLORREF colour);
void ThickLine(HDC dc, int x0, int y0, int x1, int y1, int width, COLORREF colour);

Cursor MakeDragCursor();                  // an arrow carrying a dashed line box
Cursor MakeLineCursor();                  // an arrow with a small scenery line page
platform::Icon MakeWindowIcon(int size);  // four corner marks joined by blue lines

}  // namespace form
