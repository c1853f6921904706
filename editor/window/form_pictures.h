// The pictures of the program's picture buttons, for the layouts' picture column.
#pragma once

#include <cstdint>

namespace window {

enum class Picture : uint8_t {
    kNone,        // no picture: the toolkit's kNoPicture
    kStepUp,      // a triangle pointing up
    kStepDown,    // a triangle pointing down
    kDelete,      // a red cross
    kOpenPanel,   // three arrow heads pointing right, where the panel opens
    kClosePanel,  // three arrow heads pointing left
};

}  // namespace window
