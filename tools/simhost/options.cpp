// Command-line parsing for the stand-in simulator: every value is checked, nothing is guessed.
#include "tools/simhost/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace simhost {
namespace {

std::optional<double> ParseDouble(std::string_view text) {
    if (text.empty() || text.front() == ' ') return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (errno != 0 || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseId(std::string_view text) {
    if (text.empty() || text.front() == '-' || text.front() == '+' || text.front() == ' ') return std::nullopt;
    // Decimal, or hexadecimal after 0x; a leading zero does not make the number octal.
    const bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(copy.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || end != copy.c_str() + copy.size() || value > 0xFFFFFFFFull) return std::nullopt;
    return uint32_t(value);
}

// "ID=REST": the id and everything after the first '='.
std::optional<std::pair<uint32_t, std::string_view>> SplitAssignment(std::string_view text) {
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto id = ParseId(text.substr(0, equals));
    if (!id) return std::nullopt;
    return std::make_pair(*id, text.substr(equals + 1));
}

}  // namespace

ParseResult ParseOptions(std::span<const std::string_view> arguments) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = arguments[i];
        if (i + 1 >= arguments.size()) return fail(std::string(name) + ": missing value");
        const std::string_view value = arguments[++i];
        const std::string shown = std::string(name) + " " + std::string(value);
        if (name == "--at") {
            const size_t comma = value.find(',');
            if (comma == std::string_view::npos) return fail(shown + ": expected LAT,LON");
            auto lat = ParseDouble(value.substr(0, comma));
            auto lon = ParseDouble(value.substr(comma + 1));
            if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 180.0)
                return fail(shown + ": latitude -90 to 90, longitude -180 to 180");
            o.latitude = *lat;
            o.longitude = *lon;
        } else if (name == "--ground") {
            auto feet = ParseDouble(value);
            if (!feet || std::fabs(*feet) > 1.0e6) return fail(shown + ": feet from -1000000 to 1000000");
            o.groundFeet = *feet;
        } else if (name == "--var") {
            auto assignment = SplitAssignment(value);
            auto number = assignment ? ParseDouble(assignment->second) : std::nullopt;
            if (!number) return fail(shown + ": expected ID=VALUE");
            o.variables[assignment->first] = *number;
        } else if (name == "--text") {
            auto assignment = SplitAssignment(value);
            if (!assignment) return fail(shown + ": expected ID=TEXT");
            o.texts[assignment->first] = std::string(assignment->second);
        } else if (name == "--events") {
            if (value.empty()) return fail(shown + ": expected a file name");
            o.eventsFile = std::string(value);
        } else if (name == "--exit-after") {
            auto seconds = ParseDouble(value);
            if (!seconds || *seconds < 0.0 || *seconds > 86400.0) return fail(shown + ": seconds from 0 to 86400");
            o.exitAfterSeconds = *seconds;
        } else if (name == "--selector") {
            auto selector = ParseId(value);
            if (!selector || *selector > 0xFF) return fail(shown + ": expected 0 to 255");
            o.selector = uint8_t(*selector);
        } else {
            return fail(std::string(name) + ": unknown option");
        }
    }
    return result;
}

}  // namespace simhost
