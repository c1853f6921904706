// Truncation, the rounding function and the variable conversions, all in double precision and in
// the order the formulas are written.
#include "module/conversions.h"

#include <cmath>
#include <cstring>

// On 32-bit x86 the x87 unit would keep intermediates in extended precision, or in whatever
// precision the host process set in its control word; SSE2 arithmetic is IEEE double precision
// whatever the control word says.
#if defined(__GNUC__) && defined(__i386__)
#pragma GCC target("sse2,fpmath=sse")
#endif

namespace module {
namespace {

constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

constexpr double kRankineOffset = 459.67;
constexpr double kFahrenheitFreezing = 32.0;
constexpr double kFiveNinths = 0.5555555555555556;
constexpr double kCelsius16Scale = 19.051162790697674;  // 16384 / 860
constexpr double kCelsius16Ceiling = 16384.0;
constexpr double kCelsius32Scale = 16384.0;

std::array<uint8_t, 8> LittleEndian(uint64_t bits) {
    std::array<uint8_t, 8> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(bits >> (8 * i));
    return bytes;
}

double Celsius(double rankine) { return ((rankine - kRankineOffset) - kFahrenheitFreezing) * kFiveNinths; }

}  // namespace

uint64_t TruncateToBits(double value) {
    if (!std::isfinite(value)) return 0;
    // Exact throughout: fmod of an integral double is exact, and a remainder of magnitude 2^63 or
    // more is a multiple of 2^11, so moving it by 2^64 into [-2^63, 2^63) loses nothing.
    double t = std::fmod(std::trunc(value), kTwoTo64);
    if (t >= kTwoTo63) t -= kTwoTo64;
    if (t < -kTwoTo63) t += kTwoTo64;
    return uint64_t(int64_t(t));
}

int32_t RoundingFunction(double value) {
    const double t = std::trunc(value);
    const double r = (t + 1.0 - value) <= (value - t) ? t + 1.0 : t;
    return int32_t(uint32_t(TruncateToBits(r)));
}

int32_t RoundScaled(double value, double factor) { return RoundingFunction(value * factor); }

std::array<uint8_t, 8> Convert(Conversion conversion, double factor, const platform::ModuleVariableRecord& record) {
    const double v = record.ValueAsDouble();
    switch (conversion) {
        case Conversion::kTruncate:
        case Conversion::kTruncate64:
            return LittleEndian(TruncateToBits(v));
        case Conversion::kTruncateScaled:
            return LittleEndian(TruncateToBits(v * factor));
        case Conversion::kRoundScaled:
            return LittleEndian(uint64_t(int64_t(RoundScaled(v, factor))));
        case Conversion::kRaw:
        case Conversion::kLow: {
            std::array<uint8_t, 8> bytes{};
            std::memcpy(bytes.data(), record.value, bytes.size());
            return bytes;
        }
        case Conversion::kCelsius16: {
            double c = Celsius(v) * kCelsius16Scale;
            if (c > kCelsius16Ceiling) c = kCelsius16Ceiling;
            return LittleEndian(TruncateToBits(c));
        }
        case Conversion::kCelsius32:
            return LittleEndian(TruncateToBits(Celsius(v) * kCelsius32Scale));
    }
    return {};
}

}  // namespace module
