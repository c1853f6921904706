// A one-shot timer owned by a window: armed for one tick, which the window delivers to its logic.
#pragma once

#include <cstdint>

namespace platform {

class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    virtual void Arm(uint32_t milliseconds) = 0;  // re-arming restarts the delay
    virtual void Disarm() = 0;
    virtual bool Armed() const = 0;
};

}  // namespace platform
