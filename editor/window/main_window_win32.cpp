// frmMain on Win32: controls made from kLayout, one window procedure and a few control subclasses
// that decode messages into MainWindowModel events, and Apply(), which shows the model's state.
#include "editor/window/main_window_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "editor/window/fonts_win32.h"
#include "editor/window/gdi_win32.h"
#include "editor/window/layout.h"
#include "editor/window/pictures_win32.h"
#include "platform/dialogs_win32.h"
#include "platform/timer_win32.h"
#include "platform/wide_text_win32.h"

namespace window {
namespace {

constexpr wchar_t kClassName[] = L"VornalkMain";
constexpr wchar_t kCaption[] = L"Vornalk";
// The ID under which the drag timer is made; Handle() compares WM_TIMER's wParam with it.
constexpr UINT_PTR kDragTimerId = 1;
// Together with ControlProc this identifies the subclass, so SetWindowSubclass and
// RemoveWindowSubclass must use the same value.
constexpr UINT_PTR kSubclassId = 1;
// Without a sizing border or a maximize box the user cannot resize the window; its width follows
// the model. OuterHeightPx needs the same style to work out the frame correctly.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr COLORREF kLineBlue = RGB(0, 0, 128);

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
    // The member pointer is called on inner_, and virtual dispatch picks the wrapped reader's own
    // override. The cursor in use before is put back once the value is there, so two readings in a
    // row each show the wait cursor.
    float Waiting(float (readings::PositionReader::*read)()) {
        HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        const float value = (inner_.*read)();
        SetCursor(previous);
        return value;
    }
    readings::PositionReader& inner_;
};

// The range test relies on the ten Flatten IDs being consecutive; Exclude is tested apart, so it
// may lie anywhere.
bool IsSlot(ControlId id) {
    return id == ControlId::kTxtExclude ||
           (uint16_t(id) >= uint16_t(TxtFlatten(0)) && uint16_t(id) <= uint16_t(TxtFlatten(9)));
}

// Class and styles of a control of the given kind.
struct Made {
    const wchar_t* cls;
    DWORD style;
    DWORD exStyle;
};

// Maps a layout row to a Win32 class and its styles. Hidden and disabled are not handled here:
// CreateControls adds those from the row's flags.
Made ClassFor(const ControlLayout& row, bool groupStart) {
    DWORD common = WS_CHILD | WS_CLIPSIBLINGS | (groupStart ? WS_GROUP : 0);
    switch (row.kind) {
        case ControlKind::kButton:
            return {WC_BUTTONW, common | WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, 0};
        case ControlKind::kPictureButton:
            return {WC_BUTTONW, common | WS_TABSTOP | BS_OWNERDRAW, 0};
        case ControlKind::kOption:
            // Not automatic: the model decides which option is selected.
            return {WC_BUTTONW, common | (groupStart ? WS_TABSTOP : 0) | BS_RADIOBUTTON, 0};
        case ControlKind::kCheck:
            // Not automatic either: a click just sends BN_CLICKED, and the mark changes when
            // ApplyControl shows the model's state.
            return {WC_BUTTONW, common | WS_TABSTOP | BS_CHECKBOX, 0};
        case ControlKind::kFrame:
            // A frame overlaps the controls it holds, so it is the one kind without
            // WS_CLIPSIBLINGS. CreateControls also moves frames to the bottom of the order.
            return {WC_BUTTONW, (common & ~DWORD(WS_CLIPSIBLINGS)) | BS_GROUPBOX, 0};
        case ControlKind::kLabel: {
            const DWORD align = row.align == Align::kRight    ? SS_RIGHT
                                : row.align == Align::kCenter ? SS_CENTER
                                                              : SS_LEFT;
            // SS_NOPREFIX shows an "&" in a label as it is instead of underlining the next letter.
            return {WC_STATICW, common | SS_NOPREFIX | align, 0};
        }
        case ControlKind::kEdit: {
            const DWORD align = row.align == Align::kRight    ? ES_RIGHT
                                : row.align == Align::kCenter ? ES_CENTER
                                                              : ES_LEFT;
            // This is only the starting state; ApplyControl later switches it with EM_SETREADONLY
            // to follow the model's locked flag.
            const DWORD locked = (row.flags & kLocked) ? ES_READONLY : 0;
            return {WC_EDITW, common | WS_TABSTOP | ES_AUTOHSCROLL | align | locked, WS_EX_CLIENTEDGE};
        }
        case ControlKind::kListView:
            return {WC_LISTVIEWW, common | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                    WS_EX_CLIENTEDGE};
    }
    return {WC_STATICW, common, 0};
}

// The buffer has one character more than the reported length for the terminator. The result is cut
// to the count really copied, since the reported length may be larger than the text.
std::wstring WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(size_t(std::max(n, 0)) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(size_t(std::max(got, 0)));
    return text;
}

// Captions in the layout use "\n" between lines; Win32 statics want CR LF.
std::wstring CaptionText(std::string_view utf8) {
    // "a\nb" has three characters and comes out as four, with CR before LF. ApplyControl converts
    // the model's text the same way before comparing it with the control's.
    std::wstring wide = platform::Widen(utf8), out;
    for (wchar_t c : wide) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

// Each input message becomes a model event followed by Apply(), which shows whatever the event
// changed. The controls hold no state of their own that counts: on any difference the model wins.
// Apply() may itself start or stop a drag, whose steps send further events and call Apply() again.
class MainWindow {
public:
    MainWindow(HINSTANCE instance, readings::PositionReader& reader, const MainWindowHooks& hooks)
        : instance_(instance), hooks_(hooks), timer_(nullptr, kDragTimerId), reader_(reader),
          model_(dialogs_, timer_, reader_) {
        model_.SetSceneryPanel(hooks.sceneryPanel);
    }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Create(int showCommand);
    int Run();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref);
    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleControl(HWND hwnd, ControlId id, UINT msg, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void CreateToolTips();
    void PlaceControls();  // positions and fonts at the current DPI
    void OnDpiChanged(int dpi, const RECT& suggested);
    int Px(int twips) const { return TwipsToPixels(twips, dpi_); }
    // The layout IDs double as child window IDs. The result is null for a control that could not
    // be created, so most callers test it.
    HWND Control(ControlId id) const { return GetDlgItem(hwnd_, int(id)); }
    int OuterHeightPx() const;

    // Show the model's state: every control (full) or those changed since the last call.
    void Apply(bool full = false);
    void ApplyControl(const ControlLayout& row);
    void SetWidth(int twips);

    void OnCommand(ControlId id, WORD code, HWND control);
    void OnTextChanged(HWND edit, ControlId id);
    void Paint();
    void ExcludeShownControls(HDC dc);
    void EraseBackground(HDC dc);
    LRESULT ControlColours(UINT msg, HDC dc, HWND control);

    // The line button's manual drag.
    void BeginDrag();
    void DragMove();
    void Drop();
    void AbandonDrag();
    std::optional<ControlId> ControlUnder(POINT screen) const;

    HINSTANCE instance_;
    MainWindowHooks hooks_;
    // Dialogs, timer and reader are declared before model_, which is built with references to
    // them. Members are destroyed in reverse order, so the model goes first; keep this order.
    platform::Win32Dialogs dialogs_;
    platform::Win32OneShotTimer timer_;
    WaitCursorReader reader_;
    MainWindowModel model_;

    HWND hwnd_ = nullptr;
    HWND toolTips_ = nullptr;
    int dpi_ = 96;
    std::unique_ptr<FontSet> fonts_;
    UniqueCursor dragCursor_, lineCursor_;
    UniqueIcon bigIcon_, smallIcon_;
    std::vector<std::wstring> tipTexts_;  // the tool tip control keeps pointers into these
    // What each row's highlight looks like on screen, by layout row. ApplyControl updates it and
    // ControlColours reads it while painting.
    std::array<bool, kLayoutCount> highlighted_{};

    bool applying_ = false;  // texts set by Apply() raise EN_CHANGE; those are not user edits
    bool dragging_ = false;
    // The control that last received kEnter and is still owed a kLeave; empty while the pointer is
    // over no usable control.
    std::optional<ControlId> dragTarget_;
    // The caret of txtGndAlt as the user left it, for putting it back after an undone edit.
    std::optional<int> typedCaret_;
    int typedLength_ = 0;
    HWND lastFocus_ = nullptr;  // the control that had the focus when the window was left
};

// Gives the position in kLayout, which is not the model's index into its own states. kLayoutCount
// means the ID has no row.
size_t RowIndex(ControlId id) {
    for (size_t i = 0; i < kLayoutCount; ++i)
        if (kLayout[i].id == id) return i;
    return kLayoutCount;
}

bool MainWindow::Create(int showCommand) {
    // ICC_BAR_CLASSES brings in the tool tip class and ICC_LISTVIEW_CLASSES the list view;
    // creating either control would fail without its class registered.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);

    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Guards the pixel conversions against a failed query; 96 is the standard resolution of
    // Windows at 100 percent.
    if (dpi_ <= 0) dpi_ = 96;

    bigIcon_ = MakeWindowIcon(GetSystemMetrics(SM_CXICON));
    smallIcon_ = MakeWindowIcon(GetSystemMetrics(SM_CXSMICON));
    dragCursor_ = MakeDragCursor();
    lineCursor_ = MakeLineCursor();

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance_;
    // The window class only refers to the icons, so the members that own them must live as long as
    // the window.
    wc.hIcon = static_cast<HICON>(bigIcon_.get());
    wc.hIconSm = static_cast<HICON>(smallIcon_.get());
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc)) return false;

