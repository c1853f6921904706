#include "editor/window/alt_editor_shell.h"

namespace window {

void AltEditorShell::Handle(const Event& event) {
    if (event.kind != EventKind::kClick || !controls_.Usable(event.control)) return;
    if (event.control == ControlId::kEditCmdOK || event.control == ControlId::kEditCmdCancel)
        controls_.RequestClose();
}

}  // namespace window
