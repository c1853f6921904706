#include "editor/window/form_pictures_win32.h"

#include <windows.h>

#include <algorithm>

#include "editor/form/pictures_win32.h"
#include "editor/window/form_pictures.h"

namespace window {

void DrawPicture(HDC dc, const RECT& r, form::PictureId picture, bool pressed, bool disabled) {
    const int shift = pressed ? 1 : 0;
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int cx = r.left + w / 2 + shift, cy = r.top + h / 2 + shift;
    const int s = std::max(2, std::min(w, h) / 4);  // half size of the glyph
    const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
    switch (Picture(picture)) {
        case Picture::kStepUp: {
            const POINT p[] = {{cx - s - 1, cy + s / 2 + 1}, {cx + s + 1, cy + s / 2 + 1}, {cx, cy - s / 2 - 2}};
            form::FillPolygon(dc, p, 3, ink);
            break;
        }
        case Picture::kStepDown: {
            const POINT p[] = {{cx - s - 1, cy - s / 2 - 1}, {cx + s + 1, cy - s / 2 - 1}, {cx, cy + s / 2 + 2}};
            form::FillPolygon(dc, p, 3, ink);
            break;
        }
        case Picture::kDelete: {
            const COLORREF red = disabled ? ink : RGB(192, 0, 0);
            form::ThickLine(dc, cx - s, cy - s, cx + s, cy + s, std::max(2, s / 2), red);
            form::ThickLine(dc, cx - s, cy + s, cx + s, cy - s, std::max(2, s / 2), red);
            break;
        }
        case Picture::kOpenPanel:
        case Picture::kClosePanel: {
            // A column of three arrow heads pointing to where the panel opens or closes.
            const int a = std::max(2, (w - 4) / 2);
            const int dir = Picture(picture) == Picture::kOpenPanel ? 1 : -1;
            for (int i = -1; i <= 1; ++i) {
                const int y = cy + i * (a * 3);
                const POINT p[] = {{cx - dir * a, y - a}, {cx - dir * a, y + a}, {cx + dir * a, y}};
                form::FillPolygon(dc, p, 3, ink);
            }
            break;
        }
        case Picture::kNone:
            break;
    }
}

}  // namespace window
