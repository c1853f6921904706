// frmMain on Win32: the form of kLayout over the main window's model, with what only this window
// has: the wait cursor of the readings, the drag delay timer, the lines drawn between the corner
// buttons, the width that opens and closes the scenery panel, and the questions of closing.
#include "editor/window/main_window_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "editor/window/basic_scenery_port.h"
#include "editor/window/drag_win32.h"
#include "editor/window/form_win32.h"
#include "editor/window/layout.h"
#include "editor/window/main_window_model.h"
#include "editor/window/pictures_win32.h"
#include "platform/dialogs_win32.h"
#include "platform/timer_win32.h"

namespace window {
namespace {

constexpr wchar_t kClassName[] = L"VornalkMain";
constexpr wchar_t kCaption[] = L"Vornalk";
constexpr UINT_PTR kDragTimerId = 1;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Every reading blocks the window's thread until the simulator answers; the wait cursor shows
// for each one, also for a reading that follows the answer to "Update existing values?" (the
// message box leaves its own arrow behind).
class WaitCursorReader final : public readings::PositionReader {
public:
    explicit WaitCursorReader(readings::PositionReader& inner) : inner_(inner) {}
    float ReadLatitude() override { return Waiting(&readings::PositionReader::ReadLatitude); }
    float ReadLongitude() override { return Waiting(&readings::PositionReader::ReadLongitude); }
    float ReadGroundAltitude() override { return Waiting(&readings::PositionReader::ReadGroundAltitude); }

private:
    float Waiting(float (readings::PositionReader::*read)()) {
        HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        const float value = (inner_.*read)();
        SetCursor(previous);
        return value;
    }
    readings::PositionReader& inner_;
};

class MainWindow final : public Form {
public:
    MainWindow(readings::PositionReader& reader, const MainWindowHooks& hooks)
        : Form(kLayout, controls_, model_), hooks_(hooks), timer_(nullptr, kDragTimerId), reader_(reader),
          scenery_(controls_, dialogs_), model_(controls_, dialogs_, timer_, reader_, scenery_) {}

    bool Open(HINSTANCE instance, int showCommand);

private:
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The load step of the window, before the model starts.
    void OnCreated() override {
        if (hooks_.onLoad) hooks_.onLoad();
    }
    void OnRendered(bool full) override;
    void PaintBackground(HDC dc, const RECT& client) override;

    MainWindowHooks hooks_;
    platform::Win32Dialogs dialogs_;
    platform::Win32OneShotTimer timer_;
    WaitCursorReader reader_;
    ControlStore controls_{kLayout};
    BasicSceneryPort scenery_;  // the scenery side, built with the model
    MainWindowModel model_;
    platform::Icon bigIcon_, smallIcon_;
};

bool MainWindow::Open(HINSTANCE instance, int showCommand) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    bigIcon_ = MakeWindowIcon(GetSystemMetrics(SM_CXICON));
    smallIcon_ = MakeWindowIcon(GetSystemMetrics(SM_CXSMICON));

    // Created at its designed width; the model's start narrows it before it shows.
    const FormFrame frame{.className = kClassName,
                          .caption = kCaption,
                          .style = kWindowStyle,
                          .exStyle = 0,
                          .widthTwips = kDesignedWidthTwips,
                          .heightTwips = kClientHeight,
                          .clientHeight = true,
                          .bigIcon = bigIcon_.Get(),
                          .smallIcon = smallIcon_.Get()};
    if (!Create(instance, frame)) return false;

    model_.Start();
    Render();
    scenery_.AfterStart();
    Render();
    ShowWindow(Hwnd(), showCommand);
    UpdateWindow(Hwnd());
    SetFocus(Control(ControlId::kCmdNew));
    return true;
}

std::optional<LRESULT> MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_CREATE:
            timer_.SetWindow(Hwnd());
            dialogs_.SetOwner(Hwnd());
            return std::nullopt;  // the form creates the controls
        case WM_TIMER:
            if (wParam != kDragTimerId) return std::nullopt;
            if (timer_.TakeTick()) Dispatch(Event::TimerTick());
            return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION: {
            // Also the end of the session closes the window only after its questions, so that
            // unsaved scenery edits are not lost silently; a refusal holds the session open.
            Drag().Abandon();
            const bool closes = model_.OnCloseRequest();
            Render();
            if (closes) DestroyWindow(Hwnd());
            return msg == WM_CLOSE ? 0 : (closes ? TRUE : FALSE);
        }
        case WM_DESTROY:
            timer_.Disarm();
            PostQuitMessage(0);
            return 0;
    }
    return std::nullopt;
}

void MainWindow::OnRendered(bool full) {
    const std::vector<int> widths = MutableControls().TakeWidthSteps();
    for (size_t i = 0; i < widths.size(); ++i) {
        SetOuterWidth(widths[i]);
        // The panel opens and closes in visible steps.
        if (widths.size() > 1 && IsWindowVisible(Hwnd())) UpdateWindow(Hwnd());
    }
    if (full) SetOuterWidth(controls_.WidthTwips());
}

void MainWindow::PaintBackground(HDC dc, const RECT& client) {
    // The dividing line between the panels, etched.
    const int x = Px(kDividerX);
    {
        platform::Pen shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
        platform::Pen light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
        ScopedSelection dark(dc, shadow.Get());
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, client.bottom);
        ScopedSelection bright(dc, light.Get());
        MoveToEx(dc, x + 1, 0, nullptr);
        LineTo(dc, x + 1, client.bottom);
    }

    // The sides of the area between the corner buttons' centres.
    LOGBRUSH lb{BS_SOLID, kLineBlue, 0};
    platform::Pen blue(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                                    DWORD(std::max(2, Px(kCornerLineTwips))), &lb, 0, nullptr));
    ScopedSelection pen(dc, blue.Get());
    for (const CornerLine& line : kCornerLines) {
        const TwipPoint a = Centre(FindLayout(line.from)->rect);
        const TwipPoint b = Centre(FindLayout(line.to)->rect);
        MoveToEx(dc, Px(a.x), Px(a.y), nullptr);
        LineTo(dc, Px(b.x), Px(b.y));
    }
}

}  // namespace

int RunMainWindow(void* instance, int showCommand, readings::PositionReader& reader, const MainWindowHooks& hooks) {
    auto window = std::make_unique<MainWindow>(reader, hooks);
    if (!window->Open(static_cast<HINSTANCE>(instance), showCommand)) return 1;
    return Form::RunMessageLoop();
}

}  // namespace window
