// frmMain on Win32: the form of kLayout over the main window's model, with what only this window
// has: the wait cursor of the readings, the drag delay timer, the lines drawn between the corner
// buttons, the width that opens and closes the scenery panel, and the questions of closing. The
// scenery side is built here over the registry, the file system and the saver, with the area
// table's list view and the ground altitude editor.
#include "editor/window/main_window_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "editor/form/area_list_win32.h"
#include "editor/form/dialog_win32.h"
#include "editor/form/drag_win32.h"
#include "editor/form/form_win32.h"
#include "editor/form/pictures_win32.h"
#include "editor/scenery/scenery_ports.h"
#include "editor/scenery/scenery_saver.h"
#include "editor/window/alt_editor_form.h"
#include "editor/window/alt_editor_layout.h"
#include "editor/window/form_pictures_win32.h"
#include "editor/window/main_window_layout.h"
#include "editor/window/main_window_model.h"
#include "editor/window/main_window_scenery_panel_port.h"
#include "editor/window/shape_window_inputs.h"
#include "editor/window/shape_window_layout.h"
#include "editor/window/shape_window_win32.h"
#include "platform/code_page_win32.h"
#include "platform/dialogs_win32.h"
#include "platform/file_system_win32.h"
#include "platform/registry_win32.h"
#include "platform/timer_win32.h"
#include "platform/wide_text_win32.h"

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
    float ReadLatitude(connection::ResultCode& result) override {
        return Waiting(&readings::PositionReader::ReadLatitude, result);
    }
    float ReadLongitude(connection::ResultCode& result) override {
        return Waiting(&readings::PositionReader::ReadLongitude, result);
    }
    float ReadGroundAltitude(connection::ResultCode& result) override {
        return Waiting(&readings::PositionReader::ReadGroundAltitude, result);
    }

private:
    float Waiting(float (readings::PositionReader::*read)(connection::ResultCode&), connection::ResultCode& result) {
        HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        const float value = (inner_.*read)(result);
        SetCursor(previous);
        return value;
    }
    readings::PositionReader& inner_;
};

class MainWindow final : public Form, private SceneryWindow {
public:
    MainWindow(readings::PositionReader& reader, const MainWindowHooks& hooks)
        : Form(kLayout, kFonts, controls_, model_),
          hooks_(hooks),
          timer_(nullptr, kDragTimerId),
          reader_(reader),
          fileBytes_(files_),
          saver_(files_, dialogs_, codePage_),
          list_(codePage_, [this](const Event& e) { Dispatch(e); }),
          scenery_(controls_, registry_, fileBytes_, dialogs_, saver_, codePage_, *this),
          model_(controls_, dialogs_, timer_, reader_, scenery_) {}

    bool Open(HINSTANCE instance, int showCommand);

private:
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreated() override { list_.Attach(Control(ControlId::kLstScenCFG), Dpi()); }
    void OnStarted() override { list_.MakeToolTip(); }
    void OnRendered(bool full) override;
    // F3 anywhere in the window opens and closes the Shape view, as its system menu item does.
    bool OnKeyDown(WPARAM key) override;
    void ToggleShapeView();
    void FillUncovered(LONG from);  // the client area right of `from`, in the window's colour
    void PaintBackground(HDC dc, const RECT& client) override;
    void DrawPicture(HDC dc, const RECT& face, PictureId picture, bool pressed, bool disabled) override {
        window::DrawPicture(dc, face, picture, pressed, disabled);
    }

    // The scenery side's requests. The focus and the editor wait until the window shows the
    // states of the event (its width above all).
    void ShowTable(const scenery::AreaTable& table) override { list_.ShowTable(table); }
    void ShowSelection(const scenery::AreaTable& table) override { list_.ShowSelection(table); }
    void ShowRow(const scenery::AreaTable& table, size_t row) override { list_.ShowRow(table, row); }
    void ShowToolTip(std::string_view title) override { list_.ShowToolTip(title); }
    void Focus(ControlId id) override { pendingFocus_ = id; }
    void OpenAltitudeEditor(std::string_view slotText) override { pendingEditor_ = std::string(slotText); }
    void OpenEditor(const std::string& slotText);

    MainWindowHooks hooks_;
    platform::Win32Dialogs dialogs_;
    platform::Win32OneShotTimer timer_;
    WaitCursorReader reader_;
    ControlStore controls_{kLayout};
    platform::Win32Registry registry_;
    platform::Win32FileSystem files_;
    scenery::FileSystemBytes fileBytes_;
    scenery::SceneryFileSaver saver_;
    platform::Win32CodePage codePage_;
    AreaListView list_;
    SceneryPanelPort scenery_;  // the scenery side, built with the model
    MainWindowModel model_;
    platform::Icon bigIcon_, smallIcon_;

