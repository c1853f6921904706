// The scenery line built from the capture model, and the line button's press, delay and drag.
#pragma once

#include <string_view>

#include "editor/form/control_store.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_corner_capture.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace window {

class LineBuilder {
public:
    LineBuilder(ControlStore& controls, platform::Dialogs& dialogs, platform::OneShotTimer& timer,
                const CornerCapture& corners)
        : controls_(controls), dialogs_(dialogs), timer_(timer), corners_(corners) {}

    void Build();  // into txtCFGLine, or the notice "Missing value(s)"
    void Reset();  // "NO DATA" and the button's caption at rest

    // The line button's mouse and drag events.
    void MouseDown();  // any button: arms the drag delay, ends a drag still going
    void MouseUp();    // any button: builds, unless the release ends a drag
    void MouseMove();
    void TimerTick();  // the drag delay fired: the drag starts
    void DragLeft();   // the drag left the button
    void DragEnded();
    // Space or Enter on the button: builds as a short press does (not in the middle of a drag).
    void KeyPress();

    bool Dragging() const { return dragging_; }
    std::string_view Line() const { return controls_.Text(ControlId::kTxtCFGLine); }

private:
    void Notify(std::string_view text) { dialogs_.Notify(text, kNoticeTitle); }

    ControlStore& controls_;
    platform::Dialogs& dialogs_;
    platform::OneShotTimer& timer_;
    const CornerCapture& corners_;
    bool pressed_ = false;  // button held, drag delay running
    bool dragging_ = false;
};

}  // namespace window
