// A one-shot timer for tests: records every Arm and Disarm; the test delivers the tick itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/timer.h"

namespace platform {

class FakeTimer : public OneShotTimer {
public:
    struct Call {
        bool arm;               // false for Disarm
        uint32_t milliseconds;  // 0 for Disarm
        bool operator==(const Call&) const = default;
    };

    void Arm(uint32_t milliseconds) override;
    void Disarm() override;
    bool Armed() const override { return armed_; }

    uint32_t delayMs() const { return delayMs_; }  // the delay of the last Arm
    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

private:
    bool armed_ = false;
    uint32_t delayMs_ = 0;
    std::vector<Call> calls_;
};

}  // namespace platform
