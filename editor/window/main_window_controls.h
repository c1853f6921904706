// Every control of the main window frmMain by a fixed numeric control ID (GetDlgItem finds a
// control by that ID; test drivers rely on the numbers staying as they are), with the controls'
// names and indices as the window's logic knows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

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
    kCmdSetGndAlt0 = 1202,  // increment
    kCmdSetGndAlt1 = 1203,  // decrement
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
    kCmdCFGOn = 2030,
    kCmdCFGOff = 2031,
    kLblFlatten0 = 2100,  // kLblFlatten0 + i, i = 0 to 9
    kLblExclude = 2110,
    kTxtFlatten0 = 2200,  // kTxtFlatten0 + i, i = 0 to 9
    kTxtExclude = 2210,
    kCmdDelFlat = 2300,
};

constexpr ControlId LblFlatten(int i) { return ControlId(uint16_t(ControlId::kLblFlatten0) + i); }
constexpr ControlId TxtFlatten(int i) { return ControlId(uint16_t(ControlId::kTxtFlatten0) + i); }

struct ControlName {
    ControlId id;
    std::string_view name;  // the control's name in the window's logic
    int index;              // index in its control array, -1 for a single control
};

inline constexpr ControlName kControlNames[] = {
    {ControlId::kCmdNew, "cmdNew", -1},
    {ControlId::kFrmAction, "frmAction", -1},
    {ControlId::kOptAction0, "optAction", 0},
    {ControlId::kOptAction1, "optAction", 1},
    {ControlId::kFrmArea, "frmArea", -1},
    {ControlId::kOptArea0, "optArea", 0},
    {ControlId::kOptArea1, "optArea", 1},
    {ControlId::kFrmExcludeType, "frmExcludeType", -1},
    {ControlId::kChkExclType0, "chkExclType", 0},
    {ControlId::kChkExclType1, "chkExclType", 1},
    {ControlId::kChkExclType2, "chkExclType", 2},
    {ControlId::kChkExclType3, "chkExclType", 3},
    {ControlId::kCmdNW, "cmdNW", -1},
    {ControlId::kCmdNE, "cmdNE", -1},
    {ControlId::kCmdSW, "cmdSW", -1},
    {ControlId::kCmdSE, "cmdSE", -1},
    {ControlId::kTxtNWLat0, "txtNWLat", 0},
    {ControlId::kTxtNWLat1, "txtNWLat", 1},
    {ControlId::kTxtNWLon0, "txtNWLon", 0},
    {ControlId::kTxtNWLon1, "txtNWLon", 1},
    {ControlId::kTxtNELat0, "txtNELat", 0},
    {ControlId::kTxtNELat1, "txtNELat", 1},
    {ControlId::kTxtNELon0, "txtNELon", 0},
    {ControlId::kTxtNELon1, "txtNELon", 1},
    {ControlId::kTxtSELat0, "txtSELat", 0},
    {ControlId::kTxtSELat1, "txtSELat", 1},
    {ControlId::kTxtSELon0, "txtSELon", 0},
    {ControlId::kTxtSELon1, "txtSELon", 1},
    {ControlId::kTxtSWLat0, "txtSWLat", 0},
    {ControlId::kTxtSWLat1, "txtSWLat", 1},
    {ControlId::kTxtSWLon0, "txtSWLon", 0},
    {ControlId::kTxtSWLon1, "txtSWLon", 1},
    {ControlId::kTxtGndAlt, "txtGndAlt", -1},
    {ControlId::kCmdSetGndAlt0, "cmdSetGndAlt", 0},
    {ControlId::kCmdSetGndAlt1, "cmdSetGndAlt", 1},
    {ControlId::kCmdGndAlt, "cmdGndAlt", -1},
    {ControlId::kFrmSelection, "frmSelection", -1},
    {ControlId::kLblAction, "lblAction", -1},
    {ControlId::kLblSeparator, "lblSeparator", -1},
    {ControlId::kLblArea, "lblArea", -1},
    {ControlId::kCmdDragLine, "cmdDragLine", -1},
    {ControlId::kTxtCFGLine, "txtCFGLine", -1},
    {ControlId::kLblProgram, "lblProgram", -1},
    {ControlId::kLblCredits, "lblCredits", -1},
    {ControlId::kOptFSVers0, "optFSVers", 0},
    {ControlId::kOptFSVers1, "optFSVers", 1},
    {ControlId::kOptFSVers2, "optFSVers", 2},
    {ControlId::kCmdSave, "cmdSave", -1},
    {ControlId::kLstScenCFG, "lstScenCFG", -1},
    {ControlId::kCmdCFGOn, "cmdCFGOn", -1},
    {ControlId::kCmdCFGOff, "cmdCFGOff", -1},
    {LblFlatten(0), "lblFlatten", 0},
    {LblFlatten(1), "lblFlatten", 1},
    {LblFlatten(2), "lblFlatten", 2},
    {LblFlatten(3), "lblFlatten", 3},
    {LblFlatten(4), "lblFlatten", 4},
    {LblFlatten(5), "lblFlatten", 5},
    {LblFlatten(6), "lblFlatten", 6},
    {LblFlatten(7), "lblFlatten", 7},
    {LblFlatten(8), "lblFlatten", 8},
    {LblFlatten(9), "lblFlatten", 9},
    {ControlId::kLblExclude, "lblExclude", -1},
    {TxtFlatten(0), "txtFlatten", 0},
    {TxtFlatten(1), "txtFlatten", 1},
    {TxtFlatten(2), "txtFlatten", 2},
    {TxtFlatten(3), "txtFlatten", 3},
    {TxtFlatten(4), "txtFlatten", 4},
    {TxtFlatten(5), "txtFlatten", 5},
    {TxtFlatten(6), "txtFlatten", 6},
    {TxtFlatten(7), "txtFlatten", 7},
    {TxtFlatten(8), "txtFlatten", 8},
    {TxtFlatten(9), "txtFlatten", 9},
    {ControlId::kTxtExclude, "txtExclude", -1},
    {ControlId::kCmdDelFlat, "cmdDelFlat", -1},
};

inline constexpr size_t kControlCount = std::size(kControlNames);

constexpr bool IdsStrictlyRising() {
    for (size_t i = 1; i < kControlCount; ++i)
        if (uint16_t(kControlNames[i].id) <= uint16_t(kControlNames[i - 1].id)) return false;
    return true;
}
static_assert(IdsStrictlyRising(), "kControlNames: one row per control, in rising ID order");

// The row of a control, or nothing for an ID that is not a control of the main window.
constexpr std::optional<ControlName> FindControl(ControlId id) {
    for (const ControlName& c : kControlNames)
        if (c.id == id) return c;
    return std::nullopt;
}

}  // namespace window
