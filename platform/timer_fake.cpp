// Recording one-shot timer for tests.
#include "platform/timer_fake.h"

namespace platform {

void FakeTimer::Arm(uint32_t milliseconds) {
    armed_ = true;
    delayMs_ = milliseconds;
    calls_.push_back({true, milliseconds});
}

void FakeTimer::Disarm() {
    armed_ = false;
    calls_.push_back({false, 0});
}

}  // namespace platform
