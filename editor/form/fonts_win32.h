// A window's fonts: one per row of the program's font table, at the screen's DPI, with installed
// faces standing in for the designed ones that this machine lacks.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "editor/form/form_layout.h"
#include "editor/form/gdi_win32.h"

namespace form {

class FontSet {
public:
    FontSet(std::span<const FontSpec> fonts, int dpi);
    // Null (the system's font) for an id the table does not hold.
    HFONT Get(FontId id) const { return id.Index() < fonts_.size() ? fonts_[id.Index()].Get() : nullptr; }
    // The face actually asked for (for tests and logs).
    const std::wstring& Face(FontId id) const { return faces_.at(id.Index()); }

private:
    std::vector<platform::Font> fonts_;
    std::vector<std::wstring> faces_;
};

}  // namespace form
