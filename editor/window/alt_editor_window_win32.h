// frmGndAltEdit on Win32: the ground altitude editor as a form of its own. It disables the
// window that owns it while it is open and enables it again on every way out (OK, Cancel, Enter,
// Escape, the close box, and the end of the object).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "editor/form/control_store.h"
#include "editor/form/event.h"
#include "editor/form/form_win32.h"

namespace window {

// Makes the editor's model over the editor's controls.
using AltEditorModelFactory = std::function<std::unique_ptr<EventSink>(ControlStore&)>;

class AltEditorWindow final : public Form {
public:
    // Opens the editor with its outer top left at (x, y), screen pixels, owned by `owner`, with
    // the model that `makeModel` makes over its controls. Null when the window could not be made.
    static std::unique_ptr<AltEditorWindow> Open(HINSTANCE instance, HWND owner, int x, int y,
                                                 const AltEditorModelFactory& makeModel);
    ~AltEditorWindow() override;

    bool IsOpen() const { return Hwnd() != nullptr; }
    ControlStore& Controls() { return controls_; }

private:
    // The form takes events before the model exists; they reach it through here.
    class Forward final : public EventSink {
    public:
        void Handle(const Event& event) override {
            if (model) model->Handle(event);
        }
        std::unique_ptr<EventSink> model;
    };

    AltEditorWindow();
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnRendered(bool full) override;
    void Close();

    ControlStore controls_;
    Forward forward_;
    HWND owner_ = nullptr;
};

}  // namespace window
