#include "editor/window/alt_editor_window_win32.h"

#include "editor/window/alt_editor_layout.h"

namespace window {
namespace {

constexpr wchar_t kClassName[] = L"VornalkGndAltEdit";
constexpr wchar_t kCaption[] = L"Ground Altitude";
// A fixed-size tool window: no minimise or maximise button, no task bar entry.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

}  // namespace

AltEditorWindow::AltEditorWindow() : Form(kAltEditorLayout, controls_, forward_), controls_(kAltEditorLayout) {}

AltEditorWindow::~AltEditorWindow() {
    if (owner_ && IsOpen()) EnableWindow(owner_, TRUE);
}

std::unique_ptr<AltEditorWindow> AltEditorWindow::Open(HINSTANCE instance, HWND owner, int x, int y,
                                                       const AltEditorModelFactory& makeModel) {
    std::unique_ptr<AltEditorWindow> editor(new AltEditorWindow());
    if (makeModel) editor->forward_.model = makeModel(editor->controls_);
    const FormFrame frame{.className = kClassName,
                          .caption = kCaption,
                          .style = kStyle,
                          .exStyle = kExStyle,
                          .widthTwips = kAltEditorWidth,
                          .heightTwips = kAltEditorHeight};
    if (!editor->Create(instance, frame, owner, x, y)) return nullptr;
    editor->owner_ = owner;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(editor->Hwnd(), SW_SHOW);
    SetFocus(editor->Control(ControlId::kEditTxtGndAlt));
    return editor;
}

// The owner is enabled before the editor goes, so that the system activates it again.
void AltEditorWindow::Close() {
    if (owner_) EnableWindow(owner_, TRUE);
    if (IsOpen()) DestroyWindow(Hwnd());
}

std::optional<LRESULT> AltEditorWindow::OnMessage(UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            if (owner_) EnableWindow(owner_, TRUE);
            return 0;
    }
    return std::nullopt;
}

void AltEditorWindow::OnRendered(bool) {
    if (controls_.TakeCloseRequest()) Close();
}

}  // namespace window
