// Control states, resets and the event dispatch of the main window. Corner capture, the action and
// shape changes, the scenery line and the ground altitude live in their own files.
#include "editor/window/main_window_model.h"

#include <algorithm>
#include <utility>

namespace window {

namespace {

constexpr std::string_view kTitle = "Vornalk";

// The slots in slot-number order: Flatten 0 to 9, then Exclude at index 10, which is the value of
// kExcludeSlot. Loops over this table set all eleven slots alike.
constexpr ControlId kSlots[] = {TxtFlatten(0), TxtFlatten(1), TxtFlatten(2), TxtFlatten(3),
                                TxtFlatten(4), TxtFlatten(5), TxtFlatten(6), TxtFlatten(7),
                                TxtFlatten(8), TxtFlatten(9), ControlId::kTxtExclude};

// Controls that sit in a frame which disables its contents.
struct InFrame {
    ControlId control;
    ControlId frame;
};
// Usable() reads this table for the event checks. A control that is missing here is judged by its
// own flags alone, so a new control inside one of these frames needs an entry.
constexpr InFrame kFramed[] = {
    {ControlId::kOptAction0, ControlId::kFrmAction},     {ControlId::kOptAction1, ControlId::kFrmAction},
    {ControlId::kOptArea0, ControlId::kFrmArea},         {ControlId::kOptArea1, ControlId::kFrmArea},
    {ControlId::kChkExclType0, ControlId::kFrmExcludeType}, {ControlId::kChkExclType1, ControlId::kFrmExcludeType},
    {ControlId::kChkExclType2, ControlId::kFrmExcludeType}, {ControlId::kChkExclType3, ControlId::kFrmExcludeType},
};

// Binary search over kControlNames, which must stay sorted by rising numeric ID. The position
// found is also the control's place in states_, and kControlCount stands for "no such control".
size_t IndexOf(ControlId id) {
    const auto* end = std::end(kControlNames);
    const auto* it = std::lower_bound(std::begin(kControlNames), end, id, [](const ControlName& c, ControlId v) {
        return uint16_t(c.id) < uint16_t(v);
    });
    return (it != end && it->id == id) ? size_t(it - std::begin(kControlNames)) : kControlCount;
}

}  // namespace

MainWindowModel::MainWindowModel(platform::Dialogs& dialogs, platform::OneShotTimer& timer,
                                 readings::PositionReader& reader)
    : dialogs_(dialogs), timer_(timer), reader_(reader) {
    // Design-time state, before Start(): the captions the model keeps and the start flags.
    for (const CornerControls& c : kCorners) {
        for (ControlId shown : {c.latShown, c.lonShown}) {
            Mutable(shown).text = std::string(kUnsetShown);
            Mutable(shown).locked = true;
        }
        for (ControlId value : {c.latValue, c.lonValue}) {
            Mutable(value).text = std::string(kUnsetValue);
            Mutable(value).locked = true;
            Mutable(value).visible = false;  // value texts are never shown
        }
    }
    Mutable(ControlId::kTxtGndAlt).text = "?";
    Mutable(ControlId::kTxtCFGLine).text = std::string(kNoLine);
    Mutable(ControlId::kTxtCFGLine).locked = true;
    Mutable(ControlId::kCmdDragLine).text = std::string(kLineCaptionRest);
    Mutable(ControlId::kLblAction).text = "Flatten";
    Mutable(ControlId::kLblSeparator).text = "-";
    Mutable(ControlId::kLblArea).text = "Rectangular";
    Mutable(ControlId::kOptAction0).checked = true;
    Mutable(ControlId::kOptArea0).checked = true;
    for (int i = 0; i < 4; ++i) Mutable(ExclType(i)).checked = true;
    Mutable(ExclType(1)).enabled = false;
    // An empty string is not the same as nullopt here: it makes the model the owner of the slot's
    // text, so the window writes it, while nullopt would leave the layout's caption in place.
    for (ControlId slot : kSlots) Mutable(slot).text = std::string();
    changed_.clear();
}

// ---- State ----

ControlState& MainWindowModel::Mutable(ControlId id) {
    const size_t i = IndexOf(id);
    if (i == kControlCount) {
        // An unknown ID gets a spare state, cleared on each request, so a write to it touches no
        // real control and leaves nothing behind for the next one.
        scratch_ = ControlState{};
        return scratch_;
    }
    return states_[i];
}

// An unknown ID reads as a default control: no text, shown, enabled, unchecked and unlocked.
// Callers therefore need no null check.
const ControlState& MainWindowModel::State(ControlId id) const {
    static const ControlState kUnknown{};
    const size_t i = IndexOf(id);
    return i == kControlCount ? kUnknown : states_[i];
}

void MainWindowModel::Touch(ControlId id) {
    // The revision counts every change, the list holds each control once. Two changes to one
    // control between two TakeChanged() calls raise the revision by 2 but leave one entry.
    ++revision_;
    if (std::find(changed_.begin(), changed_.end(), id) == changed_.end()) changed_.push_back(id);
}

// The exchange hands the list over and leaves an empty one behind, so each batch of changes
// reaches the window once.
std::vector<ControlId> MainWindowModel::TakeChanged() { return std::exchange(changed_, {}); }
std::vector<int> MainWindowModel::TakeWidthSteps() { return std::exchange(widthSteps_, {}); }
DragRequest MainWindowModel::TakeDragRequest() { return std::exchange(dragRequest_, DragRequest::kNone); }

std::string_view MainWindowModel::Text(ControlId id) const {
    const ControlState& s = State(id);
    return s.text ? std::string_view(*s.text) : std::string_view();
}

void MainWindowModel::SetText(ControlId id, std::string_view text) {
    if (IndexOf(id) == kControlCount) return;
    ControlState& s = Mutable(id);
    // Setting the text already held records nothing. A control whose text is still nullopt passes
    // this test even for "", so its first text counts as a change.
    if (s.text && *s.text == text) return;
    s.text = std::string(text);
    Touch(id);
}

// Makes one setter per flag, all with the same rule as SetText: an unknown ID or an unchanged
// value returns before Touch(), so the window is told about real changes only.
#define ZV_FLAG_SETTER(Name, member)                                \
    void MainWindowModel::Name(ControlId id, bool value) {          \
        if (IndexOf(id) == kControlCount) return;                   \
        ControlState& s = Mutable(id);                              \
        if (s.member == value) return;                              \
        s.member = value;                                           \
        Touch(id);                                                  \
    }
ZV_FLAG_SETTER(SetVisible, visible)
ZV_FLAG_SETTER(SetEnabled, enabled)
ZV_FLAG_SETTER(SetChecked, checked)
ZV_FLAG_SETTER(SetLocked, locked)
ZV_FLAG_SETTER(SetHighlighted, highlighted)
#undef ZV_FLAG_SETTER

void MainWindowModel::SetWidthTwips(int twips) {
    // The step is recorded even when the width stays the same, so the list can repeat a value. The
    // revision rises only for a new width.
    widthSteps_.push_back(twips);
    if (twips == widthTwips_) return;
    widthTwips_ = twips;
    ++revision_;
}

Action MainWindowModel::CurrentAction() const {
    // Only option 0 is read, so with both options clear the answer is kExclude. That is the state
    // InitializeRight creates just before it calls OnActionClick(kFlatten).
    return State(ControlId::kOptAction0).checked ? Action::kFlatten : Action::kExclude;
}

Shape MainWindowModel::CurrentShape() const {
    return State(ControlId::kOptArea0).checked ? Shape::kRectangular : Shape::kPolygon;
}

// Tests the control's own flags first, then the enabled flag of its frame. With kFrmArea disabled,
// kOptArea1 is unusable although its own enabled flag may still be true.
bool MainWindowModel::Usable(ControlId id) const {
    const ControlState& s = State(id);
    if (!s.visible || !s.enabled) return false;
    for (const InFrame& f : kFramed)
        if (f.control == id && !State(f.frame).enabled) return false;
    return true;
}

void MainWindowModel::Notify(std::string_view text) { dialogs_.Notify(text, kTitle); }

// ---- Resets ----

void MainWindowModel::Start() {
    // The capture panel is reset first, so the shape and action changes that InitializeRight
    // triggers run with every corner back at "?".
    Initialize();
    InitializeRight();
}

// Resets corners, altitude and line through the setters, so only values that differ are reported
// to the window. Action, shape and the slots stay as they are, which lets ClickNew use it on its
// own.
void MainWindowModel::Initialize() {
    for (const CornerControls& c : kCorners) {
        SetText(c.latShown, kUnsetShown);
        SetText(c.latValue, kUnsetValue);
        SetText(c.lonShown, kUnsetShown);
        SetText(c.lonValue, kUnsetValue);
    }
    // Set before SetGndAlt, so that whatever runs on the text change already finds "?" as the last
    // valid altitude and not the one from before the reset.
    lastValidGndAlt_ = "?";
    SetGndAlt("?");
    SetText(ControlId::kTxtCFGLine, kNoLine);
    SetEnabled(ControlId::kCmdSetGndAlt0, true);
    SetEnabled(ControlId::kCmdSetGndAlt1, true);
    SetText(ControlId::kCmdDragLine, kLineCaptionRest);
}

void MainWindowModel::InitializeRight() {
    // Deselect and select again, so that the changes run whatever the options held.
    SetChecked(ControlId::kOptArea0, false);
    OnShapeClick(Shape::kRectangular);
    SetChecked(ControlId::kOptAction0, false);
    OnActionClick(Action::kFlatten);

    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2}) {
        SetEnabled(v, false);
        SetChecked(v, false);
    }
    for (ControlId slot : kSlots) {
        SetText(slot, "");
        SetLocked(slot, true);
    }
    SetVisible(ControlId::kCmdCFGOff, false);
    SetEnabled(ControlId::kCmdCFGOff, false);
    SetVisible(ControlId::kCmdCFGOn, true);
    SetEnabled(ControlId::kCmdCFGOn, true);
    SelectedSlot = kNoSlot;
    ClearFocus();
    // At start-up this takes the width from the designed 14565 twips, with both panels, down to
    // 9675.
    SetWidthTwips(kNarrowWidthTwips);
}

