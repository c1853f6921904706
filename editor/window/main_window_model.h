// The main window as a portable model: the capture panel's features over the window's control
// states, the one entry point for the window's events, and the start, "New" and closing steps.
// The scenery panel's side is reached through a SceneryPort.
#pragma once

#include <span>

#include "editor/form/control_store.h"
#include "editor/form/event.h"
#include "editor/readings/position_reader.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_corner_capture.h"
#include "editor/window/main_window_ground_altitude.h"
#include "editor/window/main_window_line_builder.h"
#include "editor/window/main_window_scenery_port.h"
#include "platform/dialogs.h"
#include "platform/timer.h"

namespace window {

class MainWindowModel final : public EventSink {
public:
    MainWindowModel(ControlStore& controls, platform::Dialogs& dialogs, platform::OneShotTimer& timer,
                    readings::PositionReader& reader, SceneryPort& scenery);
    MainWindowModel(const MainWindowModel&) = delete;
    MainWindowModel& operator=(const MainWindowModel&) = delete;

    // Start-up: Initialize, then InitializeRight (the window runs the port's AfterStart next).
    void Start();
    void Initialize();       // reset the capture panel
    void InitializeRight();  // start state of action, shape, exclusion types and scenery panel

    // Events on hidden or disabled controls are ignored; those on controls the capture panel does
    // not handle go to the scenery port. After a text change the window shows the control's text,
    // which differs from the typed one when the edit was undone.
    void Handle(const Event& event) override;
    // The window is asked to close. True when it may close (the program then ends).
    bool OnCloseRequest();

    const CornerCapture& Corners() const { return corners_; }
    const GroundAltitude& Altitude() const { return altitude_; }
    const LineBuilder& Line() const { return line_; }

private:
    // What a click on a control of the capture panel runs, with its argument.
    struct ClickRow {
        ControlId control;
        void (MainWindowModel::*run)(int);
        int argument;
    };
    static std::span<const ClickRow> ClickRows();

    void ClickNew(int);
    void ClickAction(int action);
    void ClickShape(int shape);
    void ClickExclType(int index) { corners_.ClickExclType(index); }
    void ClickCorner(int corner) { corners_.Capture(Corner(corner)); }
    void ClickGndAlt(int) { altitude_.Click(); }
    void ClickStep(int up) { altitude_.Step(up != 0); }
    void ClickRead(int) { altitude_.Read(); }
    void ClickLine(int) { line_.KeyPress(); }  // Space or Enter: its mouse events build and drag

    ControlStore& controls_;
    platform::Dialogs& dialogs_;
    SceneryPort& scenery_;
    GroundAltitude altitude_;
    CornerCapture corners_;
    LineBuilder line_;
};

}  // namespace window
