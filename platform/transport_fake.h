// An in-process transport for tests: a server handler sees the named block, every call is logged,
// sleeps are counted instead of slept, and each step can be made to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/transport.h"

namespace platform {

class FakeTransport final : public Transport {
public:
    // The server: gets the block named by the atom in wParam (empty when no such block exists)
    // and the message number, and returns the answer.
    using Handler = std::function<uintptr_t(std::span<uint8_t> block, uint32_t message)>;

    // Behaviour, set by the test before the calls.
    WindowRef classWindow = 0x1001;   // what the class search finds (0: nothing)
    WindowRef titleWindow = 0;        // what the title search finds
    uint32_t messageNumber = 0xC123;  // 0 makes registering fail
    bool failAtom = false;
    bool failCreate = false;
    bool failMap = false;
    int failingSends = 0;    // that many sends fail before one gets through (-1: all)
    uint32_t sendError = 0;  // last-error value left by a failed send
    uint32_t processId = 0x1A2C;
    Handler handler = [](std::span<uint8_t>, uint32_t) -> uintptr_t { return 1; };

    // What happened.
    std::vector<std::string> log;  // one entry per call, e.g. "send", "delete atom"
    std::vector<uint32_t> sleeps;  // milliseconds of each sleep
    std::vector<uint32_t> sendTimeouts;
    int sends = 0;
    uint32_t lastWParam = 0;
    uint32_t lastLParam = 0;
    std::map<uint16_t, std::string> atoms;  // atoms currently held

    // Creates a block under a name, as another program would (it keeps it alive).
    std::shared_ptr<std::vector<uint8_t>> Preexisting(const std::string& name, uint32_t size);
    // The bytes of a live block, or null.
    std::shared_ptr<std::vector<uint8_t>> Block(const std::string& name) const;
    int Count(const std::string& entry) const;

    WindowRef FindWindowByClass(const std::string& className) override;
    WindowRef FindWindowByTitle(const std::string& title) override;
    uint32_t RegisterMessage(const std::string& name) override;
    uint16_t AddGlobalAtom(const std::string& name) override;
    void DeleteGlobalAtom(uint16_t atom) override;
    CreatedMapping CreateSharedBlock(const std::string& name, uint32_t size) override;
    SendOutcome SendWithTimeout(WindowRef window, uint32_t message, uint32_t wParam, uint32_t lParam,
                                uint32_t timeoutMs) override;
    void Sleep(uint32_t milliseconds) override;
    uint32_t LastError() override { return lastError_; }
    uint32_t CurrentProcessId() override { return processId; }

private:
    std::map<std::string, std::weak_ptr<std::vector<uint8_t>>> blocks_;
    std::vector<std::shared_ptr<std::vector<uint8_t>>> kept_;
    uint16_t nextAtom_ = 0xC000;  // string atoms start here, so they sign-extend to negative
    uint32_t lastError_ = 0;
};

}  // namespace platform
