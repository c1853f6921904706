// Owners for the GDI and USER objects the window creates: fonts, brushes, pens, icons and
// cursors. Handles travel as void* so that this header needs no
// system headers; each deleter releases its kind with the right call.
#pragma once

#include <memory>

namespace window {

struct GdiObjectDeleter {
    void operator()(void* object) const;  // DeleteObject
};
struct IconDeleter {
    void operator()(void* icon) const;  // DestroyIcon
};
struct CursorDeleter {
    void operator()(void* cursor) const;  // DestroyCursor
};

using UniqueGdiObject = std::unique_ptr<void, GdiObjectDeleter>;
using UniqueIcon = std::unique_ptr<void, IconDeleter>;
using UniqueCursor = std::unique_ptr<void, CursorDeleter>;

}  // namespace window
