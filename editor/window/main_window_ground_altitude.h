// The ground altitude box of the capture panel: reading from the simulator, the one-foot steps,
// the click on "?" and the validation that keeps the text a number from -2000 to 99999 feet,
// or "?", or empty.
#pragma once

#include <string>
#include <string_view>

#include "editor/form/control_store.h"
#include "editor/readings/position_reader.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_controls.h"
#include "platform/dialogs.h"

namespace window {

class GroundAltitude {
public:
    GroundAltitude(ControlStore& controls, platform::Dialogs& dialogs, readings::PositionReader& reader)
        : controls_(controls), dialogs_(dialogs), reader_(reader) {}

    void Reset();                       // "?" and the last accepted text "?"
    void Click();                       // on the box: "?" becomes a selected "0"
    void Read();                        // cmdGndAlt
    void Step(bool up);                 // cmdSetGndAlt 0 (up) and 1 (down)
    void Typed(std::string_view text);  // the user changed the box
    void SetUsable(bool usable);        // the box, its read button and both step buttons
    void EnableSteps();                 // both step buttons

    std::string_view Text() const { return controls_.Text(ControlId::kTxtGndAlt); }
    std::string_view LastValid() const { return lastValid_; }

private:
    void Set(std::string_view text);  // sets the text and runs the change validation
    void Validate();

    ControlStore& controls_;
    platform::Dialogs& dialogs_;
    readings::PositionReader& reader_;
    std::string lastValid_{"?"};
};

}  // namespace window
