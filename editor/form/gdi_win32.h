// Owners for the GDI and USER objects the window creates, on the platform's owning handle: fonts,
// brushes, pens, bitmaps and icons from there, and here cursors, memory device contexts and the
// screen's device context.
#pragma once

#include <windows.h>

#include "platform/handle_win32.h"

namespace form {

struct CursorTraits {
    using Type = HCURSOR;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type cursor) noexcept { return DestroyCursor(cursor) != 0; }
};

struct MemoryDcTraits {
    using Type = HDC;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type dc) noexcept { return DeleteDC(dc) != 0; }
};

// The screen's device context, as GetDC(nullptr) lends it; ReleaseDC gives it back (1 when it did).
struct ScreenDcTraits {
    using Type = HDC;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type dc) noexcept { return ReleaseDC(nullptr, dc) == 1; }
};

using Cursor = platform::UniqueHandle<CursorTraits>;
using MemoryDc = platform::UniqueHandle<MemoryDcTraits>;
using ScreenDc = platform::UniqueHandle<ScreenDcTraits>;

// Selects an object into a device context for the guard's lifetime, then puts back the one that
// was there (an object may be deleted only while no context holds it).
class ScopedSelection {
public:
    ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous_) SelectObject(dc_, previous_);
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace form