    // Created at its designed width; the model's start narrows it before it shows.
    const int width = Px(kDesignedWidthTwips);
    // Passing this lets WindowProc find the object in WM_NCCREATE. WM_CREATE is handled before the
    // call returns, so the controls and tool tips already exist when the model starts below.
    if (!CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, kCaption, kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                         width, OuterHeightPx(), nullptr, nullptr, instance_, this))
        return false;

    model_.Start();
    // A full pass is needed because the model reports differences from its own defaults, not from
    // the layout: a control that no setter changed would otherwise keep its layout state.
    Apply(true);
    if (hooks_.afterStart) {
        // The hook works on the model directly, so its changes need a second Apply(), still before
        // the window is shown.
        hooks_.afterStart(model_);
        Apply();
    }
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    SetFocus(Control(ControlId::kCmdNew));
    return true;
}

int MainWindow::OuterHeightPx() const {
    // Turns the wanted client height into an outer height. The adjusted top is negative by the
    // caption and border, hence bottom minus top. The width in the rectangle does not affect the
    // result.
    RECT r{0, 0, Px(kDesignedWidthTwips), Px(kClientHeight)};
    AdjustWindowRectExForDpi(&r, kWindowStyle, FALSE, WS_EX_CONTROLPARENT, UINT(dpi_));
    return r.bottom - r.top;
}

