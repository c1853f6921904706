#include "editor/window/basic_scenery_port.h"

namespace window {

namespace {

constexpr ControlId kSlots[] = {TxtFlatten(0), TxtFlatten(1), TxtFlatten(2), TxtFlatten(3),
                                TxtFlatten(4), TxtFlatten(5), TxtFlatten(6), TxtFlatten(7),
                                TxtFlatten(8), TxtFlatten(9), ControlId::kTxtExclude};

}  // namespace

void BasicSceneryPort::ResetPanel() {
    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2}) {
        controls_.SetEnabled(v, false);
        controls_.SetChecked(v, false);
    }
    for (ControlId slot : kSlots) {
        controls_.SetText(slot, "");
        controls_.SetLocked(slot, true);
    }
    controls_.SetVisible(ControlId::kCmdCFGOff, false);
    controls_.SetEnabled(ControlId::kCmdCFGOff, false);
    controls_.SetVisible(ControlId::kCmdCFGOn, true);
    controls_.SetEnabled(ControlId::kCmdCFGOn, true);
    SelectedSlot = kNoSlot;
    ClearFocus();
}

void BasicSceneryPort::ClearFocus() {
    for (ControlId slot : kSlots) controls_.SetHighlighted(slot, false);
}

void BasicSceneryPort::Handle(const Event& event) {
    if (event.kind == EventKind::kClick && event.control == ControlId::kCmdCFGOff) ClosePanel();
}

bool BasicSceneryPort::ClosePanel() {
    if (CfgModified && !dialogs_.AskYesNo("Scenery.cfg has been modified. Discard changes?", "Warning")) return false;
    CfgModified = false;
    ClearTable();
    controls_.SetVisible(ControlId::kCmdCFGOff, false);
    controls_.SetEnabled(ControlId::kCmdCFGOff, false);
    controls_.SetVisible(ControlId::kCmdCFGOn, true);
    controls_.SetEnabled(ControlId::kCmdCFGOn, true);
    for (int w = controls_.WidthTwips() - kWidthStepTwips; w >= kNarrowWidthTwips; w -= kWidthStepTwips)
        controls_.SetWidthTwips(w);
    controls_.SetWidthTwips(kNarrowWidthTwips);
    return true;
}

}  // namespace window
