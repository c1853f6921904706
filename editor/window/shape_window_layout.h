// The Shape view: a resizable tool window owned by the main window. The drawing fills the client
// area above two labels, the readouts and the warnings, which keep their distance from the bottom
// edge and stretch with the window's width.
#pragma once

#include <string_view>

#include "editor/form/form_layout.h"
#include "editor/window/form_fonts.h"
#include "editor/window/form_names.h"
#include "editor/window/shape_window_controls.h"

namespace window {

inline constexpr std::string_view kShapeCaption = "Shape";
inline constexpr std::string_view kShapeMenuItem = "Shape view\tF3";  // in the main window's system menu
inline constexpr unsigned kShapeMenuCommand = 0x0100;                 // its command: below 0xF000, low four bits clear
// The client area as designed (the window opens at this size), twips.
inline constexpr TwipRect kShapeClient{0, 0, 6300, 6420};
// The smallest client area the user can make it.
inline constexpr int kShapeMinWidth = 4800;  // two sides' lengths to a readout line
inline constexpr int kShapeMinHeight = 4200;

namespace shape_window_detail {
using namespace form::row_names;
using C = ShapeId;
using F = FontId;
// clang-format off
inline constexpr ControlLayout kRows[] = {
    {C::kLblReadouts, K::kLabel, {120, 4410, 6060, 1050}, "", "", F::kDefault, A::kLeft, kNone, kNoFrame},
    {C::kLblWarnings, K::kLabel, {120, 5520, 6060, 840}, "", "", F::kDefault, A::kLeft, kNone, kNoFrame},
};
// clang-format on
}  // namespace shape_window_detail

inline constexpr auto& kShapeLayout = shape_window_detail::kRows;
static_assert(RowsWellFormed(kShapeLayout, kShapeClient), "kShapeLayout: a row does not fit");
// The drawing ends this far above the readouts.
inline constexpr int kShapeDrawingGap = 60;

// Where a label stands in a client area of `width` by `height` twips: as far from the bottom edge
// and from the sides as in the designed client area.
constexpr TwipRect ShapeLabelPlace(const TwipRect& designed, int width, int height) {
    const int right = kShapeClient.width - designed.Right();
    return {designed.left, height - (kShapeClient.height - designed.top), width - designed.left - right,
            designed.height};
}
static_assert(ShapeLabelPlace(kShapeLayout[0].rect, kShapeClient.width, kShapeClient.height).top ==
                  kShapeLayout[0].rect.top &&
              ShapeLabelPlace(kShapeLayout[0].rect, kShapeClient.width, kShapeClient.height).width ==
                  kShapeLayout[0].rect.width);
static_assert(ShapeLabelPlace(kShapeLayout[1].rect, 9000, 8000).top == 8000 - 900 &&
              ShapeLabelPlace(kShapeLayout[1].rect, 9000, 8000).width == 9000 - 240);

}  // namespace window
