// Deleters of the GDI and USER object owners.
#include "editor/window/gdi_win32.h"

#include <windows.h>

namespace window {

void GdiObjectDeleter::operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
void IconDeleter::operator()(void* icon) const { DestroyIcon(static_cast<HICON>(icon)); }
void CursorDeleter::operator()(void* cursor) const { DestroyCursor(static_cast<HCURSOR>(cursor)); }

void MemoryDcDeleter::operator()(void* dc) const { DeleteDC(static_cast<HDC>(dc)); }

ScopedSelection::ScopedSelection(void* dc, void* object)
    : dc_(dc), previous_(SelectObject(static_cast<HDC>(dc), static_cast<HGDIOBJ>(object))) {}

ScopedSelection::~ScopedSelection() {
    if (previous_) SelectObject(static_cast<HDC>(dc_), static_cast<HGDIOBJ>(previous_));
}

}  // namespace window
