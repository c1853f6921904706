/*
 * Turns the mouse messages of a drag source into model events and runs the drag that the model may
 * request in answer. A press records the source and reports it; the render that follows an event
 * can call Begin, and from then on moves go to Move and a button's release to Drop, not to the
 * control's own procedure. Abandon ends the drag without a drop. Both endings clear dragging_
 * before they release the capture, because that release sends WM_CAPTURECHANGED straight back into
 * SourceMessage.
 */
#include "editor/form/drag_win32.h"

#include "editor/form/event.h"
#include "editor/form/form_win32.h"
#include "editor/form/pictures_win32.h"

namespace form {

DragEngine::DragEngine(Form& form) : form_(form) {}

LRESULT DragEngine::SourceMessage(HWND hwnd, ControlId id, WNDPROC own, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            // Another button pressed during the drag is swallowed, so source_ keeps naming the
            // control being dragged.
            if (dragging_) return 0;
            source_ = id;
            form_.Dispatch(Event::Mouse(EventKind::kMouseDown, id));
            // Only the left button presses the button visibly (and captures the mouse).
            if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)
                return CallWindowProcW(own, hwnd, WM_LBUTTONDOWN, wParam, lParam);
            // Taken here for the other buttons, so that their release arrives even when the
            // pointer has left the control.
            SetCapture(hwnd);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            if (dragging_) {
                Drop();
                return 0;
            }
            LRESULT result = 0;
            if (msg == WM_LBUTTONUP) {
                result = CallWindowProcW(own, hwnd, msg, wParam, lParam);
            } else if (GetCapture() == hwnd) {
                ReleaseCapture();
            }
            form_.Dispatch(Event::Mouse(EventKind::kMouseUp, id));
            return result;
        }
        case WM_MOUSEMOVE:
            if (dragging_) {
                Move();
                return 0;
            }
            form_.Dispatch(Event::Mouse(EventKind::kMouseMove, id));
            break;
        case WM_CAPTURECHANGED:
            // lParam names the window gaining the capture; when that is the source itself, the
            // drag goes on.
            if (dragging_ && reinterpret_cast<HWND>(lParam) != hwnd) Abandon();
            break;
            // The keyboard's Space and Enter reach the form as the source's click.
    }
    return CallWindowProcW(own, hwnd, msg, wParam, lParam);
}

// The smallest shown, enabled drop target under the point, inside the client area.
std::optional<ControlId> DragEngine::TargetUnder(POINT screen) const {
    RECT client;
    GetClientRect(form_.Hwnd(), &client);
    MapWindowPoints(form_.Hwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (!PtInRect(&client, screen)) return std::nullopt;
    std::optional<ControlId> best;
    long bestArea = 0;
    for (const ControlLayout& row : form_.Controls().Layout()) {
        if (!row.dropTarget) continue;
        HWND control = form_.Control(row.id);
        if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
        RECT r;
        GetWindowRect(control, &r);
        if (!PtInRect(&r, screen)) continue;
        const long area = long(r.right - r.left) * long(r.bottom - r.top);
        // Where targets overlap, one of 50 x 20 pixels (1000) beats one of 200 x 100 (20000) in
        // either row order; on equal areas the earlier row stays.
        if (!best || area < bestArea) {
            best = row.id;
            bestArea = area;
        }
    }
    return best;
}

void DragEngine::Begin() {
    HWND button = form_.Control(source_);
    if (!button) return;
    if (!cursor_) cursor_ = MakeDragCursor();
    dragging_ = true;
    // With no target remembered, the Move below reports an enter for a target already under the
    // pointer.
    target_.reset();
    SendMessageW(button, BM_SETSTATE, FALSE, 0);  // the button no longer looks pressed
    SetCapture(button);
    if (cursor_) SetCursor(cursor_.Get());
    Move();
}

void DragEngine::Move() {
    if (!dragging_) return;
    POINT pt;
    GetCursorPos(&pt);
    const std::optional<ControlId> target = TargetUnder(pt);
    if (target != target_) {
        // Going from one target straight to another gives the leave first, then the enter; going
        // off a target gives the leave alone.
        const std::optional<ControlId> left = target_;
        target_ = target;
        if (left) form_.Dispatch(Event::DragOver(*left, source_, DragState::kLeave));
        if (target) form_.Dispatch(Event::DragOver(*target, source_, DragState::kEnter));
    } else if (target) {
        form_.Dispatch(Event::DragOver(*target, source_, DragState::kOver));
    }
    if (cursor_) SetCursor(cursor_.Get());
}

void DragEngine::Drop() {
    POINT pt;
    GetCursorPos(&pt);
    // Looked up afresh, since the release may come at another point than the last move.
    const std::optional<ControlId> target = TargetUnder(pt);
    dragging_ = false;
    target_.reset();
    ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (target) form_.Dispatch(Event::Drop(*target, source_));
    form_.Dispatch(Event::DragEnded(source_));
}

void DragEngine::Abandon() {
    if (!dragging_) return;
    dragging_ = false;
    const std::optional<ControlId> left = target_;
    target_.reset();
    if (left) form_.Dispatch(Event::DragOver(*left, source_, DragState::kLeave));
    // If another window has taken the capture, it keeps it.
    if (GetCapture() == form_.Control(source_)) ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    form_.Dispatch(Event::DragEnded(source_));
}

}  // namespace form
