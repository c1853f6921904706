// The ground altitude editor's window logic over its control states: the model of the editor
// opened on a slot's text, its box kept as the model shows it, and the ways out. On a confirmed OK
// the slot's new text goes to `confirm` (the main window's scenery side) before the editor closes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editor/form/control_store.h"
#include "editor/form/event.h"
#include "editor/window/alt_editor_model.h"
#include "editor/window/form_names.h"
#include "platform/dialogs.h"

namespace window {

class GndAltEditorForm final : public EventSink {
public:
    using Confirm = std::function<void(const std::string& slotText)>;

    // Loads the editor with the slot's text; the box shows the altitude.
    GndAltEditorForm(ControlStore& controls, platform::Dialogs& dialogs, std::string_view slotText, Confirm confirm);

    void Handle(const Event& event) override;
    const GndAltEditorModel& Model() const { return model_; }

private:
    void Finish(GndAltEditorModel::Outcome outcome);

    ControlStore& controls_;
    GndAltEditorModel model_;
    Confirm confirm_;
};

}  // namespace window
