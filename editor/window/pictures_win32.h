// Pictures the program draws itself: the small picture buttons, the line button's drag cursor,
// the scenery line's mouse pointer and the window icon.
#pragma once

#include "editor/window/controls.h"
#include "editor/window/gdi_win32.h"

namespace window {

enum class Picture { kStepUp, kStepDown, kDelete, kOpenPanel, kClosePanel, kNone };

Picture PictureOf(ControlId id);

// Paints a whole picture button into its owner-draw rectangle. dc: an HDC.
void DrawPictureButton(void* dc, int left, int top, int right, int bottom, Picture picture, bool pressed,
                       bool disabled, bool focused);

UniqueCursor MakeDragCursor();  // an arrow carrying a dashed line box
UniqueCursor MakeLineCursor();  // an arrow with a small scenery line page
UniqueIcon MakeWindowIcon(int size);  // four corner marks joined by blue lines

}  // namespace window
