// A dialog: a fixed-size tool window made from a DialogSpec over a model, owned by another
// window. The owner is disabled while the dialog is open and enabled again on every way out (the
// model's close request, which its OK and Cancel, Enter and Escape lead to; the close box; the end
// of the object), before the dialog goes, so that the system activates the owner again.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "editor/form/control_store.h"
#include "editor/form/event.h"
#include "editor/form/form_layout.h"
#include "editor/form/form_win32.h"

namespace form {

class Dialog final : public Form {
public:
    // Makes the dialog's model over the dialog's controls.
    using ModelFactory = std::function<std::unique_ptr<EventSink>(ControlStore&)>;

    // Opens the dialog with its outer top left at (x, y), screen pixels, owned by `owner`. Null
    // when the window could not be made.
    static std::unique_ptr<Dialog> Open(HINSTANCE instance, HWND owner, int x, int y, const DialogSpec& spec,
                                        const ModelFactory& makeModel);
    // Opens it beside the control `anchor` of the form `owner`, on the side that `spec.side` names. Null also when
    // the owner has no such control.
    static std::unique_ptr<Dialog> OpenBeside(const Form& owner, ControlId anchor, const DialogSpec& spec,
                                              const ModelFactory& makeModel);
    ~Dialog() override;

    bool IsOpen() const { return Hwnd() != nullptr; }

private:
    // The form takes events before the model exists; they reach it through here.
    class Forward final : public EventSink {
    public:
        void Handle(const Event& event) override {
            if (model) model->Handle(event);
        }
        std::unique_ptr<EventSink> model;
    };

    explicit Dialog(const DialogSpec& spec);
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnRendered(bool full) override;
    void Close();

    ControlStore controls_;
    Forward forward_;
    HWND owner_ = nullptr;
};

}  // namespace form
