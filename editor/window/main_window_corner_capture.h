// Corner capture with its order checks, and the action, shape and exclusion type choices that
// decide which capture controls are usable.
#pragma once

#include "editor/form/control_store.h"
#include "editor/readings/position_reader.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_capture_rules.h"
#include "editor/window/main_window_ground_altitude.h"
#include "platform/dialogs.h"

namespace window {

class CornerCapture {
public:
    CornerCapture(ControlStore& controls, platform::Dialogs& dialogs, readings::PositionReader& reader,
                  GroundAltitude& altitude)
        : controls_(controls), dialogs_(dialogs), reader_(reader), altitude_(altitude) {}

    void Capture(Corner corner);       // a corner button
    void ChooseAction(Action action);  // optAction; the selected one again changes nothing
    // optArea; false when the change to Rectangular was refused (the polygon stays selected).
    bool ChooseShape(Shape shape);
    void ClickExclType(int index);  // chkExclType
    void ResetCorners();            // every read-out back to "?" and "0"

    Action CurrentAction() const;  // from optAction 0
    Shape CurrentShape() const;    // from optArea 0
    bool Captured(ControlId shownText) const { return controls_.Text(shownText) != kUnsetShown; }
    bool CornerCaptured(Corner corner) const;  // latitude and longitude
    bool AnyCaptured() const;                  // any of the eight shown texts
    double Value(ControlId valueText) const { return ValueOfText(controls_.Text(valueText)); }

private:
    bool ToRectangular();  // false when refused
    void ShowPolygonCorners(bool shown);

    ControlStore& controls_;
    platform::Dialogs& dialogs_;
    readings::PositionReader& reader_;
    GroundAltitude& altitude_;
};

}  // namespace window
