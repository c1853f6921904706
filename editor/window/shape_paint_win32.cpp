// GDI drawing of a scene. Scene coordinates are pixels of the canvas with its top left at 0, 0.
#include "editor/window/shape_paint_win32.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editor/form/gdi_win32.h"
#include "editor/window/form_names.h"
#include "platform/wide_text_win32.h"

namespace window {
namespace {

COLORREF Colour(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

struct Painter {
    HDC dc;
    POINT origin;
    int dpi;

    int Scaled(int px) const { return std::max(1, MulDiv(px, dpi, 96)); }
    POINT At(shape::Pixel p) const { return {origin.x + LONG(std::lround(p.x)), origin.y + LONG(std::lround(p.y))}; }
    void Text(shape::Pixel at, const std::string& text, COLORREF colour, UINT align = TA_LEFT | TA_TOP) const {
        const std::wstring wide = platform::Widen(text);
        SetTextColor(dc, colour);
        SetTextAlign(dc, align);
        const POINT p = At(at);
        TextOutW(dc, p.x, p.y, wide.c_str(), int(wide.size()));
    }
};

// Corner labels stand outside their corner: north ones above, south ones below, west ones to the
// left, east ones to the right.
void CornerLabel(const Painter& paint, shape::Pixel p, const std::string& name, COLORREF colour) {
    if (name.size() != 2) return;
    const double gap = paint.Scaled(4);
    const bool north = name[0] == 'N', west = name[1] == 'W';
    const shape::Pixel at{p.x + (west ? -gap : gap), p.y + (north ? -gap : gap)};
    paint.Text(at, name, colour, UINT((west ? TA_RIGHT : TA_LEFT) | (north ? TA_BOTTOM : TA_TOP)));
}

void DrawShape(const Painter& paint, const shape::DrawnShape& s) {
    const COLORREF colour = Colour(s.colour);
    const int width = paint.Scaled(s.strong ? 3 : 1);
    platform::Pen pen(CreatePen(PS_SOLID, width, colour));
    ScopedSelection usePen(paint.dc, pen.Get());
    std::vector<POINT> points;
    for (const shape::Pixel& p : s.points) points.push_back(paint.At(p));
    if (s.outline) {
        platform::Brush hatch(CreateHatchBrush(HS_BDIAGONAL, colour));
        ScopedSelection useBrush(paint.dc, s.strong ? hatch.Get() : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        Polygon(paint.dc, points.data(), int(points.size()));
    }
    // Corners as small squares.
    platform::Brush fill(CreateSolidBrush(colour));
    const int r = paint.Scaled(s.outline ? 2 : 3);
    for (const POINT& p : points) {
        const RECT dot{p.x - r, p.y - r, p.x + r + 1, p.y + r + 1};
        FillRect(paint.dc, &dot, fill.Get());
    }
    for (size_t i = 0; i < s.points.size() && i < s.cornerLabels.size(); ++i)
        CornerLabel(paint, s.points[i], s.cornerLabels[i], colour);
}

// The key and the warnings, over every line, on the drawing's background so that lines crossing
// them do not hide them.
void DrawLabels(const Painter& paint, const shape::DrawnShape& s, int lineHeight) {
    SetBkMode(paint.dc, OPAQUE);
    SetBkColor(paint.dc, GetSysColor(COLOR_WINDOW));
    paint.Text(s.labelAt, s.label, Colour(s.colour));
    for (size_t i = 0; i < s.warnings.size(); ++i)
        paint.Text({s.labelAt.x, s.labelAt.y + double(lineHeight) * double(i + 1)}, s.warnings[i],
                   Colour(shape::kWarningColour));
    SetBkMode(paint.dc, TRANSPARENT);
}

void DrawScaleBar(const Painter& paint, const shape::ScaleBar& bar) {
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    platform::Pen pen(CreatePen(PS_SOLID, paint.Scaled(2), ink));
    ScopedSelection usePen(paint.dc, pen.Get());
    const POINT a = paint.At(bar.start), b = paint.At({bar.start.x + bar.lengthPx, bar.start.y});
    const int tick = paint.Scaled(4);
    MoveToEx(paint.dc, a.x, a.y - tick, nullptr);
    LineTo(paint.dc, a.x, a.y);
    LineTo(paint.dc, b.x, b.y);
    LineTo(paint.dc, b.x, b.y - tick - 1);
    paint.Text({bar.start.x + bar.lengthPx + paint.Scaled(6), bar.start.y}, bar.text, ink, TA_LEFT | TA_BOTTOM);
}

void DrawNorthArrow(const Painter& paint, shape::Pixel tip, double length) {
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    platform::Pen pen(CreatePen(PS_SOLID, paint.Scaled(2), ink));
    platform::Brush fill(CreateSolidBrush(ink));
    ScopedSelection usePen(paint.dc, pen.Get());
    ScopedSelection useBrush(paint.dc, fill.Get());
    const POINT top = paint.At(tip), foot = paint.At({tip.x, tip.y + length});
    const int half = paint.Scaled(4), head = paint.Scaled(9);
    MoveToEx(paint.dc, foot.x, foot.y, nullptr);
    LineTo(paint.dc, top.x, top.y + head);
    const POINT arrow[3] = {top, {top.x - half, top.y + head}, {top.x + half, top.y + head}};
    Polygon(paint.dc, arrow, 3);
    paint.Text({tip.x, tip.y + length + paint.Scaled(2)}, "N", ink, TA_CENTER | TA_TOP);
}

}  // namespace

void PaintScene(HDC dc, const RECT& canvas, const shape::Scene& scene, HFONT font, int dpi) {
    FillRect(dc, &canvas, GetSysColorBrush(COLOR_WINDOW));
    ScopedSelection useFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const Painter paint{dc, {canvas.left, canvas.top}, dpi};
    if (scene.empty) {
        RECT box = canvas;
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        const std::wstring text = platform::Widen(std::string(shape::kNothingToDraw));
        DrawTextW(dc, text.c_str(), int(text.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int lineHeight = std::max(1, int(tm.tmHeight));
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, canvas.left, canvas.top, canvas.right, canvas.bottom);
    // The highlighted slot over the others, the labels over every shape.
    for (const shape::DrawnShape& s : scene.shapes)
        if (!s.strong) DrawShape(paint, s);
    for (const shape::DrawnShape& s : scene.shapes)
        if (s.strong) DrawShape(paint, s);
    for (const shape::DrawnShape& s : scene.shapes) DrawLabels(paint, s, lineHeight);
    DrawScaleBar(paint, scene.scale);
    DrawNorthArrow(paint, scene.north, scene.northLengthPx);
    RestoreDC(dc, saved);
}

}  // namespace window
