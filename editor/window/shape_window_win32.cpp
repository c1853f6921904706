// The Shape view's window: the form makes the labels, this file lays them out for the window's
// size, paints the drawing and follows the pointer for the readouts.
#include "editor/window/shape_window_win32.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "editor/form/dpi_win32.h"
#include "editor/form/gdi_win32.h"
#include "editor/window/shape_paint_win32.h"
#include "editor/window/shape_window_layout.h"
#include "platform/wide_text_win32.h"

namespace window {
namespace {

constexpr wchar_t kClassName[] = L"VornalkShape";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;
constexpr int kMarginTwips = 360;

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

}  // namespace

ShapeWindow::ShapeWindow(std::function<void(bool)> onShown)
    : Form(kShapeLayout, kFonts, controls_, model_), controls_(kShapeLayout), onShown_(std::move(onShown)) {}

void ShapeWindow::Toggle(HINSTANCE instance, HWND owner) {
    if (!Hwnd()) {
        // Opened the first time beside the owner's right edge, inside the owner's work area.
        RECT outer{};
        GetWindowRect(owner, &outer);
        const int dpi = WindowDpi(owner);
        RECT size{0, 0, TwipsToPixels(kShapeClient.width, dpi), TwipsToPixels(kShapeClient.height, dpi)};
        AdjustWindowRectForDpi(size, kStyle, kExStyle | WS_EX_CONTROLPARENT, dpi);
        const int width = size.right - size.left;
        int x = outer.right, y = outer.top;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
            x = std::max(LONG(monitor.rcWork.left), std::min(LONG(x), monitor.rcWork.right - width));
            y = std::max(LONG(monitor.rcWork.top), LONG(y));
        }
        const std::wstring caption = platform::Widen(kShapeCaption);
        const FormFrame frame{.className = kClassName,
                              .caption = caption.c_str(),
                              .style = kStyle,
                              .exStyle = kExStyle,
                              .widthTwips = PixelsToTwips(width, dpi),
                              .heightTwips = kShapeClient.height,
                              .clientHeight = true};
        if (!Create(instance, frame, owner, x, y)) return;
        Layout();
    }
    Show(!Shown());
}

void ShapeWindow::Show(bool shown) {
    if (!Hwnd() || shown == Shown()) return;
    if (shown) {
        Rebuild();
        // Shown without taking the focus: the main window keeps it.
        SetWindowPos(Hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
    } else {
        ShowWindow(Hwnd(), SW_HIDE);
    }
    if (onShown_) onShown_(shown);
}

void ShapeWindow::Update(const shape::ShapeInputs& inputs) {
    if (inputs == inputs_) return;
    inputs_ = inputs;
    if (Shown()) Rebuild();
}

HFONT ShapeWindow::DrawingFont() {
    if (!fonts_ || fontsDpi_ != Dpi()) {
        fonts_ = std::make_unique<FontSet>(kFonts, Dpi());
        fontsDpi_ = Dpi();
    }
    return fonts_->Get(FontId::kDefault);
}

void ShapeWindow::Layout() {
    RECT client{};
    GetClientRect(Hwnd(), &client);
    const int width = PixelsToTwips(client.right, Dpi()), height = PixelsToTwips(client.bottom, Dpi());
    int drawingBottom = client.bottom;
    for (const ControlLayout& row : kShapeLayout) {
        const TwipRect place = ShapeLabelPlace(row.rect, width, height);
        const RECT px{Px(place.left), Px(place.top), Px(place.Right()), Px(place.Bottom())};
        MoveControl(row.id, px);
        drawingBottom = std::min(drawingBottom, int(px.top) - Px(kShapeDrawingGap));
    }
    drawing_ = {0, 0, client.right, std::max(0, drawingBottom)};
    Rebuild();
    InvalidateRect(Hwnd(), nullptr, FALSE);
}

void ShapeWindow::Rebuild() {
    if (!Hwnd()) return;
    ScreenDc screen(GetDC(nullptr));
    TEXTMETRICW tm{};
    if (screen) {
        ScopedSelection font(screen.Get(), DrawingFont());
        GetTextMetricsW(screen.Get(), &tm);
    }
    const shape::Canvas canvas{double(drawing_.right - drawing_.left), double(drawing_.bottom - drawing_.top),
                               double(Px(kMarginTwips)), double(std::max(1, int(tm.tmHeight)))};
    scene_ = shape::BuildScene(inputs_, canvas);
    MutableControls().SetText(ShapeId::kLblWarnings, Lines(scene_.warnings));
    ShowReadouts();
    InvalidateRect(Hwnd(), &drawing_, FALSE);
}

void ShapeWindow::ShowReadouts() {
    MutableControls().SetText(ShapeId::kLblReadouts, Lines(shape::ReadoutsFor(scene_, pointer_)));
    Render();
}

bool ShapeWindow::OnKeyDown(WPARAM key) {
    if (key != VK_F3) return false;
    Show(false);
    return true;
}

std::optional<LRESULT> ShapeWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return TRUE;  // the paint covers every pixel, through a bitmap
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) Layout();
            return std::nullopt;
        case WM_GETMINMAXINFO: {
            RECT least{0, 0, Px(kShapeMinWidth), Px(kShapeMinHeight)};
            AdjustWindowRectForDpi(least, kStyle, kExStyle | WS_EX_CONTROLPARENT, Dpi());
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {least.right - least.left, least.bottom - least.top};
            return 0;
        }
        case WM_MOUSEMOVE: {
            const POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
            if (!tracking_) {
                TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Hwnd(), 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            std::optional<shape::Pixel> now;
            if (PtInRect(&drawing_, p)) now = shape::Pixel{double(p.x - drawing_.left), double(p.y - drawing_.top)};
            const bool moved = now.has_value() != pointer_.has_value() ||
                               (now && (now->x != pointer_->x || now->y != pointer_->y));
            pointer_ = now;
            if (moved) ShowReadouts();
            return 0;
        }
        case WM_MOUSELEAVE:
            tracking_ = false;
            if (pointer_) {
                pointer_.reset();
                ShowReadouts();
            }
            return 0;
        case WM_CLOSE:
            Show(false);  // kept with its size and place for the next opening
            return 0;
    }
    return std::nullopt;
}

void ShapeWindow::PaintBackground(HDC dc, const RECT& client) {
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    MemoryDc memory(CreateCompatibleDC(dc));
    platform::Bitmap bitmap(CreateCompatibleBitmap(dc, width, height));
    if (!memory || !bitmap) return;
    ScopedSelection useBitmap(memory.Get(), bitmap.Get());
    FillRect(memory.Get(), &client, GetSysColorBrush(COLOR_BTNFACE));
    PaintScene(memory.Get(), drawing_, scene_, DrawingFont(), Dpi());
    BitBlt(dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace window
