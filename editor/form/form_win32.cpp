#include "editor/form/form_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "editor/form/dpi_win32.h"
#include "editor/form/drag_win32.h"
#include "editor/form/pictures_win32.h"
#include "editor/form/report.h"
#include "editor/form/tool_tips_win32.h"
#include "platform/wide_text_win32.h"

namespace form {
namespace {

// The timer that tells the form its start is over (a window's own timers count up from 1).
constexpr UINT_PTR kStartedTimerId = 0xF0A1;
// Well inside the time the pointer must rest on a control before its tip shows (half a second).
constexpr UINT kStartedDelayMs = 250;

// Class and styles of a control of the given kind.
struct Made {
    const wchar_t* cls;
    DWORD style;
    DWORD exStyle;
};

Made ClassFor(const ControlLayout& row, bool groupStart) {
    const DWORD common = WS_CHILD | WS_CLIPSIBLINGS | (groupStart ? WS_GROUP : 0);
    switch (row.kind) {
        case ControlKind::kButton: {
            const DWORD push = (row.flags & kDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            return {WC_BUTTONW, common | WS_TABSTOP | push | BS_MULTILINE, 0};
        }
        case ControlKind::kPictureButton:
            return {WC_BUTTONW, common | WS_TABSTOP | BS_OWNERDRAW, 0};
        case ControlKind::kOption:
            // Not automatic: the model decides which option is selected.
            return {WC_BUTTONW, common | (groupStart ? WS_TABSTOP : 0) | BS_RADIOBUTTON, 0};
        case ControlKind::kCheck:
            return {WC_BUTTONW, common | WS_TABSTOP | BS_CHECKBOX, 0};
        case ControlKind::kFrame:
            return {WC_BUTTONW, (common & ~DWORD(WS_CLIPSIBLINGS)) | BS_GROUPBOX, 0};
        case ControlKind::kLabel: {
            const DWORD align = row.align == Align::kRight    ? SS_RIGHT
                                : row.align == Align::kCenter ? SS_CENTER
                                                              : SS_LEFT;
            return {WC_STATICW, common | SS_NOPREFIX | align, 0};
        }
        case ControlKind::kEdit: {
            const DWORD align = row.align == Align::kRight    ? ES_RIGHT
                                : row.align == Align::kCenter ? ES_CENTER
                                                              : ES_LEFT;
            const DWORD locked = (row.flags & kLocked) ? ES_READONLY : 0;
            return {WC_EDITW, common | WS_TABSTOP | ES_AUTOHSCROLL | align | locked, WS_EX_CLIENTEDGE};
        }
        case ControlKind::kListView:
            // Owner data: the list view asks for the texts of the rows it shows (AreaListView).
            return {WC_LISTVIEWW, common | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA,
                    WS_EX_CLIENTEDGE};
    }
    return {WC_STATICW, common, 0};
}

std::wstring WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    std::wstring text(size_t(std::max(n, 0)) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(size_t(std::max(got, 0)));
    return text;
}

// Captions in the layout use "\n" between lines; Win32 statics want CR LF.
std::wstring CaptionText(std::string_view utf8) {
    std::wstring wide = platform::Widen(utf8), out;
    for (wchar_t c : wide) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

bool IsArrowKey(WPARAM key) { return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN; }

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Ctrl+V and Shift+Insert, the keys that put what was taken last where the focus is.
bool IsPasteKey(WPARAM key) {
    if (Held(VK_MENU)) return false;
    return (key == 'V' && Held(VK_CONTROL)) || (key == VK_INSERT && Held(VK_SHIFT) && !Held(VK_CONTROL));
}

// Ctrl+C and Ctrl+Insert, the keys that copy.
bool IsCopyKey(WPARAM key) {
    return !Held(VK_MENU) && Held(VK_CONTROL) && !Held(VK_SHIFT) && (key == 'C' || key == VK_INSERT);
}

bool IsRepeat(const MSG& msg) { return (msg.lParam & (LPARAM(1) << 30)) != 0; }

}  // namespace

Form::Form(std::span<const ControlLayout> layout, std::span<const FontSpec> fonts, ControlStore& controls,
           EventSink& model)
    : layout_(layout),
      fontTable_(fonts),
      controls_(controls),
      model_(model),
      drag_(std::make_unique<DragEngine>(*this)),
      windows_(layout.size(), nullptr),
      controlProcs_(layout.size(), nullptr),
      highlighted_(layout.size(), false),
      fonted_(layout.size(), false),
      tabStops_(layout.size(), false) {}

Form::~Form() {
    if (!hwnd_) return;
    // The model and the derived window are gone already: nothing may reach them any more.
    destroying_ = true;
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

bool Form::Create(HINSTANCE instance, const FormFrame& frame, HWND owner, int x, int y) {
    instance_ = instance;
    frame_ = frame;
    widthTwips_ = frame.widthTwips;
    dpi_ = owner ? WindowDpi(owner) : SystemDpi();

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    if (!GetClassInfoExW(instance, frame.className, &wc)) {
        wc = WNDCLASSEXW{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hIcon = frame.bigIcon;
        wc.hIconSm = frame.smallIcon;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = frame.className;
        if (!RegisterClassExW(&wc)) return false;
    }
    if (!CreateWindowExW(frame.exStyle | WS_EX_CONTROLPARENT, frame.className, frame.caption, frame.style, x, y,
                         Px(frame.widthTwips), OuterHeightPx(), owner, nullptr, instance, this))
        return false;
    OnCreated();
    Render(true);
    // A timer's message comes only when the queue holds nothing else, painting included; the
    // delay keeps the making of the tool tips clear of the window's first showing, which under
    // Wine shares the server with it.
    SetTimer(hwnd_, kStartedTimerId, kStartedDelayMs, nullptr);
    return true;
}

int Form::OuterHeightPx() const {
    if (!frame_.clientHeight) return Px(frame_.heightTwips);
    RECT r{0, 0, Px(frame_.widthTwips), Px(frame_.heightTwips)};
    AdjustWindowRectForDpi(r, frame_.style, frame_.exStyle | WS_EX_CONTROLPARENT, dpi_);
    return r.bottom - r.top;
}

HWND Form::Control(ControlId id) const {
    const ControlLayout* row = controls_.Row(id);
    return row ? windows_[size_t(row - layout_.data())] : nullptr;
}

size_t Form::RowOf(HWND control) const {
    if (!control || GetParent(control) != hwnd_) return layout_.size();
    const ControlLayout* row = controls_.Row(ControlId(GetDlgCtrlID(control)));
    return row ? size_t(row - layout_.data()) : layout_.size();
}

// Each control is made as the model's states show it (shown, enabled, checked, read-only, a
// Tab stop while it lies in view), at its place and, when seen, with its font: the first render
// finds nothing to change, and no control is moved, shown, enabled or restyled once more before
// the window shows.
void Form::CreateControls() {
    fonts_ = std::make_unique<FontSet>(fontTable_, dpi_);
    RECT client{};
    GetClientRect(hwnd_, &client);
    rendering_ = true;  // what the controls report of their making is no user's doing
    for (size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& row = layout_[i];
        const ControlState& state = controls_.State(row.id);
        Made made = ClassFor(row, StartsGroup(layout_, i));
        const bool option = row.kind == ControlKind::kOption || row.kind == ControlKind::kCheck;
        // Tab enters an option group at its selected option.
        tabStops_[i] = (made.style & WS_TABSTOP) != 0 || (row.kind == ControlKind::kOption && state.checked);
        if (!tabStops_[i] || !InView(i, client)) made.style &= ~DWORD(WS_TABSTOP);
        if (row.kind == ControlKind::kEdit)
            made.style = (made.style & ~DWORD(ES_READONLY)) | (state.locked ? ES_READONLY : 0);
        if (state.visible && !(row.flags & kNeverShown)) made.style |= WS_VISIBLE;
        if (!controls_.EnabledInFrame(row.id)) made.style |= WS_DISABLED;
        const std::wstring caption = CaptionText(state.text ? std::string_view(*state.text) : row.caption);
        HWND control = CreateWindowExW(made.exStyle, made.cls, caption.c_str(), made.style, Px(row.rect.left),
                                       Px(row.rect.top), Px(row.rect.width), Px(row.rect.height), hwnd_,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(row.id)), instance_, nullptr);
        if (ReportIf(!control, "a control of the layout could not be created")) continue;
        windows_[i] = control;
        highlighted_[i] = state.highlighted;
        if ((made.style & WS_VISIBLE) && InView(i, client)) GiveFont(i);
        if (option && state.checked) SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
        // A text set by the program puts the caret at its end; a read-only box shows it from the start.
        if (row.kind == ControlKind::kEdit && !state.locked && caption != CaptionText(row.caption))
            SendMessageW(control, EM_SETSEL, WPARAM(caption.size()), LPARAM(caption.size()));
        if (row.kind == ControlKind::kListView)
            SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        if (row.mouse != Mouse::kNone) TakeMessages(i);
        if ((row.flags & kLinePointer) && !linePointer_) linePointer_ = MakeLineCursor();
    }
    rendering_ = false;
    shownControlsStale_ = true;
    // Frames go to the bottom of the order: the controls they hold clip their siblings, and a
    // frame above them would hide them.
    for (size_t i = 0; i < layout_.size(); ++i)
        if (layout_[i].kind == ControlKind::kFrame && windows_[i])
            SetWindowPos(windows_[i], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A control's font from the layout. A control made hidden, or outside the window's width (the
// scenery panel while it is closed), gets it when it is first shown or comes into view, or a
// moment after the start, whichever comes first: a text box measures its font when given one,
// about a sixth of a millisecond under Wine, which the controls not seen at the start need not
// pay before the window first shows.
void Form::GiveFont(size_t i) {
    fonted_[i] = true;
    SendMessageW(windows_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Get(layout_[i].font)), FALSE);
}

// Every control at its place and with its font at the window's resolution (after a change of it).
void Form::PlaceControls() {
    for (size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& row = layout_[i];
        if (!windows_[i]) continue;
        SetWindowPos(windows_[i], nullptr, Px(row.rect.left), Px(row.rect.top), Px(row.rect.width), Px(row.rect.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GiveFont(i);
    }
    shownControlsStale_ = true;
    ApplyTabStops();
}

// A control lies in view when any of it is inside the client area: the scenery panel's controls
// lie right of the narrowed window's edge.
bool Form::InView(size_t i, const RECT& client) const {
    const TwipRect& r = layout_[i].rect;
    return Px(r.left) < client.right && Px(r.Right()) > client.left && Px(r.top) < client.bottom &&
           Px(r.Bottom()) > client.top;
}

bool Form::InView(size_t i) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    return InView(i, client);
}

// Tab reaches a control only while it lies in view: the keyboard goes nowhere the eye cannot follow.
void Form::ApplyTabStop(size_t i, const RECT& client) {
    HWND control = windows_[i];
    if (!control) return;
    const bool wanted = tabStops_[i] && InView(i, client);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (((style & WS_TABSTOP) != 0) != wanted)
        SetWindowLongPtrW(control, GWL_STYLE, wanted ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP)));
}

void Form::ApplyTabStops() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    for (size_t i = 0; i < layout_.size(); ++i) {
        ApplyTabStop(i, client);
        // A control that comes into view with the window's new width is drawn with its font.
        if (windows_[i] && !fonted_[i] && InView(i, client)) GiveFont(i);
    }
}

// Moved to a screen of another resolution: the same twips in that screen's pixels.
void Form::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    auto fonts = std::make_unique<FontSet>(fontTable_, dpi_);
    std::swap(fonts, fonts_);
    PlaceControls();  // the old fonts go only after every control has the new ones
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, Px(widthTwips_), OuterHeightPx(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The tool tips are a top-level window, which under Wine costs a millisecond or two to make with
// its tools: they are made a moment after the window has been painted at its start (or sooner,
// when the pointer comes over one of the controls first), so that they never hold up the first
// picture.
void Form::CreateToolTips() {
    toolTipsMade_ = true;
    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_,
                                nullptr);
    if (!toolTips_) return;
    SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, Px(6000));
    tipTexts_.reserve(layout_.size());
    for (size_t i = 0; i < layout_.size(); ++i) {
        if (layout_[i].toolTip.empty() || !windows_[i]) continue;
        tipTexts_.push_back(platform::Widen(layout_[i].toolTip));
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_IDISHWND;  // mouse messages relayed by PreTranslate, not through a subclass
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(windows_[i]);
        tool.lpszText = tipTexts_.back().data();
        SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Form::Dispatch(const Event& event) {
    if (destroying_) return;
    model_.Handle(event);
    Render();
}

void Form::Render(bool full) {
    if (destroying_) return;
    const std::vector<ControlId> changed = controls_.TakeChanged();
    rendering_ = true;
    if (full) {
        for (size_t i = 0; i < layout_.size(); ++i) RenderControl(i);
    } else {
        for (ControlId id : changed) {
            const ControlLayout* row = controls_.Row(id);
            if (!ReportIf(!row, "a changed control without a layout row")) RenderControl(size_t(row - layout_.data()));
        }
    }
    if (const std::optional<ControlId> select = controls_.TakeSelectAll())
        if (HWND edit = Control(*select)) SendMessageW(edit, EM_SETSEL, 0, -1);
    rendering_ = false;

    switch (controls_.TakeDragRequest()) {
        case DragRequest::kStart:
            drag_->Begin();
            // A tip shown, or about to show, since the button was pressed would stand over the
            // drag: the tips are off until it ends.
            if (toolTips_ && drag_->Dragging()) {
                SendMessageW(toolTips_, TTM_ACTIVATE, FALSE, 0);
                // The pointer told to be over no tool, which cancels a tip about to show.
                MSG away{};
                away.hwnd = hwnd_;
                away.message = WM_MOUSEMOVE;
                RelayToToolTip(toolTips_, away);
                toolTipsPaused_ = true;
            }
            break;
        case DragRequest::kEnd:
            drag_->Abandon();
            break;
        case DragRequest::kNone:
            break;
    }
    OnRendered(full);
}

void Form::OnRendered(bool) {}

void Form::RenderControl(size_t i) {
    HWND control = windows_[i];
    if (!control) return;
    const ControlLayout& row = layout_[i];
    const ControlState& state = controls_.State(row.id);

    if (state.text) {
        const std::wstring wanted = CaptionText(*state.text);
        const std::wstring shown = WindowText(control);
        if (wanted != shown) {
            SetWindowTextW(control, wanted.c_str());
            if (row.kind == ControlKind::kEdit) {
                // An undone edit keeps the caret where the user typed; a text set by the program
                // puts it at the end, but a read-only box shows its text from the start.
                int caret = state.locked ? 0 : int(wanted.size());
                if (typedCaret_) caret = std::clamp(*typedCaret_ - (typedLength_ - int(wanted.size())), 0, caret);
                SendMessageW(control, EM_SETSEL, WPARAM(caret), LPARAM(caret));
            }
        }
    }
    if (row.kind == ControlKind::kOption || row.kind == ControlKind::kCheck) {
        const WPARAM check = state.checked ? BST_CHECKED : BST_UNCHECKED;
        if (SendMessageW(control, BM_GETCHECK, 0, 0) != LRESULT(check)) {
            SendMessageW(control, BM_SETCHECK, check, 0);
            // Tab enters an option group at its selected option.
            if (row.kind == ControlKind::kOption) {
                tabStops_[i] = state.checked;
                RECT client{};
                GetClientRect(hwnd_, &client);
                ApplyTabStop(i, client);
            }
        }
    }
    if (row.kind == ControlKind::kEdit) {
        const bool readOnly = (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0;
        if (readOnly != state.locked) SendMessageW(control, EM_SETREADONLY, state.locked ? TRUE : FALSE, 0);
    }
    const bool enabled = controls_.EnabledInFrame(row.id);
    if ((IsWindowEnabled(control) != FALSE) != enabled) EnableWindow(control, enabled ? TRUE : FALSE);

    const bool visible = state.visible && !(row.flags & kNeverShown);
    if (((GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0) != visible) {
        if (visible && !fonted_[i]) GiveFont(i);
        ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
        shownControlsStale_ = true;
    }

    if (highlighted_[i] != state.highlighted) {
        highlighted_[i] = state.highlighted;
        InvalidateRect(control, nullptr, TRUE);
    }
}

void Form::MoveControl(ControlId id, const RECT& place) {
    HWND control = Control(id);
    if (!control) return;
    // Placed by the window itself, the control is seen wherever its layout row put it.
    if (const size_t row = RowOf(control); row < layout_.size() && !fonted_[row]) GiveFont(row);
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    shownControlsStale_ = true;
}

void Form::SetOuterWidth(int twips) {
    widthTwips_ = twips;
    RECT r;
    GetWindowRect(hwnd_, &r);
    const int width = Px(twips);
    if (r.right - r.left == width) return;
    // Growing, the window stays inside the work area of its monitor: near the screen's right edge
    // it moves left, so that nothing of it (the scenery panel's buttons above all) is out of reach.
    int left = r.left;
    if (width > r.right - r.left) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor))
            left = LeftWithinArea(r.left, width, monitor.rcWork.left, monitor.rcWork.right);
    }
    SetWindowPos(hwnd_, nullptr, left, r.top, width, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | (left == r.left ? SWP_NOMOVE : 0));
    ApplyTabStops();
}

// ---- Messages ----

LRESULT CALLBACK Form::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Nothing may escape into the system's dispatcher. A failure is reported and the message
    // counts as handled: above all a close request must not fall through to the default, which
    // would destroy the window past its questions.
    try {
        return self->HandleMessage(msg, wParam, lParam);
    } catch (const std::exception& e) {
        ReportIf(true, std::string("exception in the window procedure: ") + e.what());
    } catch (...) {
        ReportIf(true, "exception in the window procedure");
    }
    return msg == WM_QUERYENDSESSION ? FALSE : 0;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        HWND hwnd = std::exchange(hwnd_, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        std::fill(windows_.begin(), windows_.end(), nullptr);
        OnDestroyed();
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    if (std::optional<LRESULT> handled = OnMessage(msg, wParam, lParam)) return *handled;
    switch (msg) {
        case WM_CREATE:
            CreateControls();
            return 0;
        case WM_TIMER:
            if (wParam != kStartedTimerId) break;
            KillTimer(hwnd_, kStartedTimerId);
            for (size_t i = 0; i < layout_.size(); ++i)
                if (windows_[i] && !fonted_[i]) GiveFont(i);
            if (!toolTipsMade_) CreateToolTips();
            OnStarted();
            return 0;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const ControlLayout* row = controls_.Row(ControlId(item->CtlID));
            if (item->CtlType != ODT_BUTTON || !row || row->picture == kNoPicture) break;
            // A button that runs past the window's edge (the open button of the narrowed window)
            // draws its picture in the part that can be seen.
            RECT client{};
            GetClientRect(hwnd_, &client);
            POINT edge{client.right, 0};
            MapWindowPoints(hwnd_, item->hwndItem, &edge, 1);
            const int right = int(std::max(item->rcItem.left + 1, std::min(item->rcItem.right, edge.x)));
            RECT face{item->rcItem.left, item->rcItem.top, right, item->rcItem.bottom};
            const bool pressed = (item->itemState & ODS_SELECTED) != 0;
            RECT frame = face;
            DrawFrameControl(item->hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
            DrawPicture(item->hDC, face, row->picture, pressed, (item->itemState & ODS_DISABLED) != 0);
            if (item->itemState & ODS_FOCUS) {
                RECT f{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3};
                if (f.right > f.left && f.bottom > f.top) DrawFocusRect(item->hDC, &f);
            }
            return TRUE;
        }
        case WM_SIZE:
            // The visible part of a picture button changes with the window's width: drawn again
            // whole, it leaves nothing of the picture that fitted the former width.
            for (size_t i = 0; i < layout_.size(); ++i)
                if (layout_[i].picture != kNoPicture && windows_[i]) InvalidateRect(windows_[i], nullptr, TRUE);
            break;
        case WM_ACTIVATE:
            // The focus comes back to the control that had it (a message box or another
            // program took it meanwhile).
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_) && IsWindowEnabled(lastFocus_) &&
                       IsWindowVisible(lastFocus_)) {
                SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
            return ControlColours(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SETCURSOR: {
            const size_t row = RowOf(reinterpret_cast<HWND>(wParam));
            if (row < layout_.size() && (layout_[row].flags & kLinePointer) && LOWORD(lParam) == HTCLIENT &&
                linePointer_) {
                SetCursor(linePointer_.Get());
                return TRUE;
            }
            break;
        }
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const int saved = SaveDC(dc);
            ClipShownControls(dc);
            RECT client;
            GetClientRect(hwnd_, &client);
            FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
            RestoreDC(dc, saved);
            return TRUE;
        }
        case WM_PAINT:
            Paint();
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

void Form::OnCommand(UINT id, WORD code, HWND control) {
    if (rendering_ || movingFocus_) return;
    if (!control) {
        // Enter and Escape from the dialog manager: the buttons that stand for them.
        const StartFlags flag = id == IDOK ? kDefaultButton : id == IDCANCEL ? kCancelButton : kNone;
        if (flag == kNone) return;
        // Enter on a push button that has the focus clicks that one, as in every dialog.
        const size_t focused = RowOf(GetFocus());
        if (flag == kDefaultButton && focused < layout_.size() && layout_[focused].kind == ControlKind::kButton &&
            layout_[focused].mouse != Mouse::kDragSource &&
            std::any_of(layout_.begin(), layout_.end(), [](auto& r) { return (r.flags & kDefaultButton) != 0; })) {
            Dispatch(Event::Click(layout_[focused].id));
            return;
        }
        for (const ControlLayout& row : layout_)
            if ((row.flags & flag) && controls_.Usable(row.id)) {
                Dispatch(Event::Click(row.id));
                return;
            }
        return;
    }
    const size_t i = RowOf(control);
    if (i == layout_.size()) return;
    const ControlLayout& row = layout_[i];
    if (row.kind == ControlKind::kEdit) {
        if (code == EN_CHANGE) OnTextChanged(i);
        return;
    }
    if (code != BN_CLICKED || row.mouse == Mouse::kDragSource) return;  // a drag source acts on its mouse events
    if (row.kind == ControlKind::kButton || row.kind == ControlKind::kPictureButton ||
        row.kind == ControlKind::kOption || row.kind == ControlKind::kCheck)
        Dispatch(Event::Click(row.id));
}

void Form::OnNotify(const NMHDR& header) {
    const size_t i = RowOf(header.hwndFrom);
    if (i == layout_.size() || layout_[i].kind != ControlKind::kListView) return;
    if (header.code == NM_CLICK) {
        Dispatch(Event::Click(layout_[i].id, reinterpret_cast<const NMITEMACTIVATE&>(header).iItem));
    } else if (header.code == NM_SETFOCUS) {
        Dispatch(Event::Focus(layout_[i].id));
    }
}

void Form::OnTextChanged(size_t i) {
    HWND edit = windows_[i];
    const ControlId id = layout_[i].id;
    const std::wstring text = WindowText(edit);
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    typedCaret_ = int(end);
    typedLength_ = int(text.size());
    const std::string utf8 = platform::Narrow(text);
    Dispatch(Event::TextChanged(id, utf8));
    // The render puts back the model's text when the edit was refused; it must also show it when
    // the model kept the same text (so reported no change) while the box shows another one.
    if (controls_.State(id).text) {
        rendering_ = true;
        RenderControl(i);
        rendering_ = false;
    }
    typedCaret_.reset();
}

// The form's procedure stands in front of the control's own (its window procedure swapped,
// the form found through the control's user data) rather than in a subclass of the common
// controls: under Wine such a subclass looks its data up in the window's properties, a call to
// the Wine server, for every message the control gets and again for every call on.
void Form::TakeMessages(size_t i) {
    HWND control = windows_[i];
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    controlProcs_[i] = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Form::ControlProc)));
}

LRESULT CALLBACK Form::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const ControlLayout* found = self ? self->controls_.Row(ControlId(GetDlgCtrlID(hwnd))) : nullptr;
    const size_t row = found ? size_t(found - self->layout_.data()) : 0;
    const WNDPROC own = found ? self->controlProcs_[row] : nullptr;
    if (!own) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->controlProcs_[row] = nullptr;
        return CallWindowProcW(own, hwnd, msg, wParam, lParam);
    }
    try {
        if (!self->destroying_) return self->HandleControl(hwnd, row, own, msg, wParam, lParam);
    } catch (const std::exception& e) {
        ReportIf(true, std::string("exception in a control's procedure: ") + e.what());
    } catch (...) {
        ReportIf(true, "exception in a control's procedure");
    }
    return CallWindowProcW(own, hwnd, msg, wParam, lParam);
}

