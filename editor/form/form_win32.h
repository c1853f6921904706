// A window made from a table of control rows and a portable model: the form creates the
// controls, fonts and tool tips at the screen's resolution, turns the controls' messages into
// events for the model, and after each event shows the states the model set.
//
// A new window is a layout table (form_layout.h), a ControlStore over it, an EventSink and a
// FormFrame; a class derived from Form adds only what is particular to that window.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "editor/form/control_store.h"
#include "editor/form/event.h"
#include "editor/form/fonts_win32.h"
#include "editor/form/form_layout.h"
#include "editor/form/gdi_win32.h"

namespace form {

class DragEngine;

// The window around the controls.
struct FormFrame {
    const wchar_t* className;
    const wchar_t* caption;
    DWORD style;
    DWORD exStyle;
    int widthTwips;   // outer width
    int heightTwips;  // outer height, or with `clientHeight` the height of the client area
    bool clientHeight = false;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

class Form {
public:
    // `fonts`: the program's font table, which the layout's font column names.
    Form(std::span<const ControlLayout> layout, std::span<const FontSpec> fonts, ControlStore& controls,
         EventSink& model);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the window, hidden, with all its controls, and shows the model's states in them.
    // `x`, `y`: the outer top left in screen pixels, or CW_USEDEFAULT.
    bool Create(HINSTANCE instance, const FormFrame& frame, HWND owner = nullptr, int x = CW_USEDEFAULT,
                int y = CW_USEDEFAULT);
    HWND Hwnd() const { return hwnd_; }
    HWND Control(ControlId id) const;  // null for an id of no control of this form
    const ControlStore& Controls() const { return controls_; }
    int Dpi() const { return dpi_; }
    int Px(int twips) const { return TwipsToPixels(twips, dpi_); }

    // The one way into the model: the event, then the window shows what changed.
    void Dispatch(const Event& event);
    // Shows the model's states: every control (full) or those changed since the last call.
    void Render(bool full = false);

    // Keyboard handling of the form the message is for (Tab, Enter, Escape, arrow keys in option
    // groups); true when the message was taken.
    static bool TranslateFormMessage(MSG& msg);
    // Runs the thread's message loop until WM_QUIT; its exit code.
    static int RunMessageLoop();

protected:
    // The particular window's handling of a message before the form's; nullopt passes it on.
    virtual std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // After the controls exist and before the first full render.
    virtual void OnCreated() {}
    // After every render: the window-level requests of the model (width, closing).
    virtual void OnRendered(bool full);
    // Draws the picture of a picture button on its face (the part of the button in view, its push
    // button frame drawn), pressed or disabled; the window that has picture buttons draws them.
    virtual void DrawPicture(HDC, const RECT&, PictureId, bool /*pressed*/, bool /*disabled*/) {}
    // Paints on the window itself, around the controls (they are clipped out of `dc`).
    virtual void PaintBackground(HDC dc, const RECT& client);
    // Called once the window has been destroyed.
    virtual void OnDestroyed() {}
    // Once, a moment after the start: the window shown and painted and its queue empty. What the
    // window needs only after its start (its tool tips) is made here.
    virtual void OnStarted() {}
    // A key pressed in the window or any of its controls, before the form's own keyboard handling
    // (a window-wide shortcut); true when the window took it.
    virtual bool OnKeyDown(WPARAM) { return false; }

    // The outer width in twips; the height stays.
    void SetOuterWidth(int twips);
    // Puts a control at a place of the window's own choosing, in client pixels (a window that the
    // user resizes lays out some controls itself).
    void MoveControl(ControlId id, const RECT& place);
    int OuterWidthTwips() const { return widthTwips_; }
    DragEngine& Drag() { return *drag_; }
    ControlStore& MutableControls() { return controls_; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void TakeMessages(size_t row);  // the control's messages pass through ControlProc
    LRESULT HandleControl(HWND hwnd, size_t row, WNDPROC own, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    bool PreTranslate(MSG& msg);

    void CreateControls();
    void CreateToolTips();
    void PlaceControls();
    void GiveFont(size_t row);
    void OnDpiChanged(int dpi, const RECT& suggested);
    int OuterHeightPx() const;
    size_t RowOf(HWND control) const;  // the row of a control of this form, or the row count

    void RenderControl(size_t row);
    void OnCommand(UINT id, WORD code, HWND control);
    void OnNotify(const NMHDR& header);
    void OnTextChanged(size_t row);
    LRESULT ControlColours(UINT msg, HDC dc, HWND control);
    bool MoveInOptionGroup(size_t row, bool forward);
    bool InView(size_t row, const RECT& client) const;
    bool InView(size_t row) const;
    void ApplyTabStop(size_t row, const RECT& client);
    void ApplyTabStops();
    void ClipShownControls(HDC dc);
    void Paint();

    std::span<const ControlLayout> layout_;
    std::span<const FontSpec> fontTable_;
    ControlStore& controls_;
    EventSink& model_;
    std::unique_ptr<DragEngine> drag_;
    FormFrame frame_{};

    HINSTANCE instance_ = nullptr;
    HWND hwnd_ = nullptr;
    HWND toolTips_ = nullptr;
    bool toolTipsPaused_ = false;  // off while a drag runs, so that no tip stands over it
    bool toolTipsMade_ = false;    // made once the start is over, or when the pointer needs them first
    int dpi_ = 96;
    int widthTwips_ = 0;
    std::unique_ptr<FontSet> fonts_;
    Cursor linePointer_;
    std::vector<HWND> windows_;           // the controls, by row
    std::vector<WNDPROC> controlProcs_;   // by row: the control's own procedure, behind ControlProc
    std::vector<bool> highlighted_;       // by row, as last shown
    std::vector<bool> fonted_;            // by row: the control has its font
    std::vector<bool> tabStops_;          // by row: Tab stops there while it lies in view
    std::vector<std::wstring> tipTexts_;  // the tool tip control keeps pointers into these
    platform::GdiRegion shownControls_;   // the shown controls but frames, for the background
    bool shownControlsStale_ = true;

    bool destroying_ = false;   // in the destructor
    bool rendering_ = false;    // texts set while rendering raise EN_CHANGE; those are not user edits
    bool movingFocus_ = false;  // clicks the system makes while an arrow key moves the focus
    // The caret of an edited text box as the user left it, for putting it back after an undone edit.
    std::optional<int> typedCaret_;
    int typedLength_ = 0;
    HWND lastFocus_ = nullptr;  // the control that had the focus when the window was left
};

}  // namespace form
