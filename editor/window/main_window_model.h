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
#include "editor/window/control_store.h"
#include "editor/window/controls.h"
#include "editor/window/event.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace window {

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

class MainWindowModel final : public EventSink {
public:
    MainWindowModel(ControlStore& controls, platform::Dialogs& dialogs, platform::OneShotTimer& timer,
                    readings::PositionReader& reader);
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Non-owning; nullptr detaches. The panel must outlive its attachment.
    void SetSceneryPanel(SceneryPanel* panel) { scenery_ = panel; }

    // Start-up: Initialize, then InitializeRight (the window runs LocateSimulatorFolders after).
    void Start();
    void Initialize();       // reset the capture panel
    void InitializeRight();  // start state of action, shape, exclusion types and scenery panel

    // Events on hidden or disabled controls are ignored. Clicks on option buttons select them (the
    // selected one again changes nothing), on check boxes toggle their marks. Events on controls of
    // the scenery panel go to the attached SceneryPanel. After a text change the window shows the
    // control's text, which differs from the typed one when the edit was undone.
    void Handle(const Event& event) override;
    // The window is asked to close. True when it may close (the program then ends).
    bool OnCloseRequest();

    // ---- Operations that other parts of the window call ----
    void BuildSceneryLine();
    void CaptureCorner(Corner corner);
    void ClosePanel();  // cmdCFGOff: close the scenery panel
    void ClearFocus();  // remove the slot highlight from all eleven slots

    bool Dragging() const { return dragging_; }

    // ---- Capture model, read as the routines read it ----
    Action CurrentAction() const;  // from optAction 0
    Shape CurrentShape() const;    // from optArea 0
    bool Captured(ControlId shownText) const { return controls_.Text(shownText) != kUnsetShown; }
    std::string_view LastValidGndAlt() const { return lastValidGndAlt_; }

    // Window-level variables of the scenery panel.
    int SelectedSlot = kNoSlot;  // 0-9 Flatten slots, 10 Exclude, 99 none
    bool CfgModified = false;
    int FSVersion = 0;  // 0 none, 7 FS2000, 8 FS2002, 9 FS2004

private:
    void OnClick(ControlId id);
    void OnDoubleClick(ControlId id);
    void OnTextChanged(ControlId id, std::string_view text);
    void OnMouseDown(ControlId id);  // any mouse button
    void OnMouseUp(ControlId id);    // any mouse button
    void OnMouseMove(ControlId id);
    void OnTimerTick();              // the drag delay fired
    void OnDragOver(ControlId target, ControlId source, DragState state);
    void OnDrop(ControlId target, ControlId source);
    void OnDragEnded();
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

    ControlStore& controls_;
    platform::Dialogs& dialogs_;
    platform::OneShotTimer& timer_;
    readings::PositionReader& reader_;
    SceneryPanel* scenery_ = nullptr;

    std::string lastValidGndAlt_ = "?";
    bool pressed_ = false;  // line button held, drag delay running
    bool dragging_ = false;
};

}  // namespace window
