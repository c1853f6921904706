// A request server for the client's tests: a top-level window of the module's class (or, with
// --title, a window titled like the fallback server) that serves blocks from canned memory.
//   zv_test_server [--title] [--lat RAW] [--lon RAW] [--ground RAW] [--answer N] [--stall MS] [--lifetime MS]
// --stall keeps the first request waiting that long before serving it, so that senders time out.
#include <windows.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "protocol/records.h"
#include "protocol/rendezvous.h"

namespace {

// Answers requests that arrive as a registered window message whose wParam carries an atom. The
// atom names a shared file mapping, and the records in it are served in place, so the sender finds
// its results in its own block and only a status travels back as the message result. Command-line
// options fill the canned memory and settings in gState before the window exists; after that a
// single thread runs the message loop. A timer destroys the window at the end of its lifetime,
// which ends the loop and the process.
constexpr uint32_t kMemorySize = 0x10000;

struct ServerState {
    std::array<uint8_t, kMemorySize> memory{};  // offsets 0 to 0xFFFF; everything else reads as zero
    std::map<uint32_t, double> variables;
    UINT requestMessage = 0;
    // Returned only when a block is served up to its terminator; the failure paths answer 0
    // whatever this holds.
    LRESULT answer = 1;
    DWORD stallMs = 0;
};

ServerState gState;

void PutS32(uint32_t offset, int32_t value) { std::memcpy(&gState.memory[offset], &value, 4); }

// Subtracts instead of adding, because offset + size could wrap: 0xFFFFFFFE + 4 becomes 2 and
// would pass. At offset 0xFFFE two bytes fit and four do not.
bool InMemory(uint32_t offset, uint32_t size) { return offset <= kMemorySize && kMemorySize - offset >= size; }

// Serves the records in place; 1 at the terminator, 0 for a record it cannot take.
LRESULT Serve(std::span<uint8_t> block) {
    protocol::BlockWalker walker(block);
    protocol::Record r;
    for (;;) {
        const protocol::Step step = walker.Next(r);
        if (step == protocol::Step::kTerminator) return gState.answer;
        // Clears the 32-bit value at the record's start in the shared block, then falls into the
        // next check, which ends the walk with 0. Records served before it keep their results.
        if (step == protocol::Step::kUnknownType) protocol::StoreU32(&block[r.position], 0);
        if (step != protocol::Step::kRecord) return 0;
        uint8_t* payload = block.data() + r.payloadPosition;
        switch (r.type) {
            case protocol::RecordType::kRead:
                // A read that only partly fits gets all zeros, not the bytes that exist.
                if (InMemory(r.fields[0], r.payloadSize))
                    std::memcpy(payload, &gState.memory[r.fields[0]], r.payloadSize);
                else
                    std::memset(payload, 0, r.payloadSize);
                break;
            case protocol::RecordType::kWrite:
                // A write outside the memory is dropped, yet the walk goes on and the block can
                // still succeed.
                if (InMemory(r.fields[0], r.payloadSize))
                    std::memcpy(&gState.memory[r.fields[0]], payload, r.payloadSize);
                break;
            case protocol::RecordType::kVariableRead: {
                // Indexing the map creates a missing variable as 0.0, so reading one that was
                // never written is no failure.
                const double value = gState.variables[r.fields[0]];
                std::memcpy(payload, &value, 8);
                break;
            }
            case protocol::RecordType::kVariableWrite:
                std::memcpy(&gState.variables[r.fields[0]], payload, 8);
                break;
            default:
                return 0;
        }
    }
}

LRESULT ServeRequest(WPARAM atom) {
    char name[260] = {};
    if (GlobalGetAtomNameA(ATOM(atom & 0xFFFF), name, sizeof name) == 0) return 0;
    HANDLE mapping = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
    if (mapping == nullptr) return 0;
    LRESULT answer = 0;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) {
        answer = Serve({static_cast<uint8_t*>(view), protocol::kBlockSize});
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return answer;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A failed registration leaves 0, which is also WM_NULL; the second test keeps such messages
    // from being served as requests.
    if (message == gState.requestMessage && message != 0) {
        // The exchange clears the stall before sleeping, so later requests are not delayed. The
        // sleep blocks the window's only thread, and the request is still served afterwards.
        if (gState.stallMs != 0) Sleep(std::exchange(gState.stallMs, 0));
        return ServeRequest(wParam);
    }
    switch (message) {
        case WM_TIMER:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    bool titled = false;
    UINT lifetimeMs = 60000;  // a test that dies cannot leave the server running for long
    for (int i = 1; i < __argc; ++i) {
        const std::string arg = __argv[i];
        const char* next = i + 1 < __argc ? __argv[i + 1] : "0";
        if (arg == "--title") {
            titled = true;
            continue;
        }
        const long long value = std::strtoll(next, nullptr, 0);
        // Every option but --title consumes the following argument, even an unrecognised one. Base
        // 0 above lets values be written in hex: 0x10 gives 16.
        ++i;
        if (arg == "--lat") PutS32(0x0564, int32_t(value));
        if (arg == "--lon") PutS32(0x056C, int32_t(value));
        if (arg == "--ground") PutS32(0x0020, int32_t(value));
        if (arg == "--answer") gState.answer = LRESULT(value);
        if (arg == "--stall") gState.stallMs = DWORD(value);
        if (arg == "--lifetime") lifetimeMs = UINT(value);
    }
    gState.requestMessage = RegisterWindowMessageA(protocol::kRequestMessageName);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = titled ? "ZvTestFallbackServer" : protocol::kServerClassName;
    if (!RegisterClassA(&windowClass)) return 1;
    HWND window = CreateWindowExA(0, windowClass.lpszClassName,
                                  titled ? protocol::kFallbackServerTitle : protocol::kServerWindowTitle, 0, 0, 0, 0, 0,
                                  nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    SetTimer(window, 1, lifetimeMs, nullptr);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
