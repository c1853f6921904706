/*
 * Routes the window's events to the capture panel's parts or to the scenery port, and runs the
 * start, clear and closing steps. Handle looks clicks up in the table from ClickRows and passes
 * those without a row to the port. The altitude, corner and line parts share one ControlStore, so
 * the line builder reads the altitude straight from its box. Start follows construction and runs
 * both resets; New repeats only Initialize.
 */
#include "editor/window/main_window_model.h"

namespace window {

MainWindowModel::MainWindowModel(ControlStore& controls, platform::Dialogs& dialogs, platform::OneShotTimer& timer,
                                 readings::PositionReader& reader, SceneryPort& scenery)
    : controls_(controls),
      dialogs_(dialogs),
      scenery_(scenery),
      altitude_(controls, dialogs, reader),
      corners_(controls, dialogs, reader, altitude_),
      line_(controls, dialogs, timer, corners_) {
    // Design-time state, before Start(): the captions the model keeps and the start marks.
    corners_.ResetCorners();
    // Written without altitude_.Reset(), as lastValid_ already starts as "?".
    controls_.SetText(ControlId::kTxtGndAlt, kUnsetShown);
    line_.Reset();
    controls_.SetText(ControlId::kLblAction, "Flatten");
    controls_.SetText(ControlId::kLblSeparator, "-");
    controls_.SetText(ControlId::kLblArea, "Rectangular");
    controls_.SetChecked(ControlId::kOptAction0, true);
    controls_.SetChecked(ControlId::kOptArea0, true);
    for (int i = 0; i < kExclTypeCount; ++i) controls_.SetChecked(ExclType(i), true);
    for (int i = 0; i < 10; ++i) controls_.SetText(TxtFlatten(i), "");
    controls_.SetText(ControlId::kTxtExclude, "");
    controls_.SetWidthTwips(kDesignedWidthTwips);
    // Both results are dropped, so that the writes above count as the starting state and not as
    // changes to pass on.
    controls_.TakeChanged();
    controls_.TakeWidthSteps();
}

// Each row pairs a control with a member function and the int it gets, so one function can serve
// several buttons: the step buttons pass 1 for up and 0 for down. A capture control left out of
// the table would have its clicks sent to the scenery port.
std::span<const MainWindowModel::ClickRow> MainWindowModel::ClickRows() {
    using M = MainWindowModel;
    using C = ControlId;
    static constexpr ClickRow kRows[] = {
        {C::kCmdNew, &M::ClickNew, 0},
        {C::kOptAction0, &M::ClickAction, int(Action::kFlatten)},
        {C::kOptAction1, &M::ClickAction, int(Action::kExclude)},
        {C::kOptArea0, &M::ClickShape, int(Shape::kRectangular)},
        {C::kOptArea1, &M::ClickShape, int(Shape::kPolygon)},
        {C::kChkExclType0, &M::ClickExclType, 0},
        {C::kChkExclType1, &M::ClickExclType, 1},
        {C::kChkExclType2, &M::ClickExclType, 2},
        {C::kChkExclType3, &M::ClickExclType, 3},
        {C::kCmdNW, &M::ClickCorner, int(Corner::kNW)},
        {C::kCmdNE, &M::ClickCorner, int(Corner::kNE)},
        {C::kCmdSW, &M::ClickCorner, int(Corner::kSW)},
        {C::kCmdSE, &M::ClickCorner, int(Corner::kSE)},
        {C::kTxtGndAlt, &M::ClickGndAlt, 0},
        {C::kCmdSetGndAlt0, &M::ClickStep, 1},
        {C::kCmdSetGndAlt1, &M::ClickStep, 0},
        {C::kCmdGndAlt, &M::ClickRead, 0},
        {C::kCmdDragLine, &M::ClickLine, 0},
    };
    return kRows;
}

// ---- Resets ----

void MainWindowModel::Start() {
    Initialize();
    InitializeRight();
}

// Choosing the action and shape is left to InitializeRight, which New does not run.
void MainWindowModel::Initialize() {
    corners_.ResetCorners();
    altitude_.Reset();
    controls_.SetText(ControlId::kTxtCFGLine, kNoLine);
    altitude_.EnableSteps();
    controls_.SetText(ControlId::kCmdDragLine, kLineCaptionRest);
}

void MainWindowModel::InitializeRight() {
    // Deselect and select again, so that the changes run whatever the options held.
    controls_.SetChecked(ControlId::kOptArea0, false);
    corners_.ChooseShape(Shape::kRectangular);
    controls_.SetChecked(ControlId::kOptAction0, false);
    corners_.ChooseAction(Action::kFlatten);
    scenery_.ResetPanel();
    controls_.SetWidthTwips(kNarrowWidth);
}

void MainWindowModel::ClickNew(int) {
    // An emptied altitude box counts as set too, since it is not "?", so New asks even with no
    // corner captured. A No leaves everything as it was.
    const bool anySet = altitude_.Text() != kUnsetShown || corners_.AnyCaptured();
    if (anySet && !dialogs_.AskYesNo("This will clear ALL current values, continue?", "Warning", platform::Preset::kNo))
        return;
    Initialize();
}

void MainWindowModel::ClickAction(int action) { corners_.ChooseAction(Action(action)); }
void MainWindowModel::ClickShape(int shape) { corners_.ChooseShape(Shape(shape)); }

// A No keeps the window open before the panel is touched; after a Yes, the port's ClosePanel
// decides.
bool MainWindowModel::OnCloseRequest() {
    if (!dialogs_.AskYesNo("Are you sure?", "Exiting")) return false;
    return scenery_.ClosePanel();
}

// ---- Events ----

void MainWindowModel::Handle(const Event& e) {
    const bool onLine = e.control == ControlId::kCmdDragLine;
    switch (e.kind) {
        case EventKind::kClick:
            // Asked ahead of both the table and the port, so a click on an unusable control
            // reaches neither.
            if (!controls_.Usable(e.control)) return;
            for (const ClickRow& row : ClickRows())
                if (row.control == e.control) return (this->*row.run)(row.argument);
            scenery_.Handle(e);
            return;
        case EventKind::kDoubleClick:
            if (controls_.Usable(e.control)) scenery_.Handle(e);
            return;
        case EventKind::kTextChanged:
            // The altitude box is checked and handled here; text changes in other controls pass to
            // the port as they come.
            if (e.control != ControlId::kTxtGndAlt) return scenery_.Handle(e);
            if (controls_.Usable(e.control)) altitude_.Typed(e.text);
            return;
        case EventKind::kMouseDown:
            if (!onLine) return scenery_.Handle(e);
            if (controls_.Usable(e.control)) line_.MouseDown();
            return;
        case EventKind::kMouseUp:
            if (!onLine) return scenery_.Handle(e);
            if (controls_.Usable(e.control)) line_.MouseUp();
            return;
        case EventKind::kMouseMove:
            if (!onLine) return scenery_.Handle(e);
            line_.MouseMove();
            return;
        case EventKind::kTimerTick:
            // No control is checked: the line builder's pressed_ decides whether the tick still
            // counts.
            line_.TimerTick();
            return;
        case EventKind::kDragOver:
            if (!onLine) return scenery_.Handle(e);
            if (e.drag == DragState::kLeave) line_.DragLeft();
            return;
        case EventKind::kDrop:
            // Ends the drag first, wherever the drop lands, so that the next release on the line
            // button builds again. A drop on that button itself sends no line to the port.
            line_.DragEnded();
            if (!onLine) scenery_.DropLine(ControlId(e.control), line_.Line());
            return;
        case EventKind::kDragEnded:
            // Covers a drag that ends without a drop; after a drop it only clears dragging_ again.
            line_.DragEnded();
            return;
        case EventKind::kPaste:
            // The keyboard's drop: the line built last goes into the slot as a drop puts it there.
            if (!onLine && controls_.Usable(e.control)) scenery_.DropLine(ControlId(e.control), line_.Line());
            return;
        case EventKind::kFocus:
            scenery_.Handle(e);
            return;
    }
}

}  // namespace window
