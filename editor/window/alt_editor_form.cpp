#include "editor/window/alt_editor_form.h"

#include <utility>

namespace window {

GndAltEditorForm::GndAltEditorForm(ControlStore& controls, platform::Dialogs& dialogs, std::string_view slotText,
                                   Confirm confirm)
    : controls_(controls), model_(dialogs), confirm_(std::move(confirm)) {
    model_.Load(slotText);
    controls_.SetText(AltEditorId::kEditTxtGndAlt, model_.Text());
    if (model_.TakeSelectAll()) controls_.RequestSelectAll(AltEditorId::kEditTxtGndAlt);
}

void GndAltEditorForm::Handle(const Event& e) {
    if (!controls_.Usable(e.control)) return;
    if (e.kind == EventKind::kTextChanged && e.control == AltEditorId::kEditTxtGndAlt) {
        model_.OnTextChanged(e.text);
        controls_.SetText(AltEditorId::kEditTxtGndAlt, model_.Text());
        return;
    }
    if (e.kind != EventKind::kClick) return;
    if (e.control == AltEditorId::kEditCmdOK) Finish(model_.OnOk());
    if (e.control == AltEditorId::kEditCmdCancel) Finish(model_.OnCancel());
}

void GndAltEditorForm::Finish(GndAltEditorModel::Outcome outcome) {
    if (outcome == GndAltEditorModel::Outcome::kOpen) return;
    if (outcome == GndAltEditorModel::Outcome::kConfirmed && model_.ConfirmedSlotText() && confirm_)
        confirm_(*model_.ConfirmedSlotText());
    controls_.RequestClose();
}

}  // namespace window