void MainWindowModel::ClickNew() {
    // The question is asked only when a value would be lost: an altitude or any corner text other
    // than "?". With nothing set, the reset runs at once.
    bool anySet = Text(ControlId::kTxtGndAlt) != kUnsetShown;
    for (const CornerControls& c : kCorners) anySet = anySet || Captured(c.latShown) || Captured(c.lonShown);
    if (anySet && !dialogs_.AskYesNo("This will clear ALL current values, continue?", "Warning")) return;
    Initialize();
}

// ---- Scenery panel side ----

void MainWindowModel::ClearFocus() {
    for (ControlId slot : kSlots) SetHighlighted(slot, false);
}

void MainWindowModel::ClosePanel() {
    // A "no" leaves the panel, the table and CfgModified untouched. OnCloseRequest reads the flag
    // afterwards to learn of the refusal.
    if (CfgModified && !dialogs_.AskYesNo("Scenery.cfg has been modified. Discard changes?", "Warning")) return;
    CfgModified = false;
    if (scenery_) scenery_->ClearTable();
    SetVisible(ControlId::kCmdCFGOff, false);
    SetEnabled(ControlId::kCmdCFGOff, false);
    SetVisible(ControlId::kCmdCFGOn, true);
    SetEnabled(ControlId::kCmdCFGOn, true);
    // Records the narrowing widths for the window to play back. From 14565 the loop gives 14465
    // down to 9765, 48 steps; the next, 9665, would be below 9675, so the call after the loop sets
    // the exact end. When already narrow, the loop does not run.
    for (int w = widthTwips_ - kWidthStepTwips; w >= kNarrowWidthTwips; w -= kWidthStepTwips) SetWidthTwips(w);
    SetWidthTwips(kNarrowWidthTwips);
}

