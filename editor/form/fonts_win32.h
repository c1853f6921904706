// The window's fonts: one per FontId of the layout, at the screen's DPI, with installed faces
// standing in for the designed ones that this machine lacks.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "editor/form/form_layout.h"
#include "editor/form/gdi_win32.h"

namespace form {

class FontSet {
public:
    explicit FontSet(int dpi);
    HFONT Get(FontId id) const { return fonts_[size_t(id)].Get(); }
    // The face actually asked for (for tests and logs).
    const std::wstring& Face(FontId id) const { return faces_[size_t(id)]; }

private:
    std::array<platform::Font, size_t(FontId::kCount)> fonts_;
    std::array<std::wstring, size_t(FontId::kCount)> faces_;
};

}  // namespace form
