// The x87 control words a host may leave behind when it calls into our code: single precision
// (Direct3D's default in the simulator's threads), extended precision (a MinGW program's start),
// directed rounding and unmasked exceptions. Where arithmetic is SSE (64-bit builds) the control
// word changes nothing and the checks hold trivially.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/float_precision.h"

namespace zv_test {

inline constexpr uint16_t kHostControlWords[] = {
    0x007F,  // single precision, to nearest
    0x037F,  // extended precision, to nearest
    0x047F,  // double precision, rounding down
    0x087F,  // single precision, rounding up
    0x0F7F,  // extended precision, toward zero
    0x0272,  // double precision, invalid, denormal, zero-divide and overflow unmasked
};

// compute() with the x87 control word set to word; checks that compute gives the word back and
// leaves no exception pending that the word unmasks.
template <typename Compute>
auto UnderControlWord(uint16_t word, Compute compute) {
#if defined(__i386__) || defined(__x86_64__)
    const uint16_t own = platform::X87ControlWord();
    asm volatile("fnclex");
    platform::SetX87ControlWord(word);
    auto result = compute();
    platform::PinToMemory(result);
    const uint16_t after = platform::X87ControlWord();
    const uint16_t pending = platform::X87StatusWord() & ~word & platform::kX87ExceptionMask;
    asm volatile("fnclex");
    platform::SetX87ControlWord(own);
    EXPECT_EQ(after, word) << "control word not given back";
    EXPECT_EQ(pending, 0) << "exception left pending under control word " << word;
    return result;
#else
    (void)word;
    return compute();
#endif
}

}  // namespace zv_test
