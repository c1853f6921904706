// What a window tells its portable model: one event at a time, each naming its control. The
// window shows the model's control states after every event.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/form/control_id.h"

namespace form {

inline constexpr ControlId kNoControl = ControlId(0);

// The drag states that a drag-over event carries.
enum class DragState : uint8_t { kEnter, kLeave, kOver };

enum class EventKind : uint8_t {
    kClick,  // button, option, check box, or a control whose mouse column makes a click
    kDoubleClick,
    kTextChanged,  // the user changed a text box; `text` is its text now
    kMouseDown,    // any mouse button on a drag source
    kMouseUp,
    kMouseMove,
    kTimerTick,  // the window's one-shot timer fired
    kDragOver,   // a drag of `source` is over the drop target `control`, in state `drag`
    kDrop,       // the drag of `source` ended over the drop target `control`
    kDragEnded,  // follows every drag's end, on a drop target or not
    kFocus,      // the control got the input focus (list views)
    kPaste,      // Ctrl+V or Shift+Insert on the drop target `control`: what a drop of the line puts there
};

struct Event {
    EventKind kind;
    ControlId control = kNoControl;
    ControlId source = kNoControl;  // kDragOver, kDrop: the dragged control
    DragState drag = DragState::kOver;
    int row = -1;                // list view events: the row under the click, -1 for none
    std::string_view text = {};  // kTextChanged: UTF-8, valid during the call

    static constexpr Event Click(ControlId id, int row = -1) { return {EventKind::kClick, id, kNoControl, {}, row}; }
    static constexpr Event DoubleClick(ControlId id) { return {EventKind::kDoubleClick, id}; }
    static constexpr Event TextChanged(ControlId id, std::string_view text) {
        return {EventKind::kTextChanged, id, kNoControl, {}, -1, text};
    }
    static constexpr Event Mouse(EventKind kind, ControlId id) { return {kind, id}; }
    static constexpr Event TimerTick() { return {EventKind::kTimerTick}; }
    static constexpr Event DragOver(ControlId target, ControlId source, DragState state) {
        return {EventKind::kDragOver, target, source, state};
    }
    static constexpr Event Drop(ControlId target, ControlId source) { return {EventKind::kDrop, target, source}; }
    static constexpr Event DragEnded(ControlId source) { return {EventKind::kDragEnded, kNoControl, source}; }
    static constexpr Event Focus(ControlId id) { return {EventKind::kFocus, id}; }
    static constexpr Event Paste(ControlId target) { return {EventKind::kPaste, target}; }
};

// The model side of a window: takes the window's events.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Handle(const Event& event) = 0;
};

}  // namespace form
