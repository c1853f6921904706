// Static properties of every control of the main window: kind, place in twips, caption, tool tip,
// font, alignment and the states it is created with. One row per control, in control ID order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "editor/form/form_layout.h"
#include "editor/scenery/area_table.h"
#include "editor/scenery/panel_widths.h"
#include "editor/window/form_fonts.h"
#include "editor/window/form_names.h"
#include "editor/window/form_pictures.h"
#include "editor/window/main_window_controls.h"

namespace window {

// The capture panel lies left of the dividing line, the scenery panel right of it.
inline constexpr int kDividerX = 9600;
inline constexpr int kCornerButtonSize = 735;

// Window sizes in twips, outer size as the system reports it: the widths the scenery panel's logic
// gives the window, and the width the window is created at (it is narrowed before it shows).
inline constexpr int kNarrowWidth = scenery::kClosedWidthTwips;  // capture panel only
inline constexpr int kWideWidth = scenery::kOpenWidthTwips;      // with the scenery panel
inline constexpr int kDesignedWidthTwips = 14565;                // both panels, as designed
// The client area must hold the lowest control (the Exclude slot at 6840 + 255) plus a margin.
inline constexpr int kClientHeight = 7215;

namespace detail {
using namespace form::row_names;
using C = ControlId;
using F = FontId;
using P = Picture;
inline constexpr int kReadoutW = 1380;
inline constexpr int kReadoutH = 345;
inline constexpr int kSlotTop = 4320;
inline constexpr int kSlotStep = 240;

// A slot's label and its text box, with the texts of the slot's row: Flatten.0 to Flatten.9 one
// under another, Exclude at the bottom.
constexpr int SlotTop(int slot) { return slot == scenery::kExcludeSlot ? 6840 : kSlotTop + slot * kSlotStep; }
// clang-format off
constexpr ControlLayout SlotLabel(int slot) {
    return {SlotLabelControl(slot), K::kLabel, {9720, SlotTop(slot), 735, 255}, scenery::kSlotRows[size_t(slot)].label,
        "", F::kDefault, A::kRight, kNone, kNoFrame};
}
constexpr ControlLayout SlotBox(int slot) {
    return {SlotControl(slot), K::kEdit, {10440, SlotTop(slot), 3735, 255}, "",
        scenery::kSlotRows[size_t(slot)].toolTip, F::kSlot, A::kLeft, kLocked, kNoFrame, M::kClickOnPress, true};
}
// clang-format on

// One row per control: id, kind, {left, top, width, height}, caption or initial text, tool tip, font,
// alignment, start flags, frame, and where they differ from none: mouse, drop target, picture.
// clang-format off
inline constexpr ControlLayout kRows[] = {
    {C::kCmdNew, K::kButton, {120, 120, 1215, 495}, "New",
        "Clear all values", F::kDefault, A::kCenter, kNone, kNoFrame},
    {C::kFrmAction, K::kFrame, {120, 735, 2880, 855}, "Action",
        "Desired action", F::kDefault, A::kLeft, kNone, kNoFrame},
    {C::kOptAction0, K::kOption, {300, 1005, 2520, 255}, "Flatten", "", F::kDefault, A::kLeft, kNone, C::kFrmAction},
    {C::kOptAction1, K::kOption, {300, 1275, 2520, 255}, "Exclude", "", F::kDefault, A::kLeft, kNone, C::kFrmAction},
    {C::kFrmArea, K::kFrame, {120, 1710, 2880, 855}, "Area", "Area shape", F::kDefault, A::kLeft, kNone, kNoFrame},
    {C::kOptArea0, K::kOption, {300, 1980, 2520, 255}, "Rectangular", "", F::kDefault, A::kLeft, kNone, C::kFrmArea},
    {C::kOptArea1, K::kOption, {300, 2250, 2520, 255}, "4-Sided Polygon",
        "", F::kDefault, A::kLeft, kNone, C::kFrmArea},
    {C::kFrmExcludeType, K::kFrame, {120, 2685, 2880, 1455}, "Exclude Type",
        "", F::kDefault, A::kLeft, kNone, kNoFrame},
    {C::kChkExclType0, K::kCheck, {300, 2955, 2640, 255}, "All", "", F::kDefault, A::kLeft, kNone, C::kFrmExcludeType},
    {C::kChkExclType1, K::kCheck, {300, 3240, 2640, 255}, "Buildings, Airports, 3-D objects",
        "", F::kDefault, A::kLeft, kDisabled, C::kFrmExcludeType},
    {C::kChkExclType2, K::kCheck, {300, 3525, 2640, 255}, "VOR and ILS Navaids",
        "", F::kDefault, A::kLeft, kNone, C::kFrmExcludeType},
    {C::kChkExclType3, K::kCheck, {300, 3810, 2640, 255}, "NDB Navaids",
        "", F::kDefault, A::kLeft, kNone, C::kFrmExcludeType},
    {C::kCmdNW, K::kButton, {4800, 720, 735, 735}, "NW",
        "Click here to read North West corner from FS", F::kGauge, A::kCenter, kNone, kNoFrame},
    {C::kCmdNE, K::kButton, {7320, 720, 735, 735}, "NE",
        "Click here to read North East corner from FS", F::kGauge, A::kCenter, kNone, kNoFrame},
    {C::kCmdSW, K::kButton, {4800, 2400, 735, 735}, "SW",
        "Click here to read South West corner from FS", F::kGauge, A::kCenter, kNone, kNoFrame},
    {C::kCmdSE, K::kButton, {7320, 2400, 735, 735}, "SE",
        "Click here to read South East corner from FS", F::kGauge, A::kCenter, kNone, kNoFrame},
    // Corner read-outs: the latitude beside its button on the outer side, the longitude above
    // (north) or below (south), centred on the button. Index 1 holds the value and is never shown.
    {C::kTxtNWLat0, K::kEdit, {3360, 915, kReadoutW, kReadoutH}, "?",
        "North West Latitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtNWLat1, K::kEdit, {3360, 915, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtNWLon0, K::kEdit, {4477, 315, kReadoutW, kReadoutH}, "?",
        "North West Longitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtNWLon1, K::kEdit, {4477, 315, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtNELat0, K::kEdit, {8115, 915, kReadoutW, kReadoutH}, "?",
        "North East Latitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtNELat1, K::kEdit, {8115, 915, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtNELon0, K::kEdit, {6997, 315, kReadoutW, kReadoutH}, "?",
        "North East Longitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtNELon1, K::kEdit, {6997, 315, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtSELat0, K::kEdit, {8115, 2595, kReadoutW, kReadoutH}, "?",
        "South East Latitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtSELat1, K::kEdit, {8115, 2595, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtSELon0, K::kEdit, {6997, 3195, kReadoutW, kReadoutH}, "?",
        "South East Longitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtSELon1, K::kEdit, {6997, 3195, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtSWLat0, K::kEdit, {3360, 2595, kReadoutW, kReadoutH}, "?",
        "South West Latitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtSWLat1, K::kEdit, {3360, 2595, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    {C::kTxtSWLon0, K::kEdit, {4477, 3195, kReadoutW, kReadoutH}, "?",
        "South West Longitude", F::kReadout, A::kCenter, kLocked, kNoFrame},
    {C::kTxtSWLon1, K::kEdit, {4477, 3195, kReadoutW, kReadoutH}, "0",
        "", F::kReadout, A::kCenter, kLocked | kHidden | kNeverShown, kNoFrame},
    // Ground altitude inside the square: the box, its step buttons at its right, the read button
    // under it.
    {C::kTxtGndAlt, K::kEdit, {5655, 1455, 1200, 480}, "?",
        "Ground Altitude in feet", F::kAltitude, A::kRight, kNone, kNoFrame, M::kClickOnRelease},
    {C::kCmdSetGndAlt0, K::kPictureButton, {6885, 1455, 300, 240}, "",
        "Increment Ground Altitude", F::kDefault, A::kCenter, kNone, kNoFrame, M::kNone, false, P::kStepUp},
    {C::kCmdSetGndAlt1, K::kPictureButton, {6885, 1695, 300, 240}, "",
        "Decrement Ground Altitude", F::kDefault, A::kCenter, kNone, kNoFrame, M::kNone, false, P::kStepDown},
    {C::kCmdGndAlt, K::kButton, {5640, 2025, 1575, 375}, "Ground Altitude",
        "Click here to read Ground Altitude from FS", F::kGauge, A::kCenter, kNone, kNoFrame},
    {C::kFrmSelection, K::kFrame, {4425, 3660, 3990, 600}, "Selection: ", "", F::kDefault, A::kLeft, kNone, kNoFrame},
    {C::kLblAction, K::kLabel, {4545, 3915, 1560, 255}, "Flatten", "", F::kDefault, A::kRight, kNone, C::kFrmSelection},
    {C::kLblSeparator, K::kLabel, {6165, 3915, 255, 255}, "-", "", F::kDefault, A::kCenter, kNone, C::kFrmSelection},
    {C::kLblArea, K::kLabel, {6480, 3915, 1815, 255}, "Rectangular",
        "", F::kDefault, A::kLeft, kNone, C::kFrmSelection},
    {C::kCmdDragLine, K::kButton, {120, 4500, 9135, 495}, "Generate SCENERY.CFG Line",
        "Genarate SCENERY.CFG Line (Hold Mouse to Drag Line)", F::kLineButton, A::kCenter, kNone, kNoFrame,
        M::kDragSource, true},
    {C::kTxtCFGLine, K::kEdit, {120, 5085, 9135, 420}, "NO DATA",
        "New SCENERY.CFG Line", F::kLine, A::kLeft, kLocked | kLinePointer, kNoFrame},
    {C::kLblProgram, K::kLabel, {120, 5760, 3480, 900}, "Vornalk", "", F::kProgram, A::kLeft, kBlueText, kNoFrame},
    {C::kLblCredits, K::kLabel, {3720, 5805, 5535, 720},
        "Flatten and Exclude lines for scenery.cfg \nCorners and ground altitude read through Zandrovelmist ",
        "", F::kCredits, A::kRight, kNone, kNoFrame},
    // Scenery panel, right of the dividing line.
    {C::kOptFSVers0, K::kOption, {9720, 120, 1095, 255}, "FS2004",
        "Select FS2004", F::kDefault, A::kLeft, kDisabled, kNoFrame},
    {C::kOptFSVers1, K::kOption, {10920, 120, 1095, 255}, "FS2002",
        "Select FS2002", F::kDefault, A::kLeft, kDisabled, kNoFrame},
    {C::kOptFSVers2, K::kOption, {12000, 120, 1095, 255}, "FS2000",
        "Select FS2000", F::kDefault, A::kLeft, kDisabled, kNoFrame},
    {C::kCmdSave, K::kButton, {13200, 120, 1215, 255}, "Save  CFG",
        "Update SCENERY.CFG", F::kDefault, A::kCenter, kNone, kNoFrame},
    {C::kLstScenCFG, K::kListView, {9720, 480, 4815, 3735}, "", "", F::kDefault, A::kLeft, kNone, kNoFrame},
    {C::kCmdCFGOn, K::kPictureButton, {9480, 3120, 135, 1095}, "",
        "Open Scenery.cfg file", F::kDefault, A::kCenter, kNone, kNoFrame, M::kNone, false, P::kOpenPanel},
    {C::kCmdCFGOff, K::kPictureButton, {9480, 3120, 255, 1095}, "",
        "Close Scenery.cfg file", F::kDefault, A::kCenter, kHidden | kDisabled, kNoFrame,
        M::kNone, false, P::kClosePanel},
    // The slots' labels and text boxes, Flatten.0 to Flatten.9 and Exclude.
    SlotLabel(0), SlotLabel(1), SlotLabel(2), SlotLabel(3), SlotLabel(4), SlotLabel(5),
    SlotLabel(6), SlotLabel(7), SlotLabel(8), SlotLabel(9), SlotLabel(scenery::kExcludeSlot),
    SlotBox(0), SlotBox(1), SlotBox(2), SlotBox(3), SlotBox(4), SlotBox(5),
    SlotBox(6), SlotBox(7), SlotBox(8), SlotBox(9), SlotBox(scenery::kExcludeSlot),
    {C::kCmdDelFlat, K::kPictureButton, {14280, 6720, 255, 255}, "",
        "Delete selected row (Flatten or Exclude)", F::kDefault, A::kCenter, kNone, kNoFrame,
        M::kNone, false, P::kDelete},
};
// clang-format on
}  // namespace detail

inline constexpr auto& kLayout = detail::kRows;
inline constexpr size_t kLayoutCount = std::size(detail::kRows);

constexpr const ControlLayout* FindLayout(ControlId id) { return FindRow(kLayout, id); }

static_assert(RowsWellFormed(kLayout, TwipRect{0, 0, kWideWidth - 90, kClientHeight}),
              "kLayout: ids not rising, a control outside the window or its frame, or a column that does not fit");

// Controls of the capture panel stay left of the dividing line; the scenery panel's controls stay
// right of it, except the open and close buttons, which sit on the line itself.
constexpr bool PanelsApart() {
    for (const ControlLayout& row : kLayout) {
        const bool scenery = uint16_t(row.id) >= uint16_t(ControlId::kOptFSVers0);
        const bool onLine = row.id == ControlId::kCmdCFGOn || row.id == ControlId::kCmdCFGOff;
        if (onLine) {
            if (row.rect.left >= kDividerX || row.rect.Right() <= kDividerX) return false;
        } else if (scenery ? row.rect.left <= kDividerX : row.rect.Right() >= kDividerX) {
            return false;
        }
    }
    return true;
}
static_assert(PanelsApart(), "kLayout: a control crosses the dividing line");

// Shown controls of the capture panel do not overlap one another (frames only enclose theirs).
// Value texts lie under their shown twins, and the two panel buttons share one place.
constexpr bool Overlap(const TwipRect& a, const TwipRect& b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}
constexpr bool ShownControlsApart() {
    for (size_t i = 0; i < kLayoutCount; ++i) {
        const ControlLayout& a = kLayout[i];
        if ((a.flags & kHidden) || a.rect.Right() >= kDividerX) continue;
        for (size_t j = i + 1; j < kLayoutCount; ++j) {
            const ControlLayout& b = kLayout[j];
            if ((b.flags & kHidden) || b.rect.Right() >= kDividerX) continue;
            if (b.frame == a.id || a.frame == b.id) continue;
            if (Overlap(a.rect, b.rect)) return false;
        }
    }
    return true;
}
static_assert(ShownControlsApart(), "kLayout: two shown controls overlap");

// The thick lines that join the corner buttons' centres, drawn on the window itself.
struct CornerLine {
    ControlId from, to;
};
inline constexpr CornerLine kCornerLines[] = {
    {ControlId::kCmdNW, ControlId::kCmdNE},
    {ControlId::kCmdNE, ControlId::kCmdSE},
    {ControlId::kCmdSE, ControlId::kCmdSW},
    {ControlId::kCmdSW, ControlId::kCmdNW},
};
inline constexpr int kCornerLineTwips = 60;  // line thickness

static_assert(TwipsToPixels(kNarrowWidth, 96) == 645);
static_assert(PixelsToTwips(645, 96) == kNarrowWidth);

}  // namespace window
