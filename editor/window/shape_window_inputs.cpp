// The main window's controls as the Shape window's inputs.
#include "editor/window/shape_window_inputs.h"

#include "editor/window/main_window_capture_rules.h"
#include "editor/window/main_window_controls.h"

namespace window {
namespace {

ControlId SlotId(size_t slot) { return slot + 1 == shape::kSlotCount ? ControlId::kTxtExclude : TxtFlatten(int(slot)); }

}  // namespace

shape::ShapeInputs ShapeInputsOf(const ControlStore& main) {
    shape::ShapeInputs in;
    for (const CornerControls& c : kCorners) {
        if (main.Text(c.latShown) == kUnsetShown || main.Text(c.lonShown) == kUnsetShown) continue;
        in.corners[size_t(c.corner)] = shape::GeoPoint{ValueOfText(main.Text(c.latValue)),
                                                       ValueOfText(main.Text(c.lonValue))};
    }
    in.exclude = main.State(ControlId::kOptAction1).checked;
    in.polygon = main.State(ControlId::kOptArea1).checked;
    in.altitudeText = std::string(main.Text(ControlId::kTxtGndAlt));
    in.panelOpen = main.State(ControlId::kCmdCFGOff).visible;
    if (in.panelOpen)
        for (size_t i = 0; i < shape::kSlotCount; ++i) {
            in.slots[i] = std::string(main.Text(SlotId(i)));
            if (main.State(SlotId(i)).highlighted) in.highlightedSlot = int(i);
        }
    return in;
}

}  // namespace window
