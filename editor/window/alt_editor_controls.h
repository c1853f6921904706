// The controls of the ground altitude editor frmGndAltEdit by fixed numeric control IDs
// (GetDlgItem finds a control by that ID; test drivers rely on the numbers staying as they are).
#pragma once

#include <cstdint>

namespace window {

enum class AltEditorId : uint16_t {
    kEditTxtGndAlt = 3001,
    kEditCmdOK = 3002,
    kEditCmdCancel = 3003,
};

}  // namespace window
