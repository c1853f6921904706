// frmGndAltEdit, the ground altitude editor: a dialog (a small tool window) with the altitude box
// across the top and "OK" and "Cancel" under it. Enter stands for "OK", Escape for "Cancel".
#pragma once

#include "editor/form/form_layout.h"
#include "editor/window/alt_editor_controls.h"
#include "editor/window/form_fonts.h"
#include "editor/window/form_names.h"
#include "editor/window/main_window_layout.h"

namespace window {

// Outer size of the tool window, twips.
inline constexpr int kAltEditorWidth = 1815;
inline constexpr int kAltEditorHeight = 1095;
// The client area that remains inside a tool window's caption and border of that size.
inline constexpr TwipRect kAltEditorClient{0, 0, 1725, 750};

namespace alt_editor_detail {
using namespace form::row_names;
using C = AltEditorId;
using F = FontId;
// clang-format off
inline constexpr ControlLayout kRows[] = {
    {C::kEditTxtGndAlt, K::kEdit, {30, 30, 1665, 420}, "0", "", F::kAltitude, A::kRight, kNone, kNoFrame},
    {C::kEditCmdOK, K::kButton, {30, 480, 795, 255}, "OK", "", F::kDefault, A::kCenter, kDefaultButton, kNoFrame},
    {C::kEditCmdCancel, K::kButton, {900, 480, 795, 255}, "Cancel",
        "", F::kDefault, A::kCenter, kCancelButton, kNoFrame},
};
// clang-format on
}  // namespace alt_editor_detail

inline constexpr auto& kAltEditorLayout = alt_editor_detail::kRows;
static_assert(RowsWellFormed(kAltEditorLayout, kAltEditorClient), "kAltEditorLayout: a row does not fit");

// The editor opens on the focused box, left of the slot it edits: its right edge at the slot box's
// left edge, its top at the slot's top.
inline constexpr DialogSpec kAltEditorDialog{.layout = kAltEditorLayout,
                                             .fonts = kFonts,
                                             .className = L"VornalkGndAltEdit",
                                             .caption = L"Ground Altitude",
                                             .widthTwips = kAltEditorWidth,
                                             .heightTwips = kAltEditorHeight,
                                             .focus = AltEditorId::kEditTxtGndAlt,
                                             .side = Side::kLeft};
// The editor's box shows the altitude in the face and size of the main window's altitude box, also
// where a stand-in face replaces the designed one.
static_assert(FindRow(kAltEditorLayout, AltEditorId::kEditTxtGndAlt)->font == FindLayout(ControlId::kTxtGndAlt)->font &&
                  FindRow(kAltEditorLayout, AltEditorId::kEditTxtGndAlt)->align == Align::kRight,
              "kAltEditorLayout: the altitude box differs from the main window's");

}  // namespace window
