// The server side of a named request block: the client's file mapping opened by name, and a view
// of at most the bytes that are served, released together.
#pragma once

#include <cstdint>
#include <span>

#include "platform/handle_win32.h"

namespace platform {

class OpenedBlock {
public:
    // Opens the mapping of that name for writing and maps at most `maxSize` bytes of it (all of a
    // smaller mapping). Empty, with nothing left open, when there is no such mapping, no view, or
    // when any page of the view's first `maxSize` bytes is not committed and writable.
    static OpenedBlock Open(const char* name, uint32_t maxSize);

    std::span<uint8_t> Bytes() const { return bytes_; }
    explicit operator bool() const { return !bytes_.empty(); }

private:
    KernelHandle mapping_;
    MappedView view_;
    std::span<uint8_t> bytes_;
};

}  // namespace platform