bool MainWindowModel::OnCloseRequest() {
    if (!dialogs_.AskYesNo("Are you sure?", "Exiting")) return false;
    ClosePanel();
    // ClosePanel returns nothing, so its outcome is read from the flag: still true means the user
    // kept the unsaved changes, and the window stays open.
    return !CfgModified;
}

// ---- Event dispatch ----

void MainWindowModel::OnClick(ControlId id) {
    if (!Usable(id)) return;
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
        // The index is the distance from the first check box's ID, so the four IDs must be
        // consecutive. kChkExclType2 gives 2.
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
        // Everything not handled above belongs to the scenery panel; without an attached panel the
        // click has no effect.
        if (scenery_) scenery_->OnClick(id);
        return;
    }
}

void MainWindowModel::OnDoubleClick(ControlId id) {
    if (!Usable(id)) return;
    if (scenery_) scenery_->OnDoubleClick(id);
}

void MainWindowModel::OnTextChanged(ControlId id, std::string_view text) {
    if (id != ControlId::kTxtGndAlt || !Usable(id) || State(id).locked) return;
    if (Text(id) == text) return;  // the window echoing the model's own text
    // The text held afterwards need not be the one typed, so the window has to read State() again
    // after this event.
    SetGndAlt(text);
}

}  // namespace window
