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

struct MemoryDcDeleter {
    void operator()(void* dc) const;  // DeleteDC
};

using UniqueGdiObject = std::unique_ptr<void, GdiObjectDeleter>;
using UniqueMemoryDc = std::unique_ptr<void, MemoryDcDeleter>;
using UniqueIcon = std::unique_ptr<void, IconDeleter>;
using UniqueCursor = std::unique_ptr<void, CursorDeleter>;

// Selects an object into a device context for the guard's lifetime, then puts back the one that
// was there (an object may be deleted only while no context holds it).
class ScopedSelection {
public:
    ScopedSelection(void* dc, void* object);
    ~ScopedSelection();
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    void* dc_;
    void* previous_;
};

}  // namespace window
