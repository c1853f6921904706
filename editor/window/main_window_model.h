// The main window as a portable view-model: the state of every control (text, shown, enabled,
// checked, locked, slot highlight), the capture model with its sentinels, and the event logic.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/readings/position_reader.h"
#include "editor/window/capture_rules.h"
#include "editor/window/controls.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace window {

// What the window shows for one control. `text` is empty (nullopt) for controls whose caption the
// model never sets: the window keeps the caption of its layout for them.
struct ControlState {
    std::optional<std::string> text;  // UTF-8
    bool visible = true;
    bool enabled = true;
    bool checked = false;      // option buttons and check boxes
    bool locked = false;       // read-only text boxes
    bool highlighted = false;  // the eleven scenery slots: drag target or last clicked slot
};

// The drag states that a drag-over event carries.
enum class DragState { kEnter, kLeave, kOver };

// What the window must do with the line button's drag after the last event.
enum class DragRequest { kNone, kStart, kEnd };

// The scenery panel's side of the window: the area table and the slot events. Every member has a
// do-nothing default, so the capture logic runs without a scenery panel attached.
class SceneryPanel {
public:
    virtual ~SceneryPanel() = default;
    virtual void ClearTable() {}  // remove all rows and all columns of the area table
    // Events on controls of the scenery panel (version buttons, slots, save, delete, cmdCFGOn).
    virtual void OnClick(ControlId) {}
    virtual void OnDoubleClick(ControlId) {}
    virtual void OnDragOver(ControlId /*target*/, ControlId /*source*/, DragState) {}
    virtual void OnDrop(ControlId /*target*/, ControlId /*source*/) {}
};

inline constexpr int kNarrowWidthTwips = 9675;    // only the capture panel in view
inline constexpr int kDesignedWidthTwips = 14565;  // both panels
inline constexpr int kDesignedHeightTwips = 7125;
inline constexpr int kWidthStepTwips = 100;       // the close-panel step narrows in these steps
inline constexpr uint32_t kDragDelayMs = 500;

inline constexpr std::string_view kUnsetShown = "?";
inline constexpr std::string_view kUnsetValue = "0";
inline constexpr std::string_view kNoLine = "NO DATA";
inline constexpr std::string_view kLineCaptionRest = "Generate SCENERY.CFG Line";
inline constexpr std::string_view kLineCaptionDrag = "Drag SCENERY.CFG Line   >>>";
inline constexpr int kNoSlot = 99;
inline constexpr int kExcludeSlot = 10;

class MainWindowModel {
public:
    MainWindowModel(platform::Dialogs& dialogs, platform::OneShotTimer& timer, readings::PositionReader& reader);
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Non-owning; nullptr detaches. The panel must outlive its attachment.
    void SetSceneryPanel(SceneryPanel* panel) { scenery_ = panel; }

    // Start-up: Initialize, then InitializeRight (the window runs LocateSimulatorFolders after).
    void Start();
    void Initialize();       // reset the capture panel
    void InitializeRight();  // start state of action, shape, exclusion types and scenery panel

    // ---- Events from the window. Events on hidden or disabled controls are ignored. ----
    // Button click, option button click (selects it; the selected one again changes nothing),
    // check box click (toggles its mark), click on the ground altitude box. Clicks on controls of
    // the scenery panel go to the attached SceneryPanel.
    void OnClick(ControlId id);
    void OnDoubleClick(ControlId id);
    // The user changed a text box; only txtGndAlt is editable. Afterwards the window shows
    // State(id).text, which differs from `text` when the edit was undone.
    void OnTextChanged(ControlId id, std::string_view text);
    void OnMouseDown(ControlId id);  // any mouse button
    void OnMouseUp(ControlId id);    // any mouse button
    void OnMouseMove(ControlId id);
    void OnTimerTick();              // the drag delay fired
    // A drag is under way and over `target` (the control under the pointer).
    void OnDragOver(ControlId target, ControlId source, DragState state);
    // The drag ended over `target`. OnDragEnded follows every drag's release, on a control or not.
    void OnDrop(ControlId target, ControlId source);
    void OnDragEnded();
    // The window is asked to close. True when it may close (the program then ends).
    bool OnCloseRequest();

