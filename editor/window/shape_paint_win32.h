// Draws a Shape view scene with GDI: the shapes in their colours (the highlighted slot with a
// thicker line and a hatch), corner and key labels, warnings beside their shapes, the scale bar and
// the north arrow, or "No corners captured" alone.
#pragma once

#include <windows.h>

#include "editor/shape/shape_scene.h"

namespace window {

// Paints the whole of `canvas` (its background included) into `dc`, with `font` for every text;
// line widths follow `dpi`.
void PaintScene(HDC dc, const RECT& canvas, const shape::Scene& scene, HFONT font, int dpi);

}  // namespace window
