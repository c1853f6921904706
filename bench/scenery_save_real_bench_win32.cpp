// Saving a 999-area scenery.cfg with ten changed areas through the Windows file system (flushed
// writes, MoveFileExW), beside reading and writing its bytes once the same way.
#include "bench/support/scenery_save.h"
#include "platform/file_system_win32.h"

namespace {

const bool registered = (bench::RegisterSave<platform::Win32FileSystem>("/Real"), true);

}  // namespace
