// The window's fonts: one per FontId of the layout, at the screen's DPI, with installed faces
// standing in for the designed ones that this machine lacks.
#pragma once

#include <array>
#include <string>

#include "editor/window/gdi_win32.h"
#include "editor/window/layout.h"

namespace window {

class FontSet {
public:
    explicit FontSet(int dpi);
    void* Get(FontId id) const { return fonts_[size_t(id)].get(); }  // an HFONT
    // The face actually asked for (for tests and logs).
    const std::wstring& Face(FontId id) const { return faces_[size_t(id)]; }

private:
    std::array<UniqueGdiObject, size_t(FontId::kCount)> fonts_;
    std::array<std::wstring, size_t(FontId::kCount)> faces_;
};

}  // namespace window