    // ---- Operations that other parts of the window call ----
    void BuildSceneryLine();
    void CaptureCorner(Corner corner);
    void ClosePanel();  // cmdCFGOff: close the scenery panel
    void ClearFocus();  // remove the slot highlight from all eleven slots

    // ---- State for the window ----
    const ControlState& State(ControlId id) const;
    // Rises with every change of any control state or of the width.
    uint64_t Revision() const { return revision_; }
    // The controls changed since the last call, each once, in order of first change.
    std::vector<ControlId> TakeChanged();
    int WidthTwips() const { return widthTwips_; }
    // Every width set since the last call, in order (the close-panel step narrows in steps of 100
    // twips, so that the window can animate them); the last equals WidthTwips().
    std::vector<int> TakeWidthSteps();
    // What the window must do with the line button's drag; reset by the call.
    DragRequest TakeDragRequest();
    bool Dragging() const { return dragging_; }

    // ---- Mutators for the scenery panel's logic (each records a change) ----
    void SetText(ControlId id, std::string_view text);
    void SetVisible(ControlId id, bool visible);
    void SetEnabled(ControlId id, bool enabled);
    void SetChecked(ControlId id, bool checked);
    void SetLocked(ControlId id, bool locked);
    void SetHighlighted(ControlId id, bool highlighted);
    void SetWidthTwips(int twips);

    // ---- Capture model, read as the routines read it ----
    std::string_view Text(ControlId id) const;
    Action CurrentAction() const;  // from optAction 0
    Shape CurrentShape() const;    // from optArea 0
    bool Captured(ControlId shownText) const { return Text(shownText) != kUnsetShown; }
    // Shown, enabled and not inside a disabled frame: events on other controls are ignored.
    bool Usable(ControlId id) const;
    std::string_view LastValidGndAlt() const { return lastValidGndAlt_; }
    std::string_view SceneryLine() const { return Text(ControlId::kTxtCFGLine); }

    // Window-level variables of the scenery panel.
    int SelectedSlot = kNoSlot;  // 0-9 Flatten slots, 10 Exclude, 99 none
    bool CfgModified = false;
    int FSVersion = 0;  // 0 none, 7 FS2000, 8 FS2002, 9 FS2004

private:
    ControlState& Mutable(ControlId id);
    void Touch(ControlId id);
    void SetGndAlt(std::string_view text);  // sets the text and runs the change validation
    void ValidateGndAlt();
    void OnActionClick(Action action);
    void OnShapeClick(Shape shape);
    bool ShapeToRectangular();  // false when refused
    void ShapeToPolygon();
    void ShowPolygonCorners(bool shown);
    void OnExclTypeClick(int index);
    void ReadGroundAltitude();
    void ClickGndAlt();
    void StepGndAlt(bool up);
    void ClickNew();
    void Notify(std::string_view text);

    platform::Dialogs& dialogs_;
    platform::OneShotTimer& timer_;
    readings::PositionReader& reader_;
    SceneryPanel* scenery_ = nullptr;

    std::array<ControlState, kControlCount> states_{};  // in the order of kControlNames
    ControlState scratch_;  // target of writes to an ID that is no control
    std::vector<ControlId> changed_;
    std::vector<int> widthSteps_;
    uint64_t revision_ = 0;
    int widthTwips_ = kDesignedWidthTwips;
    std::string lastValidGndAlt_ = "?";
    bool pressed_ = false;  // line button held, drag delay running
    bool dragging_ = false;
    DragRequest dragRequest_ = DragRequest::kNone;
};

}  // namespace window
