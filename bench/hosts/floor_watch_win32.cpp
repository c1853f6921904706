// The floor of `zprobe watch OFFSET 4 --interval 0 --count N`: one connection, then per reading
// the floor client's request, a comparison with the last value and, when it changed, one line
// written to standard output, until N lines are out.
//   bench_floor_watch OFFSET COUNT
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/support/floor_client_win32.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const auto offset = uint32_t(std::strtoul(argv[1], nullptr, 0));
    const auto count = uint32_t(std::strtoul(argv[2], nullptr, 0));
    bench::FloorClient client;
    if (!client.Open()) return 1;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    uint8_t last[4] = {};
    bool first = true;
    for (uint32_t lines = 0; lines < count;) {
        uint8_t bytes[4];
        if (!client.Read(offset, 4, bytes)) return 1;
        if (first || std::memcmp(bytes, last, 4) != 0) {
            char line[32];
            const int n = std::snprintf(line, sizeof line, "%02X %02X %02X %02X\r\n", bytes[0], bytes[1], bytes[2],
                                        bytes[3]);
            DWORD written = 0;
            WriteFile(out, line, DWORD(n), &written, nullptr);
            std::memcpy(last, bytes, 4);
            first = false;
            ++lines;
        }
        Sleep(0);
    }
    return 0;
}
