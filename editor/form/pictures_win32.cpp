// Drawn with GDI at the size asked for, so the pictures stay crisp at any DPI.
#include "editor/form/pictures_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace form {
namespace {

void FillBox(HDC dc, const RECT& r, COLORREF colour) {
    platform::Brush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
}

// A 32 x 32 monochrome cursor from a picture of characters: '#' black, '.' white, ' ' transparent.
using CursorArt = std::array<const char*, 32>;

Cursor MakeCursor(const CursorArt& art, int hotX, int hotY) {
    std::array<uint8_t, 128> andMask{};
    std::array<uint8_t, 128> xorMask{};
    for (int y = 0; y < 32; ++y) {
        const char* row = art[size_t(y)];
        bool ended = false;
        for (int x = 0; x < 32; ++x) {
            const char c = (ended || row[x] == '\0') ? ' ' : row[x];
            if (row[x] == '\0') ended = true;
            const size_t byte = size_t(y * 4 + x / 8);
            const uint8_t bit = uint8_t(0x80 >> (x % 8));
            if (c == ' ') andMask[byte] |= bit;
            if (c == '.') xorMask[byte] |= bit;
        }
    }
    return Cursor(CreateCursor(GetModuleHandleW(nullptr), hotX, hotY, 32, 32, andMask.data(), xorMask.data()));
}

constexpr CursorArt kDragArt = {
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      ##",
    "",
    "    # # # # # # # # # # #",
    "",
    "    #                   #",
    "       ##############",
    "    #  ##############   #",
    "",
    "    #                   #",
    "",
    "    # # # # # # # # # # #",
    "",
    "",
    "",
    "",
    "",
};

constexpr CursorArt kLineArt = {
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#  ##############",
    "      ##   #............#",
    "           #.########...#",
    "           #............#",
    "           #.######.###.#",
    "           #............#",
    "           #.#########..#",
    "           #............#",
    "           ##############",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

}  // namespace

void FillPolygon(HDC dc, const POINT* points, int count, COLORREF colour) {
    platform::Brush brush(CreateSolidBrush(colour));
    platform::Pen pen(CreatePen(PS_SOLID, 1, colour));
    ScopedSelection withBrush(dc, brush.Get());
    ScopedSelection withPen(dc, pen.Get());
    Polygon(dc, points, count);
}

void ThickLine(HDC dc, int x0, int y0, int x1, int y1, int width, COLORREF colour) {
    LOGBRUSH lb{BS_SOLID, colour, 0};
    platform::Pen pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND, DWORD(width), &lb, 0, nullptr));
    ScopedSelection withPen(dc, pen.Get());
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

Cursor MakeDragCursor() { return MakeCursor(kDragArt, 0, 0); }
Cursor MakeLineCursor() { return MakeCursor(kLineArt, 0, 0); }

platform::Icon MakeWindowIcon(int size) {
    MemoryDc dc;
    platform::Bitmap colour;
    if (const ScreenDc screen{GetDC(nullptr)}) {
        dc.Reset(CreateCompatibleDC(screen.Get()));
        colour.Reset(CreateCompatibleBitmap(screen.Get(), size, size));
    }
    platform::Bitmap mask(CreateBitmap(size, size, 1, 1, nullptr));  // all opaque once cleared
    if (!dc || !colour || !mask) return {};
    HDC mem = dc.Get();
    {
        ScopedSelection picture(mem, colour.Get());
        FillBox(mem, RECT{0, 0, size, size}, RGB(255, 255, 255));
        const int m = size / 5, b = std::max(3, size / 4);
        const int c0 = m + b / 2 - 1, c1 = size - m - b / 2;
        const int pen = std::max(2, size / 10);
        ThickLine(mem, c0, c0, c1, c0, pen, kLineBlue);
        ThickLine(mem, c1, c0, c1, c1, pen, kLineBlue);
        ThickLine(mem, c1, c1, c0, c1, pen, kLineBlue);
        ThickLine(mem, c0, c1, c0, c0, pen, kLineBlue);
        for (int corner = 0; corner < 4; ++corner) {
            const int x = (corner & 1) ? size - m - b : m - 1;
            const int y = (corner & 2) ? size - m - b : m - 1;
            FillBox(mem, RECT{x, y, x + b, y + b}, RGB(64, 64, 64));
            FillBox(mem, RECT{x + 1, y + 1, x + b - 1, y + b - 1}, RGB(192, 192, 192));
        }
    }
    {
        ScopedSelection clear(mem, mask.Get());
        PatBlt(mem, 0, 0, size, size, BLACKNESS);
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask.Get();
    info.hbmColor = colour.Get();
    return platform::Icon(CreateIconIndirect(&info));  // copies both bitmaps
}

}  // namespace form
