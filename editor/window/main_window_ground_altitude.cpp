/*
 * Keeps the altitude box to a number in range, empty text or the unset mark, whoever writes to it.
 * Typing, the click, a simulator reading and the steps all end in Set, which writes the text and
 * then lets Validate accept it or put back lastValid_. Code that sets the mark must store it in
 * lastValid_ first, because Validate does not take it for a number.
 */
#include "editor/window/main_window_ground_altitude.h"

#include "editor/window/main_window_capture_rules.h"

namespace window {

namespace {

constexpr ControlId kControls[] = {ControlId::kTxtGndAlt, ControlId::kCmdGndAlt, ControlId::kCmdSetGndAlt0,
                                   ControlId::kCmdSetGndAlt1};

}  // namespace

void GroundAltitude::Reset() {
    // Must come before Set: "?" is no number, so Validate falls back on lastValid_, and an old
    // "120" there would replace the mark.
    lastValid_.assign(kUnsetShown);
    Set(kUnsetShown);
}

void GroundAltitude::Set(std::string_view text) {
    controls_.SetText(ControlId::kTxtGndAlt, text);
    Validate();
}

void GroundAltitude::Validate() {
    const std::string text(Text());
    if (const auto value = ParseNumber(text); value && *value >= kLowestFeet && *value <= kHighestFeet) {
        lastValid_ = text;
    } else if (text.empty()) {
        lastValid_.clear();
    } else {
        // Putting back the last accepted text changes nothing further: it passed this check.
        controls_.SetText(ControlId::kTxtGndAlt, lastValid_);
    }
}

void GroundAltitude::Typed(std::string_view text) {
    if (controls_.State(ControlId::kTxtGndAlt).locked) return;
    if (Text() == text) return;  // the window echoing the model's own text
    Set(text);
}

// "?" gives way to "0", selected so that the user can type at once and replace it.
void GroundAltitude::Click() {
    if (Text() != kUnsetShown) return;
    lastValid_.assign(kUnsetValue);
    Set(kUnsetValue);
    controls_.RequestSelectAll(ControlId::kTxtGndAlt);
}

void GroundAltitude::Read() {
    const std::string_view text = Text();
    // A box that holds a value asks first; "?" and empty text are overwritten without a question.
    if (text != kUnsetShown && !text.empty() && !dialogs_.AskYesNo("Update existing values?", "Warning")) return;
    connection::ResultCode result = connection::ResultCode::kSuccess;
    const float feet = reader_.ReadGroundAltitude(result);
    if (result != connection::ResultCode::kSuccess) {
        dialogs_.Notify(NoReadingNotice(result), kNoticeTitle);  // the box keeps its text
        return;
    }
    // A reading outside the limits fails in Validate, and the box gets its earlier text back.
    Set(PlainSingleText(feet));
}

void GroundAltitude::Step(bool up) {
    const std::string_view text = Text();
    // With no number to count from, either button gives the start value and does not step.
    if (text == kUnsetShown || text.empty()) {
        lastValid_.assign(kUnsetValue);
        Set(kUnsetValue);
        return;
    }
    const auto value = ParseNumber(text);
    if (!value) return;
    // Stops at the limits: 120 goes up to 121, but 99999 stays 99999.
    if (up)
        Set(*value >= kHighestFeet ? std::string("99999") : PlainNumberText(*value + 1));
    else
        Set(*value <= kLowestFeet ? std::string("-2000") : PlainNumberText(*value - 1));
}

void GroundAltitude::SetUsable(bool usable) {
    for (ControlId c : kControls) controls_.SetEnabled(c, usable);
}

void GroundAltitude::EnableSteps() {
    controls_.SetEnabled(ControlId::kCmdSetGndAlt0, true);
    controls_.SetEnabled(ControlId::kCmdSetGndAlt1, true);
}

}  // namespace window
