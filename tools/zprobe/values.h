// The value types the probe reads and writes: hex bytes, fixed-width integers, floats and text,
// with their text forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zprobe {

enum class ValueKind { kHex, kUnsigned, kSigned, kFloat, kText };

struct ValueType {
    const char* name;
    ValueKind kind;
    uint32_t width;  // bytes per element; a read's size is a whole number of elements
};

inline constexpr std::array<ValueType, 12> kValueTypes = {{
    {"hex", ValueKind::kHex, 1},
    {"u8", ValueKind::kUnsigned, 1},
    {"s8", ValueKind::kSigned, 1},
    {"u16", ValueKind::kUnsigned, 2},
    {"s16", ValueKind::kSigned, 2},
    {"u32", ValueKind::kUnsigned, 4},
    {"s32", ValueKind::kSigned, 4},
    {"u64", ValueKind::kUnsigned, 8},
    {"s64", ValueKind::kSigned, 8},
    {"f32", ValueKind::kFloat, 4},
    {"f64", ValueKind::kFloat, 8},
    {"text", ValueKind::kText, 1},
}};

constexpr bool NamesUnique() {
    for (size_t i = 0; i < kValueTypes.size(); ++i)
        for (size_t j = i + 1; j < kValueTypes.size(); ++j)
            if (std::string_view(kValueTypes[i].name) == kValueTypes[j].name) return false;
    return true;
}
static_assert(NamesUnique(), "kValueTypes: each name once");

const ValueType* FindValueType(std::string_view name);

// "0x" followed by hex digits, or decimal digits; the whole text must be the number.
std::optional<uint32_t> ParseNumber(std::string_view text);

// The bytes as one line: hex "01 00 FF", numbers separated by spaces, text up to its first zero
// byte with unprintable bytes as \xNN.
std::string FormatValue(std::span<const uint8_t> bytes, const ValueType& type);

// The bytes for a write: hex digits in pairs (spaces allowed), an integer in range for the width
// (decimal or 0x hex), a float, or the text's bytes as given.
std::optional<std::vector<uint8_t>> ParseValue(std::string_view text, const ValueType& type);

// What ParseValue takes for `type`, in words, for a message about a value it refused.
std::string ValueForm(const ValueType& type);

std::optional<double> ParseDouble(std::string_view text);
std::string FormatDouble(double value);
std::string FormatFloat(float value);

}  // namespace zprobe
