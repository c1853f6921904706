// The floor of `zprobe watch OFFSET 4 --interval 0 --count N`: one connection, then per reading
// the floor client's request, a comparison with the last value and, when it changed, one line
// written to standard output, until N lines are out.
//   bench_floor_watch OFFSET COUNT
// With --bare, the floor of any watch: per reading only a round trip of a message that the
// server's window answers at once (WM_NULL), and one line.
//   bench_floor_watch --bare COUNT
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/support/floor_client_win32.h"
#include "protocol/rendezvous.h"

namespace {

int BareWatch(uint32_t count) {
    HWND window = FindWindowExA(nullptr, nullptr, protocol::kClientSearchClass, nullptr);
    if (!window) return 1;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (uint32_t lines = 0; lines < count; ++lines) {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &answer)) return 1;
        char line[32];
        const int n = std::snprintf(line, sizeof line, "%02X %02X %02X %02X\r\n", lines & 0xFF, 0, 0, 0);
        DWORD written = 0;
        WriteFile(out, line, DWORD(n), &written, nullptr);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return BareWatch(uint32_t(std::strtoul(argv[2], nullptr, 0)));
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
