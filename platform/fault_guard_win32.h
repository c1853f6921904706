// Runs code that touches memory other code owns (the simulator's, a client's mapping) so that a
// fault in it ends that code and nothing else: an access violation, an in-page error, a guard page
// or an arithmetic trap is caught in a structured-exception frame of our own, the frames inside it
// are unwound as the system unwinds them, and the caller goes on with a "not finished" answer.
// A C++ exception that leaves the code is caught too.
//
// The frames skipped by a fault run no destructors: what the code opens must be owned outside it,
// or be put right by the caller when the answer is false.
#pragma once

#include <utility>

namespace platform {

using GuardedBody = void (*)(void* argument);

// Calls body(argument) under the fault frame. True when it returned; false when a fault or an
// exception ended it.
bool RunGuardedCall(GuardedBody body, void* argument) noexcept;

template <typename Body>
bool RunGuarded(Body&& body) noexcept {
    struct Call {
        Body& body;
        bool threw;
    } call{body, false};
    const bool returned = RunGuardedCall(
        [](void* argument) {
            Call& c = *static_cast<Call*>(argument);
            try {
                c.body();
            } catch (...) {
                c.threw = true;  // caught here: no exception may unwind through the fault frame
            }
        },
        &call);
    return returned && !call.threw;
}

}  // namespace platform
