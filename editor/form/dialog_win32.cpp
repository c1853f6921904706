#include "editor/form/dialog_win32.h"

namespace form {
namespace {

// A fixed-size tool window: no minimise or maximise button, no task bar entry.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW;

}  // namespace

Dialog::Dialog(const DialogSpec& spec) : Form(spec.layout, spec.fonts, controls_, forward_), controls_(spec.layout) {}

Dialog::~Dialog() {
    if (owner_ && IsOpen()) EnableWindow(owner_, TRUE);
}

std::unique_ptr<Dialog> Dialog::Open(HINSTANCE instance, HWND owner, int x, int y, const DialogSpec& spec,
                                     const ModelFactory& makeModel) {
    std::unique_ptr<Dialog> dialog(new Dialog(spec));
    if (makeModel) dialog->forward_.model = makeModel(dialog->controls_);
    const FormFrame frame{.className = spec.className,
                          .caption = spec.caption,
                          .style = kStyle,
                          .exStyle = kExStyle,
                          .widthTwips = spec.widthTwips,
                          .heightTwips = spec.heightTwips};
    if (!dialog->Create(instance, frame, owner, x, y)) return nullptr;
    dialog->owner_ = owner;
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(dialog->Hwnd(), SW_SHOW);
    SetFocus(dialog->Control(spec.focus));
    return dialog;
}

// The anchor's place in twips: the owner's outer top left plus the anchor's place in the owner's
// client area; the dialog's top left from there goes back to the owner's pixels.
std::unique_ptr<Dialog> Dialog::OpenBeside(const Form& owner, ControlId anchor, const DialogSpec& spec,
                                           const ModelFactory& makeModel) {
    const ControlLayout* row = owner.Controls().Row(anchor);
    if (!row || !owner.Control(anchor)) return nullptr;
    RECT outer{};
    GetWindowRect(owner.Hwnd(), &outer);
    const auto twips = [&](LONG px) { return PixelsToTwips(int(px), owner.Dpi()); };
    const TwipRect at = AnchorPlace({twips(outer.left), twips(outer.top)}, row->rect);
    const TwipPoint place = Beside(at, spec.widthTwips, spec.heightTwips, spec.side);
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner.Hwnd(), GWLP_HINSTANCE));
    return Open(instance, owner.Hwnd(), owner.Px(place.x), owner.Px(place.y), spec, makeModel);
}

// The owner is enabled before the dialog goes, so that the system activates it again.
void Dialog::Close() {
    if (owner_) EnableWindow(owner_, TRUE);
    if (IsOpen()) DestroyWindow(Hwnd());
}

std::optional<LRESULT> Dialog::OnMessage(UINT msg, WPARAM, LPARAM) {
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

void Dialog::OnRendered(bool) {
    if (controls_.TakeCloseRequest()) Close();
}

}  // namespace form
