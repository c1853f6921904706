// The fonts of the program's windows as they were designed, for the layouts' font column.
//
// "Glass Gauge" and "Quartz" are display faces that Windows machines rarely have. Installed faces
// stand in for them: a bold monospace face for the read-outs, a narrow bold face for the buttons
// and the altitude box (whose 18 points must fit "99999.5"). 14-segment display faces were tried:
// they draw the decimal point as a dot inside the previous digit's cell, so 12.5 reads as 125.
#pragma once

#include <cstdint>

#include "editor/form/form_layout.h"
#include "editor/window/form_names.h"

namespace window {

enum class FontId : uint8_t {
    kDefault,     // "MS Sans Serif" 8.25
    kReadout,     // "Glass Gauge" 9.75: corner read-outs
    kGauge,       // "Glass Gauge" 11.25: corner buttons and the ground altitude button
    kAltitude,    // "Quartz" 18: the ground altitude box
    kLineButton,  // "MS Sans Serif" 9.75: the line button
    kLine,        // "Courier New" 12 bold: the scenery line
    kSlot,        // "Courier New" 8.25: the scenery slots
    kProgram,     // large program name at the bottom of the window
    kCredits,     // credit labels
};

inline constexpr FontSpec kFonts[] = {
    {FontId::kDefault, "MS Sans Serif", 825, false, false, false},
    {FontId::kReadout, "Glass Gauge", 975, false, false, false, {L"Lucida Console", L"Consolas", L"Courier New"}},
    {FontId::kGauge, "Glass Gauge", 1125, false, false, false, {L"Arial Narrow", L"Liberation Sans Narrow", L"Tahoma"}},
    {FontId::kAltitude, "Quartz", 1800, false, false, false, {L"Arial Narrow", L"Liberation Sans Narrow", L"Tahoma"}},
    {FontId::kLineButton, "MS Sans Serif", 975, false, false, false},
    {FontId::kLine, "Courier New", 1200, true, false, true},
    {FontId::kSlot, "Courier New", 825, false, false, true},
    {FontId::kProgram, "Times New Roman", 3000, true, true, false},
    {FontId::kCredits, "MS Sans Serif", 825, false, false, false},
};
static_assert(FontsInOrder(kFonts), "kFonts: row i describes FontId i");

constexpr const FontSpec& Font(form::FontId id) { return kFonts[id.Index()]; }

}  // namespace window
