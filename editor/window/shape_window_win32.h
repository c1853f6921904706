// The Shape view on Win32: a resizable tool window owned by the main window, a form of the Shape
// layout (the readouts and the warnings) around a drawing painted with GDI through a bitmap, so
// that nothing flickers while it is resized or redrawn. It keeps its size and place while hidden
// and never takes the focus from its owner.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "editor/form/control_store.h"
#include "editor/form/fonts_win32.h"
#include "editor/form/form_win32.h"
#include "editor/shape/shape_scene.h"
#include "editor/window/form_names.h"

namespace window {

class ShapeWindow final : public Form {
public:
    // `onShown` hears every opening (true) and closing (false), also by the window's close box.
    explicit ShapeWindow(std::function<void(bool)> onShown);

    // Opens the window (made at the first opening, right of `owner`) or closes it.
    void Toggle(HINSTANCE instance, HWND owner);
    bool Shown() const { return Hwnd() && IsWindowVisible(Hwnd()); }
    // What the main window holds now: the drawing and the texts follow at once.
    void Update(const shape::ShapeInputs& inputs);

private:
    // The labels raise no events.
    struct NoEvents final : EventSink {
        void Handle(const Event&) override {}
    };

    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void PaintBackground(HDC dc, const RECT& client) override;
    bool OnKeyDown(WPARAM key) override;

    void Show(bool shown);
    void Layout();        // the labels and the drawing for the client area's size
    void Rebuild();       // the scene for the inputs and the drawing's size, and the warnings
    void ShowReadouts();  // of the shape under the pointer, else of the captured shape
    HFONT DrawingFont();

    ControlStore controls_;
    NoEvents model_;
    std::function<void(bool)> onShown_;
    shape::ShapeInputs inputs_;
    shape::Scene scene_;
    RECT drawing_{};
    std::optional<shape::Pixel> pointer_;  // in the drawing, while the pointer is over it
    bool tracking_ = false;
    std::unique_ptr<FontSet> fonts_;
    int fontsDpi_ = 0;
};

}  // namespace window
