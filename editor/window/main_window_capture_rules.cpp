// Number test and number texts of the capture panel, and the coordinate comparison key.
#include "editor/window/main_window_capture_rules.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace window {

double ValueOfText(std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string NoReadingNotice(connection::ResultCode result) {
    std::string text(kNoReadingNotice);
    text += std::to_string(int32_t(result));
    text += ": ";
    text += connection::ResultWords(result);
    text += "\n\n";
    text += kNoReadingCheck;
    return text;
}

int64_t CoordinateKey(double degrees) { return static_cast<int64_t>(std::floor(degrees * 10000.0)); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view s, size_t i) {
    while (i < s.size() && IsDigit(s[i])) ++i;
    return i;
}

// Strips the trailing zeros of a fixed-point text, and the point when nothing follows it.
void TrimFraction(std::string& s) {
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const size_t intStart = i;
    i = SkipDigits(text, i);
    if (i == intStart) return std::nullopt;  // digits must come first
    if (i < text.size() && text[i] == '.') i = SkipDigits(text, i + 1);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        const size_t expStart = j;
        j = SkipDigits(text, j);
        if (j == expStart) return std::nullopt;
        i = j;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    // from_chars does not take the "12." form; the digits before the point carry the value then.
    std::string copy(text);
    const size_t dot = copy.find('.');
    if (dot != std::string::npos && (dot + 1 == copy.size() || !IsDigit(copy[dot + 1]))) copy.insert(dot + 1, "0");
    const auto [end, ec] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    if (end != copy.data() + copy.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: far outside any accepted range either way.
        value = std::strtod(copy.c_str(), nullptr);
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

bool NumberBeingTyped(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const size_t intStart = i;
    i = SkipDigits(text, i);
    if (i == text.size()) return true;  // "", "-", digits
    if (i == intStart) return false;    // digits must come first
    if (text[i] == '.') i = SkipDigits(text, i + 1);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        i = SkipDigits(text, i);
    }
    return i == text.size();
}

std::string DoubleText(double value) {
    char text[64];
    for (int precision = 15; precision <= 17; ++precision) {
        const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, precision);
        if (ec != std::errc()) break;
        double back = 0;
        std::from_chars(text, end, back);
        if (back == value || precision == 17) return std::string(text, end);
    }
    return "0";
}

std::string PlainNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    char text[400];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string s = text;
    if (s.find_first_of("eE") != std::string::npos) {
        // Tiny or huge magnitudes: write all digits out, keeping 15 significant ones.
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        const int decimals = exponent < 0 ? std::min(14 - exponent, 340) : 0;
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        s = text;
        TrimFraction(s);
    }
    if (s == "-0") s = "0";
    return s;
}

std::string PlainSingleText(float value) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return PlainNumberText(std::strtod(text, nullptr));
}

}  // namespace window
