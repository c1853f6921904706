// The ground altitude editor "Ground Altitude" (frmGndAltEdit) as a portable model: it opens on
// the text of a Flatten slot, shows the altitude (the text before the first comma), keeps its box
// at a number from -2000 to 99999 feet, "-" or empty, and on a confirmed OK hands back the slot's
// new text: the new altitude followed by the slot's corner list, unchanged.
//
// The window that shows it disables the main window while it is open and enables it again on
// every way out (OK, Cancel, the close box). Wiring with the scenery panel:
//   open:      if (panel.OnSlotDoubleClick(i)) editor.Load(panel.Slot(panel.SelectedSlot()).text);
//   confirmed: panel.SetSlotText(panel.SelectedSlot(), *editor.ConfirmedSlotText()); panel.UpdateData();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editor/form/form_layout.h"
#include "editor/window/alt_editor_layout.h"
#include "editor/window/form_names.h"
#include "platform/dialogs.h"

namespace window {

class GndAltEditorModel {
public:
    enum class Outcome : uint8_t {
        kOpen,       // the editor stays open (No to the question)
        kClosed,     // close it; the slot stays as it was
        kConfirmed,  // close it; the slot's new text is ConfirmedSlotText()
    };

    explicit GndAltEditorModel(platform::Dialogs& dialogs) : dialogs_(dialogs) {}

    // Editor load: the text of the Flatten slot that SelectedSlot names.
    void Load(std::string_view slotText);

    // The user changed the box's text to `text`. Afterwards the box shows Text(), which differs
    // from `text` when the change validation undid it.
    void OnTextChanged(std::string_view text);

    // "OK": with a number in the box, asks "Modify existing values, continue?"; Yes confirms, No
    // keeps the editor open. With "-" or an empty box it closes without changing anything.
    Outcome OnOk();
    // "Cancel" and the close box.
    Outcome OnCancel() { return Outcome::kClosed; }

    const std::string& Text() const { return text_; }
    // True once after a load: the box's text is selected, so that typing replaces it.
    bool TakeSelectAll() { return std::exchange(selectAll_, false); }
    float LastValidAlt() const { return lastValidAlt_; }
    // The slot's new text after kConfirmed; nothing before.
    const std::optional<std::string>& ConfirmedSlotText() const { return confirmed_; }

private:
    void Validate(bool typed);

    platform::Dialogs& dialogs_;
    std::string slotText_;
    std::string text_{"0"};  // the box's text before a load
    float lastValidAlt_ = 0;
    std::optional<std::string> confirmed_;
    bool selectAll_ = false;
};

}  // namespace window