int MainWindow::Run() {
    MSG msg;
    // The loop ends on WM_QUIT, for which GetMessageW returns 0, and also on its error value -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Gives the window the Tab and arrow keys of a dialog. A message handled there must not be
        // dispatched a second time.
        if (hwnd_ && IsDialogMessageW(hwnd_, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

void MainWindow::CreateControls() {
    // The fonts must exist before PlaceControls, which asks for one per row.
    fonts_ = std::make_unique<FontSet>(dpi_);
    for (size_t i = 0; i < kLayoutCount; ++i) {
        const ControlLayout& row = kLayout[i];
        // An option starts a group unless it follows another option; every other control
        // starts its own group, so that arrow keys move only within an option group.
        const bool groupStart = row.kind != ControlKind::kOption || i == 0 ||
                                kLayout[i - 1].kind != ControlKind::kOption || kLayout[i - 1].frame != row.frame ||
                                row.id == ControlId::kOptFSVers0;
        const Made made = ClassFor(row, groupStart);
        const std::wstring caption = CaptionText(row.caption);
        const DWORD visible = (row.flags & kHidden) ? 0 : WS_VISIBLE;
        const DWORD disabled = (row.flags & kDisabled) ? WS_DISABLED : 0;
        HWND control = CreateWindowExW(made.exStyle, made.cls, caption.c_str(), made.style | visible | disabled,
                                       Px(row.rect.left), Px(row.rect.top), Px(row.rect.width), Px(row.rect.height),
                                       hwnd_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.id)), instance_,
                                       nullptr);
        // A control that fails to be created is left out, and the rest of the window still comes
        // up.
        if (!control) continue;
        if (row.kind == ControlKind::kListView)
            SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // These controls need mouse messages that no WM_COMMAND carries: press, move and release
        // on the line button, clicks in the text boxes. The subclass gets this object as its
        // reference value.
        const bool subclassed = row.id == ControlId::kCmdDragLine || row.id == ControlId::kTxtGndAlt || IsSlot(row.id);
        if (subclassed) SetWindowSubclass(control, ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    PlaceControls();
    // Frames go to the bottom of the order: the controls they hold clip their siblings, and a
    // frame above them would hide them.
    for (const ControlLayout& row : kLayout)
        if (row.kind == ControlKind::kFrame)
            SetWindowPos(Control(row.id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::PlaceControls() {
    for (const ControlLayout& row : kLayout) {
        HWND control = Control(row.id);
        if (!control) continue;
        // SWP_NOZORDER keeps the frames at the bottom when controls are placed again after a
        // change of resolution.
        SetWindowPos(control, nullptr, Px(row.rect.left), Px(row.rect.top), Px(row.rect.width), Px(row.rect.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // A control keeps the font handle without copying the font, so the FontSet must outlive
        // its use by every control.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Get(row.font)), FALSE);
    }
}

// Moved to a screen of another resolution: the same twips in that screen's pixels.
void MainWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    auto fonts = std::make_unique<FontSet>(dpi_);
    std::swap(fonts, fonts_);
    PlaceControls();  // the old fonts go only after every control has the new ones
    // The position comes from the system's suggestion, but the size is worked out again: the width
    // from the model's twips, the height with the frame's thickness at the new resolution.
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, Px(model_.WidthTwips()), OuterHeightPx(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void MainWindow::CreateToolTips() {
    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_,
                                nullptr);
    if (!toolTips_) return;
    // Setting a maximum width also lets a tip run over several lines, including at line breaks in
    // its text.
    SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, Px(6000));
    // The vector must not grow while tips are added: moving a short string also moves its
    // characters, which sit inside the object, and earlier pointers would dangle. One tip per row
    // at most makes kLayoutCount enough.
    tipTexts_.reserve(kLayoutCount);
    for (const ControlLayout& row : kLayout) {
        if (row.toolTip.empty()) continue;
        tipTexts_.push_back(platform::Widen(row.toolTip));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // TTF_IDISHWND says that uId is a window handle, not a number. TTF_SUBCLASS lets the tool
        // tip watch that control's mouse messages by itself, so the message loop relays nothing.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(Control(row.id));
        tool.lpszText = tipTexts_.back().data();
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void MainWindow::Apply(bool full) {
    // Taken in a full pass too, so that the next Apply() does not go through the same changes
    // again.
    std::vector<ControlId> changed = model_.TakeChanged();
    // While this is set, OnCommand drops every notification, so texts written here do not come
    // back to the model as user edits.
    applying_ = true;
    if (full) {
        for (const ControlLayout& row : kLayout) ApplyControl(row);
    } else {
        for (ControlId id : changed) {
            const ControlLayout* row = FindLayout(id);
            if (!row) continue;
            ApplyControl(*row);
            // A frame enables or disables what it holds.
            if (row->kind == ControlKind::kFrame)
                for (const ControlLayout& inner : kLayout)
                    if (inner.frame == id) ApplyControl(inner);
        }
    }
    applying_ = false;

    const std::vector<int> widths = model_.TakeWidthSteps();
    // Plays the recorded widths in order. Closing the panel from its designed width gives 49 of
    // them, and each is painted at once so the narrowing can be seen; a single width needs no
    // forced paint.
    for (size_t i = 0; i < widths.size(); ++i) {
        SetWidth(widths[i]);
        // The panel opens and closes in visible steps.
        if (widths.size() > 1 && IsWindowVisible(hwnd_)) UpdateWindow(hwnd_);
    }
    // Covers a full pass for which the model recorded no width step.
    if (full) SetWidth(model_.WidthTwips());

    // Comes last because BeginDrag and AbandonDrag call Apply() again. The request is cleared when
    // taken, so the nested call does not start or end the drag twice, and applying_ is already
    // false.
    switch (model_.TakeDragRequest()) {
        case DragRequest::kStart: BeginDrag(); break;
        case DragRequest::kEnd: AbandonDrag(); break;
        case DragRequest::kNone: break;
    }
}

// Compares each property with what the control really has and writes only differences. This avoids
// flicker and leaves the caret alone when the text is unchanged.
void MainWindow::ApplyControl(const ControlLayout& row) {
    HWND control = Control(row.id);
    if (!control) return;
    const ControlState& state = model_.State(row.id);

    // Without a text in the model the control keeps its caption from the layout.
    if (state.text) {
        const std::wstring wanted = CaptionText(*state.text);
        const std::wstring shown = WindowText(control);
        if (wanted != shown) {
            SetWindowTextW(control, wanted.c_str());
            if (row.id == ControlId::kTxtGndAlt) {
                // An undone edit keeps the caret where the user typed; a text set by the program
                // puts it at the end.
                int caret = int(wanted.size());
                // Moves the caret back by the number of characters the undo removed. Typing x into
                // "12" gives "1x2" with the caret at 2 and length 3; back at "12", the caret is 2
                // - (3 - 2) = 1, where it was before. The clamp keeps it inside the text.
                if (typedCaret_) caret = std::clamp(*typedCaret_ - (typedLength_ - int(wanted.size())), 0, caret);
                SendMessageW(control, EM_SETSEL, WPARAM(caret), LPARAM(caret));
            }
        }
    }
    if (row.kind == ControlKind::kOption || row.kind == ControlKind::kCheck) {
        const WPARAM check = state.checked ? BST_CHECKED : BST_UNCHECKED;
        if (SendMessageW(control, BM_GETCHECK, 0, 0) != LRESULT(check)) SendMessageW(control, BM_SETCHECK, check, 0);
    }
    if (row.kind == ControlKind::kEdit) {
        const bool readOnly = (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0;
        if (readOnly != state.locked) SendMessageW(control, EM_SETREADONLY, state.locked ? TRUE : FALSE, 0);
    }
    // A frame's flag is combined here rather than stored in its contents, so each control's own
    // enabled flag survives while its frame is off.
    const bool frameEnabled = row.frame == kNoFrame || model_.State(row.frame).enabled;
    const bool enabled = state.enabled && frameEnabled;
    if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled ? TRUE : FALSE);

    // The layout flag kNeverShown wins over the model's visible flag.
    const bool visible = state.visible && !(row.flags & kNeverShown);
    // Tests the control's own style bit, not IsWindowVisible, which is false for every child while
    // the main window is still hidden, as it is during the first Apply(true). SW_SHOWNA shows the
    // control without activating it.
    if ((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0 ? !visible : visible)
        ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);

    const size_t index = RowIndex(row.id);
    // Win32 text boxes have no highlight of their own, so the flag is kept here and the control
    // repainted; ControlColours then chooses the colours.
    if (index < kLayoutCount && highlighted_[index] != state.highlighted) {
        highlighted_[index] = state.highlighted;
        InvalidateRect(control, nullptr, TRUE);
    }
}

void MainWindow::SetWidth(int twips) {
    RECT r;
    GetWindowRect(hwnd_, &r);
    // The model's width is the outer width, borders included. At 96 DPI, with 1440 twips to the
    // inch, 9675 twips are 645 pixels.
    const int width = Px(twips);
    if (r.right - r.left != width)
        SetWindowPos(hwnd_, nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The first chance to tie the object to the window. hwnd_ is set here because WM_CREATE
    // already uses it, before CreateWindowExW has returned the handle.
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when there is no
    // object yet.
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Nothing may escape into the system's dispatcher.
    try {
        return self->Handle(msg, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT MainWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            // The timer and the dialogs learn their window first. The controls must come before
            // the tool tips, which are registered by control handle.
            timer_.SetWindow(hwnd_);
            dialogs_.SetOwner(hwnd_);
            CreateControls();
            CreateToolTips();
            if (hooks_.onLoad) hooks_.onLoad();
            return 0;
        case WM_COMMAND:
            // lParam is the handle of the sending control. It is zero for commands from menus and
            // accelerators, which are ignored.
            if (lParam) OnCommand(ControlId(LOWORD(wParam)), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // A list view reports clicks by WM_NOTIFY, not by BN_CLICKED, so this click does not
            // pass through OnCommand.
            if (header->idFrom == UINT_PTR(ControlId::kLstScenCFG) && header->code == NM_CLICK) {
                model_.OnClick(ControlId::kLstScenCFG);
                Apply();
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == kDragTimerId) {
                // Stopping a timer does not remove a WM_TIMER already in the queue, so the timer
                // object decides whether this tick still counts.
                if (timer_.TakeTick()) {
                    model_.OnTimerTick();
                    Apply();
                }
                return 0;
            }
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const Picture picture = PictureOf(ControlId(item->CtlID));
            if (item->CtlType != ODT_BUTTON || picture == Picture::kNone) break;
            DrawPictureButton(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom,
                              picture, (item->itemState & ODS_SELECTED) != 0, (item->itemState & ODS_DISABLED) != 0,
                              (item->itemState & ODS_FOCUS) != 0);
            return TRUE;
        }
        case WM_ACTIVATE:
            // The focus comes back to the control that had it (a message box or another
            // program took it meanwhile).
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                // Only a control of this window is remembered; focus held elsewhere leaves the
                // earlier value.
                if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_) &&
                       IsWindowVisible(lastFocus_)) {
                SetFocus(lastFocus_);
                // Returning here skips the default handling, which would move the focus to the
                // main window itself.
                return 0;
            }
            break;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            return ControlColours(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SETCURSOR:
            // A child's WM_SETCURSOR is offered to its parent first. TRUE ends the handling there,
            // so the text box does not set its own cursor afterwards.
            if (reinterpret_cast<HWND>(wParam) == Control(ControlId::kTxtCFGLine) && LOWORD(lParam) == HTCLIENT &&
                lineCursor_) {
                SetCursor(static_cast<HCURSOR>(lineCursor_.get()));
                return TRUE;
            }
            break;
        case WM_ERASEBKGND:
            EraseBackground(reinterpret_cast<HDC>(wParam));
            return TRUE;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION: {
            // Also the end of the session closes the window only after its questions, so that
            // unsaved scenery edits are not lost silently; a refusal holds the session open.
            if (dragging_) AbandonDrag();
            const bool closes = model_.OnCloseRequest();
            Apply();
            if (closes) DestroyWindow(hwnd_);
            // The two messages expect different answers: WM_CLOSE just 0, WM_QUERYENDSESSION
            // whether the session may end.
            return msg == WM_CLOSE ? 0 : (closes ? TRUE : FALSE);
        }
        case WM_DESTROY:
            // Stopped while the window still exists, since the timer belongs to it. The quit
            // message then ends Run() with code 0.
            timer_.Disarm();
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void MainWindow::OnCommand(ControlId id, WORD code, HWND control) {
    if (applying_) return;
    const ControlLayout* row = FindLayout(id);
    if (!row) return;
    if (row->kind == ControlKind::kEdit) {
        // The altitude box is the one edit whose changes reach the model; the other notifications
        // of text boxes end here.
        if (code == EN_CHANGE && id == ControlId::kTxtGndAlt) OnTextChanged(control, id);
        return;
    }
    if (code != BN_CLICKED) return;
    // The line button is driven by its mouse events (see HandleControl).
    if (id == ControlId::kCmdDragLine) return;
    if (row->kind == ControlKind::kButton || row->kind == ControlKind::kPictureButton ||
        row->kind == ControlKind::kOption || row->kind == ControlKind::kCheck) {
        // For options and check boxes the control has not changed its mark at this point; Apply()
        // shows the result, also when the model refuses the click.
        model_.OnClick(id);
        Apply();
    }
}

void MainWindow::OnTextChanged(HWND edit, ControlId id) {
    const std::wstring text = WindowText(edit);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // After typing nothing is selected, so the end of the selection is the caret. Position and
    // length are stored before the model sees the text, because ApplyControl needs both if the
    // edit is undone.
    typedCaret_ = int(end);
    typedLength_ = int(text.size());
    model_.OnTextChanged(id, platform::Narrow(text));
    Apply();
    // Apply() puts back the model's text when the edit was refused; it must also show it when
    // the model kept the same text (so reported no change) while the box shows another one.
    const ControlState& state = model_.State(id);
    if (state.text) {
        applying_ = true;
        if (const ControlLayout* row = FindLayout(id)) ApplyControl(*row);
        applying_ = false;
    }
    // From here on a text set by the program puts the caret at the end again.
    typedCaret_.reset();
}

LRESULT CALLBACK MainWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref) {
    auto* self = reinterpret_cast<MainWindow*>(ref);
    // WM_NCDESTROY is the last message a window gets, so the subclass is removed here and the
    // message still passed on below.
    if (msg == WM_NCDESTROY) RemoveWindowSubclass(hwnd, ControlProc, kSubclassId);
    try {
        return self->HandleControl(hwnd, ControlId(GetDlgCtrlID(hwnd)), msg, wParam, lParam);
    } catch (...) {
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT MainWindow::HandleControl(HWND hwnd, ControlId id, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (id == ControlId::kCmdDragLine) {
        switch (msg) {
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_RBUTTONDOWN:
            case WM_RBUTTONDBLCLK:
            case WM_MBUTTONDOWN:
            case WM_MBUTTONDBLCLK:
                // A second mouse button pressed during a drag is swallowed, so it cannot start
                // another press.
                if (dragging_) return 0;
                model_.OnMouseDown(id);
                Apply();
                // Only the left button presses the button visibly (and captures the mouse).
                if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
                    return DefSubclassProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
                // The button does not capture the mouse for the right and middle buttons. Without
                // this, a release outside the button would go to another window and the model
                // would miss it.
                SetCapture(hwnd);
                return 0;
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP: {
                // Any mouse button's release ends the drag as a drop, whichever button began it.
                if (dragging_) {
                    Drop();
                    return 0;
                }
                LRESULT result = 0;
                if (msg == WM_LBUTTONUP) {
                    // The default handling runs first, so the button pops up and gives back the
                    // capture before the model acts. The BN_CLICKED it may send is ignored in
                    // OnCommand.
                    result = DefSubclassProc(hwnd, msg, wParam, lParam);
                } else if (GetCapture() == hwnd) {
                    ReleaseCapture();
                }
                model_.OnMouseUp(id);
                Apply();
                return result;
            }
            case WM_MOUSEMOVE:
                if (dragging_) {
                    DragMove();
                    return 0;
                }
                model_.OnMouseMove(id);
                Apply();
                break;
            case WM_CAPTURECHANGED:
                // lParam names the window that gets the capture. The button taking it again, as in
                // BeginDrag, is no loss.
                if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd) AbandonDrag();
                break;
            // No keyboard action: the line is built by a release of a mouse button only.
        }
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    if (id == ControlId::kTxtGndAlt && msg == WM_LBUTTONUP) {
        // The box handles the release first and so ends its own mouse tracking before the model
        // reacts to the click.
        LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        model_.OnClick(id);
        Apply();
        return result;
    }
    // Text boxes send no click notification, so the press itself counts. Windows sends press,
    // release, then the double-click message, so a double-click reaches the model as OnClick
    // followed by OnDoubleClick.
    if (IsSlot(id) && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) {
        LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
        if (msg == WM_LBUTTONDOWN) {
            model_.OnClick(id);
        } else {
            model_.OnDoubleClick(id);
        }
        Apply();
        return result;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

LRESULT MainWindow::ControlColours(UINT msg, HDC dc, HWND control) {
    const ControlId id = ControlId(GetDlgCtrlID(control));
    const ControlLayout* row = FindLayout(id);
    const auto byDefault = [&] {
        return DefWindowProcW(hwnd_, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    };
    if (!row) return byDefault();
    const bool enabled = IsWindowEnabled(control) != FALSE;
    // Read-only and disabled text boxes ask for colours with WM_CTLCOLORSTATIC, as labels do. The
    // layout kind therefore decides here, not the message.
    if (row->kind == ControlKind::kEdit) {
        // Locked boxes keep the look of text boxes (window colours) rather than greyed statics;
        // a highlighted slot shows the colours of a selected item.
        const size_t index = RowIndex(id);
        const bool lit = index < kLayoutCount && highlighted_[index];
        const int back = lit ? COLOR_HIGHLIGHT : COLOR_WINDOW;
        // This colours the background behind the letters, the returned brush the rest of the box,
        // so both use the same system colour. System colour brushes belong to Windows and must not
        // be deleted.
        SetBkColor(dc, GetSysColor(back));
        if (enabled) SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        else SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    if (row->kind == ControlKind::kLabel) {
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, row->id == ControlId::kLblProgram ? kLineBlue : GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return byDefault();
}

// The window's own background leaves out the shown controls (frames excepted: they are drawn
// over it), so that neither the fill nor the corner lines paint over them.
void MainWindow::ExcludeShownControls(HDC dc) {
    for (const ControlLayout& row : kLayout) {
        HWND control = Control(row.id);
        if (row.kind == ControlKind::kFrame || !control || !IsWindowVisible(control)) continue;
        RECT r;
        GetWindowRect(control, &r);
        // Maps the rectangle's two corners from screen to client coordinates, which the clipping
        // below expects.
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
}

void MainWindow::EraseBackground(HDC dc) {
    // The DC belongs to the sender of the message, so the clipping added here is undone before it
    // goes back. Paint() needs no such step, as its DC ends with EndPaint.
    const int saved = SaveDC(dc);
    ExcludeShownControls(dc);
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
}

void MainWindow::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    ExcludeShownControls(dc);
    RECT client;
    GetClientRect(hwnd_, &client);

    // The dividing line between the panels, etched.
    const int x = Px(kDividerX);
    {
        UniqueGdiObject shadow(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
        UniqueGdiObject light(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
        // The selections are declared after the pens and so end before them, in reverse order; a
        // pen must not be deleted while a DC still has it selected.
        ScopedSelection dark(dc, shadow.get());
        MoveToEx(dc, x, 0, nullptr);
        LineTo(dc, x, client.bottom);
        ScopedSelection bright(dc, light.get());
        MoveToEx(dc, x + 1, 0, nullptr);
        LineTo(dc, x + 1, client.bottom);
    }

    // The sides of the area between the corner buttons' centres.
    LOGBRUSH lb{BS_SOLID, kLineBlue, 0};
    // A geometric pen can be wider than one pixel, which a cosmetic one cannot. The width follows
    // the resolution but does not fall below 2 pixels.
    UniqueGdiObject blue(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                                      DWORD(std::max(2, Px(kCornerLineTwips))), &lb, 0, nullptr));
    {
        ScopedSelection pen(dc, blue.get());
        for (const CornerLine& line : kCornerLines) {
            // Each line runs from centre to centre; the clipping set above hides the parts under
            // the buttons. Every ID in kCornerLines must have a row in kLayout, as the result is
            // used directly.
            const TwipPoint a = Centre(FindLayout(line.from)->rect);
            const TwipPoint b = Centre(FindLayout(line.to)->rect);
            MoveToEx(dc, Px(a.x), Px(a.y), nullptr);
            LineTo(dc, Px(b.x), Px(b.y));
        }
    }
    EndPaint(hwnd_, &ps);
}

std::optional<ControlId> MainWindow::ControlUnder(POINT screen) const {
    // The smallest shown, enabled control under the point; frames only where nothing else is.
    std::optional<ControlId> best;
    long bestArea = 0;
    bool bestIsFrame = true;
    for (const ControlLayout& row : kLayout) {
        HWND control = Control(row.id);
        if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
        RECT r;
        GetWindowRect(control, &r);
        if (!PtInRect(&r, screen)) continue;
        const bool frame = row.kind == ControlKind::kFrame;
        const long area = long(r.right - r.left) * long(r.bottom - r.top);
        // A non-frame replaces a frame whatever their sizes, and between two of the same sort the
        // smaller area wins: 100 by 20 pixels beats 200 by 50. The order of the rows matters only
        // for equal areas.
        if (!best || (bestIsFrame && !frame) || (bestIsFrame == frame && area < bestArea)) {
            best = row.id;
            bestArea = area;
            bestIsFrame = frame;
        }
    }
    // Only what lies inside the client area counts.
    RECT client;
    GetClientRect(hwnd_, &client);
    MapWindowPoints(hwnd_, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // In the narrow window the scenery controls lie beyond the right edge yet still count as
    // visible to IsWindowVisible. This test keeps them from becoming targets.
    if (!PtInRect(&client, screen)) return std::nullopt;
    return best;
}

void MainWindow::BeginDrag() {
    HWND button = Control(ControlId::kCmdDragLine);
    dragging_ = true;
    dragTarget_.reset();
    SendMessageW(button, BM_SETSTATE, FALSE, 0);  // the button no longer looks pressed
    SetCapture(button);
    if (dragCursor_) SetCursor(static_cast<HCURSOR>(dragCursor_.get()));
    // Reports the control already under the pointer at once, without waiting for the mouse to
    // move.
    DragMove();
}

void MainWindow::DragMove() {
    if (!dragging_) return;
    POINT pt;
    GetCursorPos(&pt);
    const std::optional<ControlId> target = ControlUnder(pt);
    // Moving from one control to another sends kLeave to the old one, then kEnter to the new one.
    // Moving onto nothing sends just the kLeave, and staying on the same control sends kOver.
    if (target != dragTarget_) {
        if (dragTarget_) model_.OnDragOver(*dragTarget_, ControlId::kCmdDragLine, DragState::kLeave);
        dragTarget_ = target;
        if (target) model_.OnDragOver(*target, ControlId::kCmdDragLine, DragState::kEnter);
    } else if (target) {
        model_.OnDragOver(*target, ControlId::kCmdDragLine, DragState::kOver);
    }
    if (dragCursor_) SetCursor(static_cast<HCURSOR>(dragCursor_.get()));
    Apply();
}

void MainWindow::Drop() {
    POINT pt;
    GetCursorPos(&pt);
    const std::optional<ControlId> target = ControlUnder(pt);
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with the flag still
    // set, that message would abandon the drag and the drop would be lost.
    dragging_ = false;
    dragTarget_.reset();
    ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // The target gets the drop without a kLeave before it, and the model hears of the drag's end
    // after the drop. A release over no usable control sends just OnDragEnded.
    if (target) model_.OnDrop(*target, ControlId::kCmdDragLine);
    model_.OnDragEnded();
    Apply();
}

// The drag stops without a drop: the capture was taken away, the window closes, or the model
// asked for it.
void MainWindow::AbandonDrag() {
    // Makes a repeated call harmless: releasing the capture below, or a kEnd request taken by the
    // final Apply(), can lead here again.
    if (!dragging_) return;
    dragging_ = false;
    // The control under the pointer gets its kLeave, so a highlight set on entering can be taken
    // back; a drop does not follow.
    if (dragTarget_) model_.OnDragOver(*dragTarget_, ControlId::kCmdDragLine, DragState::kLeave);
    dragTarget_.reset();
    if (GetCapture() == Control(ControlId::kCmdDragLine)) ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    model_.OnDragEnded();
    Apply();
}

}  // namespace

// Blocks until the window is closed and returns the exit code, or 1 when the window could not be
// created. The reader is used by reference throughout.
int RunMainWindow(void* instance, int showCommand, readings::PositionReader& reader, const MainWindowHooks& hooks) {
    auto window = std::make_unique<MainWindow>(static_cast<HINSTANCE>(instance), reader, hooks);
    if (!window->Create(showCommand)) return 1;
    return window->Run();
}

}  // namespace window
