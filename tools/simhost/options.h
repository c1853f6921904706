// The stand-in simulator's command line: where the aircraft is, the variables and texts it
// offers to modules, and how the run ends.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace simhost {

struct Options {
    double latitude = 0.0;                   // degrees, north positive
    double longitude = 0.0;                  // degrees, east positive
    double groundFeet = 0.0;                 // ground altitude below the aircraft
    std::map<uint32_t, double> variables;    // --var ID=VALUE
    std::map<uint32_t, std::string> texts;   // --text ID=TEXT
    std::string eventsFile;                  // --events FILE: a line appended per event; "" for none
    std::optional<double> exitAfterSeconds;  // --exit-after SECONDS
    uint8_t selector = 0;                    // --selector N: the selector byte
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

// The arguments after the program name. Ids are decimal or 0x-prefixed hexadecimal.
ParseResult ParseOptions(std::span<const std::string_view> arguments);

inline constexpr char kUsage[] =
    "usage: simhost [--at LAT,LON] [--ground FEET] [--var ID=VALUE]... [--text ID=TEXT]...\n"
    "               [--events FILE] [--exit-after SECONDS] [--selector N]\n"
    "  --events FILE   appends one line \"event 0x<ID> param <N>\" per event a module raises\n"
    "                  (ID in upper-case hexadecimal, N signed decimal)\n"
    "  --selector N    the selector byte at 0x20CE3605 (default 0)\n";

}  // namespace simhost
