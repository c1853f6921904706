// The ground altitude box: reading from the simulator, the one-foot steps, the click on "?" and
// the validation that keeps the text a number from -2000 to 99999 feet, or "?", or empty.
#include "editor/window/main_window_model.h"

namespace window {

namespace {

constexpr double kLowestFeet = -2000;
constexpr double kHighestFeet = 99999;

}  // namespace

void MainWindowModel::SetGndAlt(std::string_view text) {
    controls_.SetText(ControlId::kTxtGndAlt, text);
    ValidateGndAlt();
}

void MainWindowModel::ValidateGndAlt() {
    const std::string text(controls_.Text(ControlId::kTxtGndAlt));
    if (const auto value = ParseNumber(text); value && *value >= kLowestFeet && *value <= kHighestFeet) {
        lastValidGndAlt_ = text;
    } else if (text.empty()) {
        lastValidGndAlt_.clear();
    } else {
        // Putting back the last accepted text changes nothing further: it passed this check.
        controls_.SetText(ControlId::kTxtGndAlt, lastValidGndAlt_);
    }
}

void MainWindowModel::ClickGndAlt() {
    if (controls_.Text(ControlId::kTxtGndAlt) != kUnsetShown) return;
    lastValidGndAlt_ = "0";
    SetGndAlt("0");
}

void MainWindowModel::ReadGroundAltitude() {
    const std::string_view text = controls_.Text(ControlId::kTxtGndAlt);
    if (text != kUnsetShown && !text.empty() && !dialogs_.AskYesNo("Update existing values?", "Warning")) return;
    SetGndAlt(PlainSingleText(reader_.ReadGroundAltitude()));
}

void MainWindowModel::StepGndAlt(bool up) {
    const std::string_view text = controls_.Text(ControlId::kTxtGndAlt);
    if (text == kUnsetShown || text.empty()) {
        lastValidGndAlt_ = "0";
        SetGndAlt("0");
        return;
    }
    const auto value = ParseNumber(text);
    if (!value) return;
    if (up)
        SetGndAlt(*value >= kHighestFeet ? std::string("99999") : PlainNumberText(*value + 1));
    else
        SetGndAlt(*value <= kLowestFeet ? std::string("-2000") : PlainNumberText(*value - 1));
}

}  // namespace window
