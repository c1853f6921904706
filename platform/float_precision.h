// Floating-point policy: every computation whose digits reach the user or the simulator (the
// module's conversions, the coordinate text, the readers) gives the bits of IEEE double
// arithmetic on every processor the programs run on.
//
// The 32-bit programs and the module use the x87 unit, not SSE, because they must run on
// processors without SSE2 (the compiler flags are in cmake/toolchain-i686-mingw.cmake). The x87
// rounds each result to the precision in its control word: extended in a MinGW program, single
// in a simulator thread where Direct3D set it, whatever else a host chose. InDoublePrecision runs
// a computation with double precision, rounding to nearest and every exception masked, and then
// gives the caller its control word back; inside it +, -, * and / round as IEEE double does.
// An x87 register still has a wider exponent than a double: a result beyond double's range stays
// finite until it is stored, so code that must see such a result as infinite passes it through
// StoredDouble. Casts to float round through memory (the build uses no -ffast-math).
//
// On every other target (x86-64, SSE arithmetic) double arithmetic is IEEE already and these are
// plain calls.
#pragma once

#include <cstdint>

#if defined(__i386__) && !defined(__SSE2_MATH__)
#define ZV_X87_MATH 1
#else
#define ZV_X87_MATH 0
#endif

namespace platform {

// The value where the compiler cannot keep it in a register: from memory on, it is a double.
template <typename T>
inline void PinToMemory(T& value) {
#if defined(__GNUC__)
    asm volatile("" : "+m"(value));
#endif
}

inline double StoredDouble(double value) {
    PinToMemory(value);
    return value;
}

#if defined(__i386__) || defined(__x86_64__)
inline constexpr uint16_t kX87DoublePrecision = 0x027F;  // 53-bit significand, to nearest, all masked
inline constexpr uint16_t kX87PrecisionMask = 0x0300;
inline constexpr uint16_t kX87RoundingMask = 0x0C00;
inline constexpr uint16_t kX87ExceptionMask = 0x003F;

inline uint16_t X87ControlWord() {
    uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void SetX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word) : "memory"); }

inline uint16_t X87StatusWord() {
    uint16_t word = 0;
    asm volatile("fnstsw %0" : "=m"(word));
    return word;
}
#endif

#if ZV_X87_MATH
// Double precision for as long as it lives. Exceptions raised inside that the caller's control
// word unmasks are cleared on the way out, so that they do not fire in the caller's next x87
// instruction.
class X87DoublePrecisionScope {
public:
    X87DoublePrecisionScope() : saved_(X87ControlWord()) { SetX87ControlWord(kX87DoublePrecision); }
    ~X87DoublePrecisionScope() {
        if ((X87StatusWord() & ~saved_ & kX87ExceptionMask) != 0) asm volatile("fnclex" : : : "memory");
        SetX87ControlWord(saved_);
    }
    X87DoublePrecisionScope(const X87DoublePrecisionScope&) = delete;
    X87DoublePrecisionScope& operator=(const X87DoublePrecisionScope&) = delete;

private:
    uint16_t saved_;
};
#endif

// compute(args...) in double precision. The arguments enter and the result leaves through
// memory, so that no arithmetic of the computation moves outside the switched control word.
template <typename Compute, typename... Args>
auto InDoublePrecision(Compute compute, Args... args) {
#if ZV_X87_MATH
    X87DoublePrecisionScope scope;
    (PinToMemory(args), ...);
    auto result = compute(args...);
    PinToMemory(result);
    return result;
#else
    return compute(args...);
#endif
}

}  // namespace platform
