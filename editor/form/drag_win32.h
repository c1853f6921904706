// The manual drag of a drag-source control (its layout row's mouse column): its presses, releases
// and moves become model events; when the model asks for a drag, the engine follows the pointer
// over the form's drop targets and reports enter, over, leave and the drop.
#pragma once

#include <windows.h>

#include <optional>

#include "editor/form/control_id.h"
#include "editor/form/gdi_win32.h"

namespace form {

class Form;

class DragEngine {
public:
    explicit DragEngine(Form& form);
    DragEngine(const DragEngine&) = delete;
    DragEngine& operator=(const DragEngine&) = delete;

    // A message of a drag source control, in front of its own procedure `own`.
    LRESULT SourceMessage(HWND hwnd, ControlId id, WNDPROC own, UINT msg, WPARAM wParam, LPARAM lParam);
    // The model asked for the drag of the source last pressed.
    void Begin();
    // The drag stops without a drop: the capture was taken away, the window closes, or the model
    // asked for it.
    void Abandon();
    bool Dragging() const { return dragging_; }

private:
    void Move();
    void Drop();
    std::optional<ControlId> TargetUnder(POINT screen) const;

    Form& form_;
    Cursor cursor_;
    ControlId source_ = ControlId(0);
    bool dragging_ = false;
    std::optional<ControlId> target_;
};

}  // namespace form
