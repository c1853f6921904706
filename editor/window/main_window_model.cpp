// Control states, resets and the event dispatch of the main window. Corner capture, the action and
// shape changes, the scenery line and the ground altitude live in their own files.
#include "editor/window/main_window_model.h"

#include <algorithm>
#include <utility>

namespace window {

namespace {

constexpr std::string_view kTitle = "Vornalk";

constexpr ControlId kSlots[] = {TxtFlatten(0), TxtFlatten(1), TxtFlatten(2), TxtFlatten(3),
                                TxtFlatten(4), TxtFlatten(5), TxtFlatten(6), TxtFlatten(7),
                                TxtFlatten(8), TxtFlatten(9), ControlId::kTxtExclude};

}  // namespace

MainWindowModel::MainWindowModel(ControlStore& controls, platform::Dialogs& dialogs, platform::OneShotTimer& timer,
                                 readings::PositionReader& reader)
    : controls_(controls), dialogs_(dialogs), timer_(timer), reader_(reader) {
    // Design-time state, before Start(): the captions the model keeps and the start marks.
    for (const CornerControls& c : kCorners) {
        for (ControlId shown : {c.latShown, c.lonShown}) controls_.SetText(shown, kUnsetShown);
        for (ControlId value : {c.latValue, c.lonValue}) controls_.SetText(value, kUnsetValue);
    }
    controls_.SetText(ControlId::kTxtGndAlt, "?");
    controls_.SetText(ControlId::kTxtCFGLine, kNoLine);
    controls_.SetText(ControlId::kCmdDragLine, kLineCaptionRest);
    controls_.SetText(ControlId::kLblAction, "Flatten");
    controls_.SetText(ControlId::kLblSeparator, "-");
    controls_.SetText(ControlId::kLblArea, "Rectangular");
    controls_.SetChecked(ControlId::kOptAction0, true);
    controls_.SetChecked(ControlId::kOptArea0, true);
    for (int i = 0; i < 4; ++i) controls_.SetChecked(ExclType(i), true);
    for (ControlId slot : kSlots) controls_.SetText(slot, "");
    controls_.SetWidthTwips(kDesignedWidthTwips);
    controls_.TakeChanged();
    controls_.TakeWidthSteps();
}

// ---- State ----

Action MainWindowModel::CurrentAction() const {
    return controls_.State(ControlId::kOptAction0).checked ? Action::kFlatten : Action::kExclude;
}

Shape MainWindowModel::CurrentShape() const {
    return controls_.State(ControlId::kOptArea0).checked ? Shape::kRectangular : Shape::kPolygon;
}

void MainWindowModel::Notify(std::string_view text) { dialogs_.Notify(text, kTitle); }

// ---- Resets ----

void MainWindowModel::Start() {
    Initialize();
    InitializeRight();
}

void MainWindowModel::Initialize() {
    for (const CornerControls& c : kCorners) {
        controls_.SetText(c.latShown, kUnsetShown);
        controls_.SetText(c.latValue, kUnsetValue);
        controls_.SetText(c.lonShown, kUnsetShown);
        controls_.SetText(c.lonValue, kUnsetValue);
    }
    lastValidGndAlt_ = std::string(kUnsetShown);
    SetGndAlt("?");
    controls_.SetText(ControlId::kTxtCFGLine, kNoLine);
    controls_.SetEnabled(ControlId::kCmdSetGndAlt0, true);
    controls_.SetEnabled(ControlId::kCmdSetGndAlt1, true);
    controls_.SetText(ControlId::kCmdDragLine, kLineCaptionRest);
}

void MainWindowModel::InitializeRight() {
    // Deselect and select again, so that the changes run whatever the options held.
    controls_.SetChecked(ControlId::kOptArea0, false);
    OnShapeClick(Shape::kRectangular);
    controls_.SetChecked(ControlId::kOptAction0, false);
    OnActionClick(Action::kFlatten);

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
    controls_.SetWidthTwips(kNarrowWidthTwips);
}

void MainWindowModel::ClickNew() {
    bool anySet = controls_.Text(ControlId::kTxtGndAlt) != kUnsetShown;
    for (const CornerControls& c : kCorners) anySet = anySet || Captured(c.latShown) || Captured(c.lonShown);
    if (anySet && !dialogs_.AskYesNo("This will clear ALL current values, continue?", "Warning")) return;
    Initialize();
}

// ---- Scenery panel side ----

void MainWindowModel::ClearFocus() {
    for (ControlId slot : kSlots) controls_.SetHighlighted(slot, false);
}

void MainWindowModel::ClosePanel() {
    if (CfgModified && !dialogs_.AskYesNo("Scenery.cfg has been modified. Discard changes?", "Warning")) return;
    CfgModified = false;
    if (scenery_) scenery_->ClearTable();
    controls_.SetVisible(ControlId::kCmdCFGOff, false);
    controls_.SetEnabled(ControlId::kCmdCFGOff, false);
    controls_.SetVisible(ControlId::kCmdCFGOn, true);
    controls_.SetEnabled(ControlId::kCmdCFGOn, true);
    for (int w = controls_.WidthTwips() - kWidthStepTwips; w >= kNarrowWidthTwips; w -= kWidthStepTwips)
        controls_.SetWidthTwips(w);
    controls_.SetWidthTwips(kNarrowWidthTwips);
}

bool MainWindowModel::OnCloseRequest() {
    if (!dialogs_.AskYesNo("Are you sure?", "Exiting")) return false;
    ClosePanel();
    return !CfgModified;
}

// ---- Event dispatch ----

void MainWindowModel::Handle(const Event& e) {
    switch (e.kind) {
        case EventKind::kClick: OnClick(e.control); return;
        case EventKind::kDoubleClick: OnDoubleClick(e.control); return;
        case EventKind::kTextChanged: OnTextChanged(e.control, e.text); return;
        case EventKind::kMouseDown: OnMouseDown(e.control); return;
        case EventKind::kMouseUp: OnMouseUp(e.control); return;
        case EventKind::kMouseMove: OnMouseMove(e.control); return;
        case EventKind::kTimerTick: OnTimerTick(); return;
        case EventKind::kDragOver: OnDragOver(e.control, e.source, e.drag); return;
        case EventKind::kDrop: OnDrop(e.control, e.source); return;
        case EventKind::kDragEnded: OnDragEnded(); return;
        case EventKind::kFocus: return;
    }
}

void MainWindowModel::OnClick(ControlId id) {
    if (!controls_.Usable(id)) return;
    switch (id) {
    case ControlId::kCmdNew: ClickNew(); return;
    case ControlId::kOptAction0: OnActionClick(Action::kFlatten); return;
    case ControlId::kOptAction1: OnActionClick(Action::kExclude); return;
    case ControlId::kOptArea0: OnShapeClick(Shape::kRectangular); return;
    case ControlId::kOptArea1: OnShapeClick(Shape::kPolygon); return;
    case ControlId::kChkExclType0:
    case ControlId::kChkExclType1:
    case ControlId::kChkExclType2:
    case ControlId::kChkExclType3:
        OnExclTypeClick(int(uint16_t(id) - uint16_t(ControlId::kChkExclType0)));
        return;
    case ControlId::kCmdNW: CaptureCorner(Corner::kNW); return;
    case ControlId::kCmdNE: CaptureCorner(Corner::kNE); return;
    case ControlId::kCmdSE: CaptureCorner(Corner::kSE); return;
    case ControlId::kCmdSW: CaptureCorner(Corner::kSW); return;
    case ControlId::kTxtGndAlt: ClickGndAlt(); return;
    case ControlId::kCmdSetGndAlt0: StepGndAlt(true); return;
    case ControlId::kCmdSetGndAlt1: StepGndAlt(false); return;
    case ControlId::kCmdGndAlt: ReadGroundAltitude(); return;
    case ControlId::kCmdCFGOff: ClosePanel(); return;
    case ControlId::kCmdDragLine: return;  // no click action: the mouse events build and drag
    default:
        if (scenery_) scenery_->OnClick(id);
        return;
    }
}

void MainWindowModel::OnDoubleClick(ControlId id) {
    if (!controls_.Usable(id)) return;
    if (scenery_) scenery_->OnDoubleClick(id);
}

void MainWindowModel::OnTextChanged(ControlId id, std::string_view text) {
    if (id != ControlId::kTxtGndAlt || !controls_.Usable(id) || controls_.State(id).locked) return;
    if (controls_.Text(id) == text) return;  // the window echoing the model's own text
    SetGndAlt(text);
}

}  // namespace window
