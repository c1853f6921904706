// Turning a simulator variable's value into the integer form an offset promises: truncation and
// the module's rounding function, both safe for every double, and the conversions of the
// variable-backed entries. All of the module's floating-point arithmetic happens here.
#pragma once

#include <array>
#include <cstdint>

#include "platform/panel_services.h"

namespace module {

// The value truncated toward zero, as the low 64 bits (two's complement) of that exact integer:
// values beyond the int64 range wrap modulo 2^64 instead of being undefined; NaN and the
// infinities give 0. Cutting the result to a narrower cell keeps its low-order bytes.
uint64_t TruncateToBits(double value);

// t = value truncated toward zero; t + 1 when (t + 1 - value) <= (value - t), else t. Halves go
// up for values of 0 or more, a negative value gives its integer part. The result is the low 32
// bits of that integer (NaN and the infinities give 0).
int32_t RoundingFunction(double value);

// The rounding function of value * factor, the product taken in double precision.
int32_t RoundScaled(double value, double factor);

enum class Conversion : uint8_t {
    kTruncate,        // T: v truncated toward zero
    kTruncateScaled,  // T x k: v * k truncated toward zero
    kRoundScaled,     // R x k: v * k given to the rounding function
    kRaw,             // the value field's 8 bytes unchanged
    kLow,             // the value field's low bytes unchanged (an integer the simulator put there)
    kTruncate64,      // T64: v truncated toward zero, all 8 bytes (answered in the default cell)
    kCelsius16,       // C16: degrees Rankine to Celsius, 860 C = 16384, held at 16384 from above
    kCelsius32,       // C32: degrees Rankine to Celsius, 1 C = 16384
};

// The conversion of a looked-up variable as 8 little-endian bytes; a cell takes the first 1, 2, 4
// or 8 of them (its low-order bytes).
std::array<uint8_t, 8> Convert(Conversion conversion, double factor, const platform::ModuleVariableRecord& record);

}  // namespace module
