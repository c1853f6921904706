// The Windows facilities behind the request protocol, as the connection client needs them: server
// windows, the registered message, global atoms, the named shared block, the send with time-out.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// A top-level window of another process, by value; 0 is no window. Nothing owns it.
using WindowRef = uintptr_t;

// A mapped view of a shared block. Destroying it unmaps the view.
class SharedView {
public:
    virtual ~SharedView() = default;
    virtual std::span<uint8_t> Bytes() = 0;
};

// A named shared block. Destroying it closes the handle (the block lives on while any process
// still holds it).
class SharedMapping {
public:
    virtual ~SharedMapping() = default;
    // A writable view of the whole block, or null when mapping fails.
    virtual std::unique_ptr<SharedView> MapWritable() = 0;
};

struct CreatedMapping {
    std::unique_ptr<SharedMapping> mapping;  // null when creation failed
    bool existed = false;                    // the name was already taken (the handle opens that block)
};

struct SendOutcome {
    bool delivered = false;  // the call succeeded: the server handled the message in time
    uintptr_t returned = 0;  // the server's return value when delivered
};

class Transport {
public:
    virtual ~Transport() = default;

    virtual WindowRef FindWindowByClass(const std::string& className) = 0;
    virtual WindowRef FindWindowByTitle(const std::string& title) = 0;
    // The message number for a name, the same in every process; 0 on failure.
    virtual uint32_t RegisterMessage(const std::string& name) = 0;
    // A global atom for the name, 0 on failure.
    virtual uint16_t AddGlobalAtom(const std::string& name) = 0;
    virtual void DeleteGlobalAtom(uint16_t atom) = 0;
    // A page-file-backed read/write block of `size` bytes under `name`.
    virtual CreatedMapping CreateSharedBlock(const std::string& name, uint32_t size) = 0;
    // Sends and waits for the server, the sender handling no other messages meanwhile.
    virtual SendOutcome SendWithTimeout(WindowRef window, uint32_t message, uint32_t wParam, uint32_t lParam,
                                        uint32_t timeoutMs) = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // The calling thread's last system error code, as left by the previous call.
    virtual uint32_t LastError() = 0;
    virtual uint32_t CurrentProcessId() = 0;
};

}  // namespace platform