// The controls whose mouse column asks for more than their kind does; `own` is the control's
// own procedure.
LRESULT Form::HandleControl(HWND hwnd, size_t i, WNDPROC own, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ControlLayout& row = layout_[i];
    switch (row.mouse) {
        case Mouse::kDragSource:
            return drag_->SourceMessage(hwnd, row.id, own, msg, wParam, lParam);
        case Mouse::kClickOnRelease:
            if (msg == WM_LBUTTONUP) {
                const LRESULT result = CallWindowProcW(own, hwnd, msg, wParam, lParam);
                Dispatch(Event::Click(row.id));
                return result;
            }
            break;
        case Mouse::kClickOnPress:
            if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
                const LRESULT result = CallWindowProcW(own, hwnd, msg, wParam, lParam);
                Dispatch(msg == WM_LBUTTONDOWN ? Event::Click(row.id) : Event::DoubleClick(row.id));
                return result;
            }
            break;
        case Mouse::kNone:
            break;
    }
    return CallWindowProcW(own, hwnd, msg, wParam, lParam);
}

LRESULT Form::ControlColours(UINT msg, HDC dc, HWND control) {
    const size_t i = RowOf(control);
    const auto byDefault = [&] {
        return DefWindowProcW(hwnd_, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
    };
    if (i == layout_.size()) return byDefault();
    const ControlLayout& row = layout_[i];
    const bool enabled = IsWindowEnabled(control) != FALSE;
    if (row.kind == ControlKind::kEdit) {
        // Locked boxes keep the look of text boxes (window colours) rather than greyed statics;
        // a highlighted box shows the colours of a selected item.
        const bool lit = highlighted_[i];
        const int back = lit ? COLOR_HIGHLIGHT : COLOR_WINDOW;
        SetBkColor(dc, GetSysColor(back));
        if (enabled)
            SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        else
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    if (row.kind == ControlKind::kLabel) {
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, (row.flags & kBlueText) ? kLineBlue : GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return byDefault();
}

// The window's own background leaves out the shown controls (frames excepted: they are drawn
// over it), so that neither the fill nor the lines on it paint over them. The region is made
// again only when a control was moved, shown or hidden.
void Form::ClipShownControls(HDC dc) {
    if (shownControlsStale_) {
        platform::GdiRegion region(CreateRectRgn(0, 0, 0, 0));
        for (size_t i = 0; i < layout_.size() && region; ++i) {
            HWND control = windows_[i];
            if (layout_[i].kind == ControlKind::kFrame || !control || !IsWindowVisible(control)) continue;
            RECT r;
            GetWindowRect(control, &r);
            MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
            platform::GdiRegion box(CreateRectRgnIndirect(&r));
            if (box) CombineRgn(region.Get(), region.Get(), box.Get(), RGN_OR);
        }
        shownControls_ = std::move(region);
        shownControlsStale_ = false;
    }
    if (shownControls_) ExtSelectClipRgn(dc, shownControls_.Get(), RGN_DIFF);
}

void Form::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    ClipShownControls(dc);
    RECT client;
    GetClientRect(hwnd_, &client);
    PaintBackground(dc, client);
    EndPaint(hwnd_, &ps);
}

void Form::PaintBackground(HDC, const RECT&) {}

std::optional<LRESULT> Form::OnMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

// ---- Keyboard ----

// Arrow keys move through the usable options of a group and select the one they reach, as in
// every option group; the selection is the model's click on it.
bool Form::MoveInOptionGroup(size_t i, bool forward) {
    const std::optional<ControlId> next = controls_.NextInOptionGroup(layout_[i].id, forward);
    if (!next || *next == layout_[i].id) return true;
    HWND target = Control(*next);
    if (!target) return true;
    movingFocus_ = true;  // a click the system sends for the focus move is not a second one
    SetFocus(target);
    movingFocus_ = false;
    if (!controls_.State(*next).checked) Dispatch(Event::Click(*next));
    return true;
}

bool Form::PreTranslate(MSG& msg) {
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && OnKeyDown(msg.wParam)) return true;
    // The tool tips learn of the pointer from here rather than by subclassing every control, whose
    // every message under Wine would look the subclass up through the Wine server.
    if (toolTipsPaused_ && !drag_->Dragging()) {
        SendMessageW(toolTips_, TTM_ACTIVATE, TRUE, 0);
        toolTipsPaused_ = false;
    }
    if (IsToolTipMouseMessage(msg.message) && !drag_->Dragging() && RowOf(msg.hwnd) < layout_.size()) {
        if (!toolTipsMade_) CreateToolTips();
        RelayToToolTip(toolTips_, msg);
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && RowOf(msg.hwnd) < layout_.size()) {
        const size_t i = RowOf(msg.hwnd);
        const ControlLayout& row = layout_[i];
        // A control outside the visible part of the window (the scenery panel while it is closed)
        // takes no keys; Tab moves the focus on to one in view.
        if (!InView(i)) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) IsDialogMessageW(hwnd_, &msg);
            return true;
        }
        if (msg.message == WM_KEYDOWN) {
            // A drag source's click comes from the keyboard: Space and Enter.
            if (row.mouse == Mouse::kDragSource && (msg.wParam == VK_SPACE || msg.wParam == VK_RETURN)) {
                if (!IsRepeat(msg)) Dispatch(Event::Click(row.id));
                return true;
            }
            // A drop target takes the keyboard's drop.
            if (row.dropTarget && IsPasteKey(msg.wParam)) {
                Dispatch(Event::Paste(row.id));
                return true;
            }
            // A read-only text box copies its whole text when nothing of it is selected.
            if (row.kind == ControlKind::kEdit && controls_.State(row.id).locked && IsCopyKey(msg.wParam)) {
                DWORD start = 0, end = 0;
                SendMessageW(msg.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                if (start == end) SendMessageW(msg.hwnd, EM_SETSEL, 0, -1);
            }
        }
        // The press of Space was the drag source's click: its release does nothing more.
        if (msg.message == WM_KEYUP && row.mouse == Mouse::kDragSource && msg.wParam == VK_SPACE) return true;
        if (msg.message == WM_KEYDOWN && IsArrowKey(msg.wParam) && row.kind == ControlKind::kOption)
            return MoveInOptionGroup(i, msg.wParam == VK_RIGHT || msg.wParam == VK_DOWN);
    }
    // A text box that acts on a press of the mouse is reached from the keyboard too: Space is
    // the press, Enter the double press (the press, then the double-click, as the mouse gives them).
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_SPACE || msg.wParam == VK_RETURN)) {
        const size_t i = RowOf(msg.hwnd);
        if (i < layout_.size() && layout_[i].mouse == Mouse::kClickOnPress) {
            Dispatch(Event::Click(layout_[i].id));
            if (msg.wParam == VK_RETURN) Dispatch(Event::DoubleClick(layout_[i].id));
            return true;
        }
    }
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

bool Form::TranslateFormMessage(MSG& msg) {
    if (!msg.hwnd) return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(root, GWLP_WNDPROC)) != WindowProc) return false;
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    return form && form->hwnd_ && form->PreTranslate(msg);
}

int Form::RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (TranslateFormMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return int(msg.wParam);
}

}  // namespace form
