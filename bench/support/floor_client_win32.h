// The floor of a reading: the system calls the connection client makes for one exchange, in the
// same order, with no logic of its own (one read record, no retries, no answer walk).
#pragma once

#include <windows.h>

#include <cstdint>

namespace bench {

class FloorClient {
public:
    FloorClient() = default;
    ~FloorClient() { Close(); }
    FloorClient(const FloorClient&) = delete;
    FloorClient& operator=(const FloorClient&) = delete;

    // FindWindowExA, RegisterWindowMessageA, GlobalAddAtomA, CreateFileMappingA, MapViewOfFile.
    bool Open();
    // One read record and the terminator, SendMessageTimeoutA, the payload copied out.
    bool Read(uint32_t offset, uint32_t size, void* destination);
    // UnmapViewOfFile, CloseHandle, GlobalDeleteAtom.
    void Close();

private:
    HWND window_ = nullptr;
    UINT message_ = 0;
    ATOM atom_ = 0;
    HANDLE mapping_ = nullptr;
    uint8_t* view_ = nullptr;
};

// One complete exchange as the readers make it: close, open, read.
bool FloorReading(FloorClient& client, uint32_t offset, int32_t& raw);

}  // namespace bench