    std::optional<ControlId> pendingFocus_;
    std::optional<std::string> pendingEditor_;
    platform::Win32Dialogs editorDialogs_;  // the editor's question is modal to the editor
    std::unique_ptr<Dialog> editor_;
    HINSTANCE instance_ = nullptr;
    // The Shape view, checked in the system menu while it is open.
    ShapeWindow shape_{[this](bool shown) {
        CheckMenuItem(GetSystemMenu(Hwnd(), FALSE), kShapeMenuCommand,
                      MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
    }};
};

bool MainWindow::Open(HINSTANCE instance, int showCommand) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    bigIcon_ = MakeWindowIcon(GetSystemMetrics(SM_CXICON));
    smallIcon_ = MakeWindowIcon(GetSystemMetrics(SM_CXSMICON));

    // The load step of the window, then the model's start: the window and its controls are made
    // as the start left them (the window narrowed), with nothing to show again before it shows.
    if (hooks_.onLoad) hooks_.onLoad();
    model_.Start();
    const FormFrame frame{.className = kClassName,
                          .caption = kCaption,
                          .style = kWindowStyle,
                          .exStyle = 0,
                          .widthTwips = controls_.WidthTwips(),
                          .heightTwips = kClientHeight,
                          .clientHeight = true,
                          .bigIcon = bigIcon_.Get(),
                          .smallIcon = smallIcon_.Get()};
    instance_ = instance;
    if (!Create(instance, frame)) return false;
    if (HMENU menu = GetSystemMenu(Hwnd(), FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kShapeMenuCommand, platform::Widen(kShapeMenuItem).c_str());
    }

    scenery_.AfterStart();
    Render();
    ShowWindow(Hwnd(), showCommand);
    UpdateWindow(Hwnd());
    SetFocus(Control(ControlId::kCmdNew));
    return true;
}

std::optional<LRESULT> MainWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (list_.OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
            return std::nullopt;
        }
        case WM_CREATE:
            timer_.SetWindow(Hwnd());
            dialogs_.SetOwner(Hwnd());
            return std::nullopt;  // the form creates the controls
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != kShapeMenuCommand) return std::nullopt;
            ToggleShapeView();
            return 0;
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

bool MainWindow::OnKeyDown(WPARAM key) {
    if (key != VK_F3) return false;
    ToggleShapeView();
    return true;
}

void MainWindow::ToggleShapeView() {
    shape_.Update(ShapeInputsOf(controls_));
    shape_.Toggle(instance_, Hwnd());
}

void MainWindow::OnRendered(bool full) {
    const std::vector<int> widths = MutableControls().TakeWidthSteps();
    const bool stepping = widths.size() > 1 && IsWindowVisible(Hwnd());
    RECT start{};
    GetClientRect(Hwnd(), &start);
    if (stepping) UpdateWindow(Hwnd());  // what the event changed in the part already shown
    for (int width : widths) {
        SetOuterWidth(width);
        // The panel opens and closes in visible steps: each step shows what the steps have
        // uncovered so far in the window's colour, and the controls there are painted once, after
        // the last step. Painting them at every step (the list view's rows above all) took about
        // 20 ms a step under Wine, a second for the fifty steps of opening the panel.
        if (stepping) FillUncovered(start.right);
    }
    if (full) SetOuterWidth(controls_.WidthTwips());
    if (std::optional<ControlId> focus = std::exchange(pendingFocus_, std::nullopt)) {
        HWND control = Control(*focus);
        if (control && IsWindowVisible(control) && IsWindowEnabled(control)) SetFocus(control);
    }
    if (std::optional<std::string> slotText = std::exchange(pendingEditor_, std::nullopt)) OpenEditor(*slotText);
    // Every event's states reach the Shape view at once (it takes no focus).
    if (shape_.Shown()) shape_.Update(ShapeInputsOf(controls_));
}

// Nothing right of `from` has been painted since the steps began: the fill covers no control's
// finished picture, and every control there is painted after the last step.
void MainWindow::FillUncovered(LONG from) {
    RECT now{};
    GetClientRect(Hwnd(), &now);
    if (now.right <= from) return;
    const RECT strip{from, now.top, now.right, now.bottom};
    if (HDC dc = GetDC(Hwnd())) {
        FillRect(dc, &strip, GetSysColorBrush(COLOR_BTNFACE));
        ReleaseDC(Hwnd(), dc);
    }
}

// frmGndAltEdit beside the selected Flatten slot; the main window stays disabled while it is open.
void MainWindow::OpenEditor(const std::string& slotText) {
    editor_.reset();
    editor_ = Dialog::OpenBeside(*this, SlotControl(scenery_.Panel().SelectedSlot()), kAltEditorDialog,
                                 [&](ControlStore& controls) {
                                     return std::make_unique<GndAltEditorForm>(controls, editorDialogs_, slotText,
                                                                               [this](const std::string& text) {
                                                                                   scenery_.ConfirmAltitude(text);
                                                                                   Render();
                                                                               });
                                 });
    if (editor_) editorDialogs_.SetOwner(editor_->Hwnd());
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

int RunMainWindow(HINSTANCE instance, int showCommand, readings::PositionReader& reader, const MainWindowHooks& hooks) {
    auto window = std::make_unique<MainWindow>(reader, hooks);
    if (!window->Open(instance, showCommand)) return 1;
    return Form::RunMessageLoop();
}

}  // namespace window
