// Draws the program's pictures on picture buttons, at the size asked for, so that they stay crisp
// at any DPI.
#pragma once

#include <windows.h>

#include "editor/form/form_layout.h"

namespace window {

// The picture on the face `r` of its button (the frame drawn); greyed when disabled, moved by a
// pixel when pressed.
void DrawPicture(HDC dc, const RECT& r, form::PictureId picture, bool pressed, bool disabled);

}  // namespace window
