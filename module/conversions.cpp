// Truncation, the rounding function and the variable conversions, all in double precision and in
// the order the formulas are written.
#include "module/conversions.h"

#include <cmath>
#include <cstring>

#include "platform/float_precision.h"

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

// The computations below run in double precision (see the public entries) and see every scaled
// product as a stored double, so that a product beyond double's range is the infinity that IEEE
// arithmetic makes of it also on the x87.

uint64_t Truncate(double value) {
    if (!std::isfinite(value)) return 0;
    // Exact throughout: fmod of an integral double is exact, and a remainder of magnitude 2^63 or
    // more is a multiple of 2^11, so moving it by 2^64 into [-2^63, 2^63) loses nothing.
    double t = std::fmod(std::trunc(value), kTwoTo64);
    if (t >= kTwoTo63) t -= kTwoTo64;
    if (t < -kTwoTo63) t += kTwoTo64;
    return uint64_t(int64_t(t));
}

int32_t Round(double value) {
    const double t = std::trunc(value);
    const double r = (t + 1.0 - value) <= (value - t) ? t + 1.0 : t;
    return int32_t(uint32_t(Truncate(r)));
}

double Scaled(double value, double factor) { return platform::StoredDouble(value * factor); }

std::array<uint8_t, 8> ConvertValue(Conversion conversion, double factor,
                                    const platform::ModuleVariableRecord& record) {
    const double v = record.ValueAsDouble();
    switch (conversion) {
        case Conversion::kTruncate:
        case Conversion::kTruncate64:
            return LittleEndian(Truncate(v));
        case Conversion::kTruncateScaled:
            return LittleEndian(Truncate(Scaled(v, factor)));
        case Conversion::kRoundScaled:
            return LittleEndian(uint64_t(int64_t(Round(Scaled(v, factor)))));
        case Conversion::kRaw:
        case Conversion::kLow: {
            std::array<uint8_t, 8> bytes{};
            std::memcpy(bytes.data(), record.value, bytes.size());
            return bytes;
        }
        case Conversion::kCelsius16: {
            double c = Scaled(Celsius(v), kCelsius16Scale);
            if (c > kCelsius16Ceiling) c = kCelsius16Ceiling;
            return LittleEndian(Truncate(c));
        }
        case Conversion::kCelsius32:
            return LittleEndian(Truncate(Scaled(Celsius(v), kCelsius32Scale)));
    }
    return {};
}

}  // namespace

// Each entry switches to double precision: the module runs in the simulator's threads, whose x87
// control word may hold any precision.

uint64_t TruncateToBits(double value) { return platform::InDoublePrecision(Truncate, value); }

int32_t RoundingFunction(double value) { return platform::InDoublePrecision(Round, value); }

int32_t RoundScaled(double value, double factor) {
    return platform::InDoublePrecision([](double v, double k) { return Round(Scaled(v, k)); }, value, factor);
}

std::array<uint8_t, 8> Convert(Conversion conversion, double factor, const platform::ModuleVariableRecord& record) {
    return platform::InDoublePrecision([&record](Conversion c, double k) { return ConvertValue(c, k, record); },
                                       conversion, factor);
}

}  // namespace module
