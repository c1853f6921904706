// Text forms of the probe's value types.
#include "tools/zprobe/values.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace zprobe {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HasHexPrefix(std::string_view text) {
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (HasHexPrefix(text)) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
        const uint64_t limit = uint64_t(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
        if (magnitude > limit) return std::nullopt;
        return negative ? T(-int64_t(magnitude - 1) - 1) : T(magnitude);
    } else {
        if (negative && magnitude != 0) return std::nullopt;
        if (magnitude > std::numeric_limits<T>::max()) return std::nullopt;
        return T(magnitude);
    }
}

template <class T>
std::vector<uint8_t> BytesOf(T value) {
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);  // little-endian, as the block is
    return bytes;
}

template <class T>
T Load(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::string FormatElement(const uint8_t* p, const ValueType& type) {
    switch (type.kind) {
        case ValueKind::kHex: {
            static constexpr char kHex[] = "0123456789ABCDEF";
            return {kHex[*p >> 4], kHex[*p & 0xF]};
        }
        case ValueKind::kUnsigned:
            switch (type.width) {
                case 1:
                    return std::to_string(unsigned(*p));
                case 2:
                    return std::to_string(Load<uint16_t>(p));
                case 4:
                    return std::to_string(Load<uint32_t>(p));
                default:
                    return std::to_string(Load<uint64_t>(p));
            }
        case ValueKind::kSigned:
            switch (type.width) {
                case 1:
                    return std::to_string(int(int8_t(*p)));
                case 2:
                    return std::to_string(Load<int16_t>(p));
                case 4:
                    return std::to_string(Load<int32_t>(p));
                default:
                    return std::to_string(Load<int64_t>(p));
            }
        case ValueKind::kFloat:
            return type.width == 4 ? FormatFloat(Load<float>(p)) : FormatDouble(Load<double>(p));
        case ValueKind::kText:
            break;
    }
    return {};
}

}  // namespace

const ValueType* FindValueType(std::string_view name) {
    for (const ValueType& type : kValueTypes)
        if (name == type.name) return &type;
    return nullptr;
}

std::optional<uint32_t> ParseNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) return std::nullopt;
    return ParseInteger<uint32_t>(text);
}

std::string FormatValue(std::span<const uint8_t> bytes, const ValueType& type) {
    std::string line;
    if (type.kind == ValueKind::kText) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (uint8_t b : bytes) {
            if (b == 0) break;
            if (b == '\\') {
                line += "\\\\";
            } else if (b >= 0x20 && b < 0x7F) {
                line += char(b);
            } else {
                line += "\\x";
                line += kHex[b >> 4];
                line += kHex[b & 0xF];
            }
        }
        return line;
    }
    for (size_t i = 0; i + type.width <= bytes.size(); i += type.width) {
        if (i != 0) line += ' ';
        line += FormatElement(bytes.data() + i, type);
    }
    return line;
}

std::optional<std::vector<uint8_t>> ParseValue(std::string_view text, const ValueType& type) {
    switch (type.kind) {
        case ValueKind::kHex: {
            std::vector<uint8_t> bytes;
            int high = -1;
            for (char c : text) {
                if (c == ' ' || c == ':' || c == ',') {
                    if (high >= 0) return std::nullopt;  // digits come in pairs
                    continue;
                }
                const int digit = HexDigit(c);
                if (digit < 0) return std::nullopt;
                if (high < 0) {
                    high = digit;
                } else {
                    bytes.push_back(uint8_t(high << 4 | digit));
                    high = -1;
                }
            }
            if (high >= 0 || bytes.empty()) return std::nullopt;
            return bytes;
        }
        case ValueKind::kUnsigned:
            switch (type.width) {
                case 1:
                    if (auto v = ParseInteger<uint8_t>(text)) return BytesOf(*v);
                    break;
                case 2:
                    if (auto v = ParseInteger<uint16_t>(text)) return BytesOf(*v);
                    break;
                case 4:
                    if (auto v = ParseInteger<uint32_t>(text)) return BytesOf(*v);
                    break;
                default:
                    if (auto v = ParseInteger<uint64_t>(text)) return BytesOf(*v);
                    break;
            }
            return std::nullopt;
        case ValueKind::kSigned:
            switch (type.width) {
                case 1:
                    if (auto v = ParseInteger<int8_t>(text)) return BytesOf(*v);
                    break;
                case 2:
                    if (auto v = ParseInteger<int16_t>(text)) return BytesOf(*v);
                    break;
                case 4:
                    if (auto v = ParseInteger<int32_t>(text)) return BytesOf(*v);
                    break;
                default:
                    if (auto v = ParseInteger<int64_t>(text)) return BytesOf(*v);
                    break;
            }
            return std::nullopt;
        case ValueKind::kFloat: {
            auto v = ParseDouble(text);
            if (!v) return std::nullopt;
            if (type.width == 4) return BytesOf(float(*v));
            return BytesOf(*v);
        }
        case ValueKind::kText:
            if (text.empty()) return std::nullopt;
            return std::vector<uint8_t>(text.begin(), text.end());
    }
    return std::nullopt;
}

std::string ValueForm(const ValueType& type) {
    switch (type.kind) {
        case ValueKind::kHex:
            return "pairs of hex digits such as \"01 00 FF\" or 0100FF";
        case ValueKind::kUnsigned: {
            const uint64_t most = type.width >= 8 ? std::numeric_limits<uint64_t>::max()
                                                  : (uint64_t(1) << (type.width * 8)) - 1;
            return "a whole number from 0 to " + std::to_string(most) + ", decimal or 0x hex, for " + type.name;
        }
        case ValueKind::kSigned: {
            const int64_t most = type.width >= 8 ? std::numeric_limits<int64_t>::max()
                                                 : (int64_t(1) << (type.width * 8 - 1)) - 1;
            return "a whole number from " + std::to_string(-most - 1) + " to " + std::to_string(most) +
                   ", decimal or 0x hex, for " + type.name;
        }
        case ValueKind::kFloat:
            return "a decimal number such as 1.25 or -3e2, for " + std::string(type.name);
        case ValueKind::kText:
            return "at least one character of text";
    }
    return {};
}

std::optional<double> ParseDouble(std::string_view text) {
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FormatDouble(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string FormatFloat(float value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace zprobe
