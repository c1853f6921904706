// The controls of the Shape view by fixed numeric control IDs (GetDlgItem finds a control by that
// ID; test drivers rely on the numbers staying as they are).
#pragma once

#include <cstdint>

namespace window {

enum class ShapeId : uint16_t {
    kLblReadouts = 4001,  // the readouts of the shape under the pointer or of the captured shape
    kLblWarnings = 4002,  // every warning of the checks, with its shape's key
};

}  // namespace window
