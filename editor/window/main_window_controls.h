// Every control of the main window frmMain by a fixed numeric control ID (GetDlgItem finds a
// control by that ID; test drivers rely on the numbers staying as they are). The names are the
// controls' names in the window's logic, with a control array's index at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/scenery/area_table.h"

namespace window {

enum class ControlId : uint16_t {
    // Capture panel
    kCmdNew = 1001,
    kFrmAction = 1010,
    kOptAction0 = 1011,  // "Flatten"
    kOptAction1 = 1012,  // "Exclude"
    kFrmArea = 1020,
    kOptArea0 = 1021,  // "Rectangular"
    kOptArea1 = 1022,  // "4-Sided Polygon"
    kFrmExcludeType = 1030,
    kChkExclType0 = 1031,
    kChkExclType1 = 1032,
    kChkExclType2 = 1033,
    kChkExclType3 = 1034,
    kCmdNW = 1041,
    kCmdNE = 1042,
    kCmdSW = 1043,
    kCmdSE = 1044,
    kTxtNWLat0 = 1101,  // shown text
    kTxtNWLat1 = 1102,  // hidden value text
    kTxtNWLon0 = 1103,
    kTxtNWLon1 = 1104,
    kTxtNELat0 = 1105,
    kTxtNELat1 = 1106,
    kTxtNELon0 = 1107,
    kTxtNELon1 = 1108,
    kTxtSELat0 = 1109,
    kTxtSELat1 = 1110,
    kTxtSELon0 = 1111,
    kTxtSELon1 = 1112,
    kTxtSWLat0 = 1113,
    kTxtSWLat1 = 1114,
    kTxtSWLon0 = 1115,
    kTxtSWLon1 = 1116,
    kTxtGndAlt = 1201,
    kCmdSetGndAlt0 = 1202,  // cmdSetGndAlt(0): raises the ground altitude by one foot
    kCmdSetGndAlt1 = 1203,  // cmdSetGndAlt(1): lowers it by one foot
    kCmdGndAlt = 1204,
    kFrmSelection = 1301,
    kLblAction = 1302,
    kLblSeparator = 1303,
    kLblArea = 1304,
    kCmdDragLine = 1401,
    kTxtCFGLine = 1402,
    kLblProgram = 1501,
    kLblCredits = 1502,
    // Scenery panel
    kOptFSVers0 = 2001,  // "FS2004"
    kOptFSVers1 = 2002,  // "FS2002"
    kOptFSVers2 = 2003,  // "FS2000"
    kCmdSave = 2010,
    kLstScenCFG = 2020,
    kCmdCFGOn = 2030,     // opens the scenery panel (widens the window and loads the current version)
    kCmdCFGOff = 2031,    // closes the scenery panel (narrows the window after the unsaved-changes question)
    kLblFlatten0 = 2100,  // kLblFlatten0 + i, i = 0 to 9
    kLblExclude = 2110,
    kTxtFlatten0 = 2200,  // kTxtFlatten0 + i, i = 0 to 9
    kTxtExclude = 2210,
    kCmdDelFlat = 2300,
};

constexpr ControlId LblFlatten(int i) { return ControlId(uint16_t(ControlId::kLblFlatten0) + i); }
constexpr ControlId TxtFlatten(int i) { return ControlId(uint16_t(ControlId::kTxtFlatten0) + i); }
// The text box and the label of slot 0-9 (Flatten.0 to Flatten.9) or 10 (Exclude).
constexpr ControlId SlotControl(int slot) {
    return slot == scenery::kExcludeSlot ? ControlId::kTxtExclude : TxtFlatten(slot);
}
constexpr ControlId SlotLabelControl(int slot) {
    return slot == scenery::kExcludeSlot ? ControlId::kLblExclude : LblFlatten(slot);
}

}  // namespace window
