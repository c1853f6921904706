// Saving a 999-area scenery.cfg with ten changed areas through the host file system, beside
// reading and writing its bytes once.
#include "bench/support/scenery_save.h"
#include "platform/file_system_host.h"

namespace {

const bool registered = (bench::RegisterSave<platform::HostFileSystem>(""), true);

}  // namespace
