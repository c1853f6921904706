// The ground altitude editor's load, change validation and OK.
#include "editor/window/alt_editor_model.h"

#include "editor/window/main_window_capture_rules.h"

namespace window {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The altitude of a Flatten value is its text before the first comma; a value without a comma is
// all altitude.
std::string_view AltitudePart(std::string_view slotText) { return slotText.substr(0, slotText.find(',')); }

// The corner list: the slot's text from its first comma on, the comma included; empty without one.
std::string_view CornerPart(std::string_view slotText) {
    const size_t comma = slotText.find(',');
    return comma == std::string_view::npos ? std::string_view() : slotText.substr(comma);
}

}  // namespace

void GndAltEditorModel::Load(std::string_view slotText) {
    slotText_ = std::string(slotText);
    confirmed_.reset();
    lastValidAlt_ = 0;  // the form is new for every opening
    text_ = std::string(TrimBlanks(AltitudePart(slotText)));
    Validate(false);
    // The box now holds a number in plain form, "-" or nothing; the last two count as 0.
    const auto value = ParseNumber(text_);
    lastValidAlt_ = value ? static_cast<float>(*value) : 0.0f;
    selectAll_ = true;
}

void GndAltEditorModel::OnTextChanged(std::string_view text) {
    text_ = std::string(text);
    Validate(true);
}

// The text as the user types it: a number in range stays as typed, and so does the start of one
// ("-", "12.", "1e", "1e-"), so that "1450.5" can be typed through "1450."; what the program
// puts in (the slot's altitude at the opening) is shown in plain form. Anything else gives way to
// the last accepted value.
void GndAltEditorModel::Validate(bool typed) {
    if (const auto value = ParseNumber(text_)) {
        const bool inRange = *value >= kLowestFeet && *value <= kHighestFeet;
        if (inRange) lastValidAlt_ = static_cast<float>(*value);
        if (!inRange || !typed) text_ = PlainSingleText(lastValidAlt_);
    } else if (text_ == "-" || text_.empty()) {
        lastValidAlt_ = 0;
    } else if (!typed || !NumberBeingTyped(text_)) {
        text_ = PlainSingleText(lastValidAlt_);
    }
}

GndAltEditorModel::Outcome GndAltEditorModel::OnOk() {
    if (!ParseNumber(text_)) return Outcome::kClosed;  // "-" or empty: nothing to write
    if (!dialogs_.AskYesNo("Modify existing values, continue?", "Warning")) return Outcome::kOpen;
    // The value in plain decimal text, whatever form it was typed in (007 as 7, 1e3 as 1000).
    confirmed_ = PlainSingleText(lastValidAlt_) + std::string(CornerPart(slotText_));
    return Outcome::kConfirmed;
}

}  // namespace window
