// Event lines of the stand-in simulator.
#include "tools/simhost/variables.h"

#include <cstdio>

namespace simhost {

std::string FormatEvent(uint32_t eventId, int32_t parameter) {
    char line[64];
    std::snprintf(line, sizeof line, "event 0x%X param %d", static_cast<unsigned>(eventId),
                  static_cast<int>(parameter));
    return line;
}

}  // namespace simhost
