// The ground altitude editor's model while it has no logic of its own: "OK" and "Cancel" (and so
// Enter and Escape) close it.
#pragma once

#include "editor/window/control_store.h"
#include "editor/window/event.h"

namespace window {

class AltEditorShell final : public EventSink {
public:
    explicit AltEditorShell(ControlStore& controls) : controls_(controls) {}
    void Handle(const Event& event) override;

private:
    ControlStore& controls_;
};

}  // namespace window
