// The probe's commands: read, write, watch, position, var, setvar.
#include "tools/zprobe/probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>

#include "editor/readings/coordinate.h"
#include "editor/readings/readers.h"
#include "protocol/records.h"
#include "protocol/rendezvous.h"
#include "tools/zprobe/values.h"

namespace zprobe {

const char kUsage[] =
    "usage: zprobe COMMAND ...\n"
    "Reads and writes values of the module's offset space through the request protocol.\n"
    "\n"
    "  zprobe read OFFSET SIZE [--as TYPE]\n"
    "      reads SIZE bytes at OFFSET and prints them on one line\n"
    "  zprobe write OFFSET --as TYPE VALUE\n"
    "      writes VALUE at OFFSET (as many bytes as TYPE needs, or the bytes given for hex and text),\n"
    "      then reads OFFSET back and says so when the value did not change (a read-only offset,\n"
    "      or one whose writes only raise events)\n"
    "  zprobe watch OFFSET SIZE [--as TYPE] [--interval MS] [--count N]\n"
    "      reads every MS milliseconds (default 500) and prints a line for the first value and for\n"
    "      each change; stops after N lines (default: never)\n"
    "  zprobe position\n"
    "      prints latitude and longitude in decimal degrees and in degrees and minutes, and the\n"
    "      ground altitude in feet\n"
    "  zprobe var ID\n"
    "      reads the simulator variable ID and prints its value\n"
    "  zprobe setvar ID VALUE\n"
    "      stores the double VALUE into the simulator variable ID\n"
    "  zprobe --help\n"
    "\n"
    "OFFSET, SIZE, ID, MS and N are decimal or hexadecimal with 0x (0x0564 or 1380). One request\n"
    "holds at most 32492 bytes for a read and 32496 for a write.\n"
    "TYPE is one of: hex (default: bytes as upper-case hex pairs, \"01 00 FF\"), u8 s8 u16 s16 u32 s32\n"
    "u64 s64 (little-endian integers; SIZE a multiple of the width gives several, separated by\n"
    "spaces), f32 f64 (floats), text (bytes up to the first zero byte, others as \\xNN).\n"
    "Write values: hex as digit pairs (\"01 00 00 00\" or 01000000), integers in range for the\n"
    "type (a leading - for signed types), floats in decimal, text as given (no zero byte added).\n"
    "\n"
    "Exit status: 0 on success, 1 when the connection or the server failed (the reason and the\n"
    "client's result code are printed), 2 for bad arguments.\n";

namespace {

// One record and the terminator behind it must stay within the client's fill limit, so a size is
// checked against this before any buffer of that size exists.
constexpr uint32_t MaxPayload(protocol::RecordType type) {
    return protocol::kFillLimit - protocol::kRecordShapes[size_t(type)].headerSize - protocol::kTerminatorSize;
}
constexpr uint32_t kMaxReadSize = MaxPayload(protocol::RecordType::kRead);
constexpr uint32_t kMaxWriteSize = MaxPayload(protocol::RecordType::kWrite);
static_assert(kMaxReadSize == 32492 && kMaxWriteSize == 32496);

struct Arguments {
    std::vector<std::string> positional;
    const ValueType* type = nullptr;
    uint32_t intervalMs = 500;
    uint32_t count = 0;  // 0: no limit
    bool help = false;
};

constexpr std::string_view kNumberForm = "a number from 0 to 4294967295, decimal or 0x hex (1380 or 0x0564)";
constexpr std::string_view kCommands = "one of read, write, watch, position, var, setvar, help";

// The type names as a list for a message: "hex, u8, ... or text".
std::string TypeNames() {
    std::string names = "one of ";
    for (size_t i = 0; i < kValueTypes.size(); ++i) {
        if (i != 0) names += i + 1 == kValueTypes.size() ? " or " : ", ";
        names += kValueTypes[i].name;
    }
    return names;
}

// An argument the probe cannot use: which one, what was given (nothing when it is missing) and
// what it takes, on one line; a second line points to the usage.
struct BadArgument {
    std::string argument;
    std::optional<std::string> given;
    std::string expected;
};

// A given text as the message quotes it: a very long one is cut, with its length said.
std::string Quoted(std::string_view given) {
    constexpr size_t kShown = 40;
    if (given.size() <= kShown) return "\"" + std::string(given) + "\"";
    return "\"" + std::string(given.substr(0, kShown)) + "...\" (" + std::to_string(given.size()) + " bytes)";
}

// "OFFSET and SIZE", "ID", "no arguments".
std::string Joined(std::initializer_list<const char*> names) {
    if (names.size() == 0) return "no arguments";
    std::string text;
    size_t i = 0;
    for (const char* name : names) {
        if (i != 0) text += i + 1 == names.size() ? " and " : ", ";
        text += name;
        ++i;
    }
    return text;
}

int Refuse(Output& output, const BadArgument& bad) {
    if (bad.given)
        output.ErrorLine("zprobe: bad " + bad.argument + " " + Quoted(*bad.given) + ": expected " + bad.expected);
    else
        output.ErrorLine("zprobe: missing " + bad.argument + ": expected " + bad.expected);
    output.ErrorLine("zprobe: \"zprobe --help\" shows every command and its arguments");
    return kExitUsage;
}

std::optional<BadArgument> ParseArguments(const std::vector<std::string>& args, Arguments& parsed) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            parsed.help = true;
        } else if (arg == "--as" || arg == "--interval" || arg == "--count") {
            const std::string name = arg == "--as" ? "TYPE" : arg == "--interval" ? "MS" : "N";
            const std::string expected = arg == "--as" ? TypeNames() : std::string(kNumberForm);
            if (i + 1 >= args.size()) return BadArgument{name + " after " + arg, std::nullopt, expected};
            const std::string& value = args[++i];
            if (arg == "--as") {
                parsed.type = FindValueType(value);
                if (!parsed.type) return BadArgument{name + " after --as", value, expected};
            } else {
                auto number = ParseNumber(value);
                if (!number) return BadArgument{name + " after " + arg, value, expected};
                (arg == "--interval" ? parsed.intervalMs : parsed.count) = *number;
            }
        } else if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') {
            return BadArgument{"option", arg, "--as TYPE, --interval MS, --count N or --help"};
        } else {
            parsed.positional.push_back(arg);  // also "-5", a negative value
        }
    }
    return std::nullopt;
}

class Probe {
public:
    Probe(connection::Connection& connection, platform::Transport& transport, Output& output)
        : connection_(connection), transport_(transport), output_(output) {}

    int Read(uint32_t offset, uint32_t size, const ValueType& type) {
        std::vector<uint8_t> bytes(size);
        if (!Open() || !ReadInto(offset, bytes)) return kExitFailed;
        output_.Line(FormatValue(bytes, type));
        return kExitOk;
    }

    // The offset is read before and after the write, each in a request of its own (a write of
    // the largest size leaves no room for reads beside it). A value that reads the same afterwards
    // although the write asked for another is said: the offset is read-only, or a write there
    // lands in a cell of its own and only raises an event.
    int Write(uint32_t offset, const std::vector<uint8_t>& bytes, const ValueType& type) {
        connection::ResultCode result;
        if (!Open()) return kExitFailed;
        // A write longer than the largest read is compared over its first kMaxReadSize bytes.
        const size_t compared = std::min<size_t>(bytes.size(), kMaxReadSize);
        std::vector<uint8_t> before(compared), after(compared);
        if (!ReadInto(offset, before)) return kExitFailed;
        if (!connection_.QueueWrite(offset, bytes, result) || !connection_.ProcessBatch(result)) return Failed(result);
        if (!ReadInto(offset, after)) return kExitFailed;
        if (!std::equal(after.begin(), after.end(), bytes.begin()) && after == before)
            output_.ErrorLine("zprobe: the value at " + HexOffset(offset) + " did not change: it reads " +
                              Shown(after, type) +
                              " as before the write (a read-only offset, or one whose writes only raise events)");
        return kExitOk;
    }

    int Watch(uint32_t offset, uint32_t size, const ValueType& type, uint32_t intervalMs, uint32_t count) {
        if (!Open()) return kExitFailed;
        std::vector<uint8_t> bytes(size);
        std::optional<std::vector<uint8_t>> last;
        for (uint32_t lines = 0; count == 0 || lines < count;) {
            if (!ReadInto(offset, bytes)) return kExitFailed;
            if (!last || *last != bytes) {
                output_.Line(FormatValue(bytes, type));
                last = bytes;
                ++lines;
                if (count != 0 && lines >= count) break;
            }
            transport_.Sleep(intervalMs);
        }
        return kExitOk;
    }

    int Position() {
        int32_t latitude = 0, longitude = 0, ground = 0;
        connection::ResultCode result;
        if (!readings::ReadRaw(connection_, readings::kLatitudeOffset, latitude, result) ||
            !readings::ReadRaw(connection_, readings::kLongitudeOffset, longitude, result) ||
            !readings::ReadRaw(connection_, readings::kGroundAltitudeOffset, ground, result))
            return Failed(result);
        const float lat = readings::LatitudeDegrees(latitude);
        const float lon = readings::LongitudeDegrees(longitude);
        output_.Line("latitude:        " + FormatFloat(lat) + "  " + readings::FormatLatDisplay(lat));
        output_.Line("longitude:       " + FormatFloat(lon) + "  " + readings::FormatLonDisplay(lon));
        output_.Line("ground altitude: " + FormatFloat(readings::GroundAltitudeFeet(ground)) + " ft");
        return kExitOk;
    }

    int Variable(uint32_t id) {
        double value = 0;
        connection::ResultCode result;
        if (!Open()) return kExitFailed;
        if (!connection_.QueueVariableRead(id, &value, result) || !connection_.ProcessBatch(result))
            return Failed(result);
        output_.Line(FormatDouble(value));
        return kExitOk;
    }

    int SetVariable(uint32_t id, double value) {
        connection::ResultCode result;
        if (!Open()) return kExitFailed;
        if (!connection_.QueueVariableWrite(id, value, result) || !connection_.ProcessBatch(result))
            return Failed(result);
        return kExitOk;
    }

private:
    // A value in a message: text in quotes, a long value cut.
    static std::string Shown(std::span<const uint8_t> bytes, const ValueType& type) {
        constexpr size_t kShown = 60;
        std::string text = FormatValue(bytes, type);
        if (text.size() > kShown) text = text.substr(0, kShown) + "...";
        return type.kind == ValueKind::kText ? "\"" + text + "\"" : text;
    }

    static std::string HexOffset(uint32_t offset) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", unsigned(offset));
        return text;
    }

    bool Open() {
        connection::ResultCode result;
        connection_.CloseConnection();
        if (connection_.OpenConnection(result)) return true;
        Failed(result);
        return false;
    }

    bool ReadInto(uint32_t offset, std::vector<uint8_t>& bytes) {
        connection::ResultCode result;
        if (connection_.QueueRead(offset, uint32_t(bytes.size()), bytes.data(), result) &&
            connection_.ProcessBatch(result))
            return true;
        Failed(result);
        return false;
    }

    int Failed(connection::ResultCode result) {
        std::string line = "zprobe: ";
        line += connection::ResultWords(result);
        line += " (result code " + std::to_string(int32_t(result));
        if (result == connection::ResultCode::kSendFailedWithError)
            line += ", system error " + std::to_string(connection_.LastSendError());
        line += ")";
        output_.ErrorLine(line);
        return kExitFailed;
    }

    connection::Connection& connection_;
    platform::Transport& transport_;
    Output& output_;
};

}  // namespace

int Run(const std::vector<std::string>& args, connection::Connection& connection, platform::Transport& transport,
        Output& output) {
    Arguments parsed;
    if (auto bad = ParseArguments(args, parsed)) return Refuse(output, *bad);
    if (parsed.help || (!parsed.positional.empty() && parsed.positional[0] == "help")) {
        std::string_view usage = kUsage;
        while (!usage.empty()) {
            const size_t end = usage.find('\n');
            output.Line(usage.substr(0, end));
            usage.remove_prefix(end == std::string_view::npos ? usage.size() : end + 1);
        }
        return kExitOk;
    }
    const std::vector<std::string>& p = parsed.positional;
    if (p.empty()) return Refuse(output, {"COMMAND", std::nullopt, std::string(kCommands)});
    const std::string& command = p[0];
    Probe probe(connection, transport, output);
    const ValueType& type = parsed.type ? *parsed.type : *FindValueType("hex");

    // The command's positional arguments by name: the first missing one, or the first given
    // after the last, is refused.
    const auto arity = [&](std::initializer_list<const char*> names,
                           std::string takes = {}) -> std::optional<BadArgument> {
        if (takes.empty()) takes = Joined(names);
        if (p.size() - 1 < names.size()) {
            const char* name = *(names.begin() + (p.size() - 1));
            return BadArgument{name, std::nullopt, command + " takes " + takes};
        }
        if (p.size() - 1 > names.size())
            return BadArgument{
                "argument", p[names.size() + 1],
                names.size() == 0 ? "nothing after " + command : "nothing after " + std::string(*(names.end() - 1))};
        return std::nullopt;
    };
    const auto number = [&](const char* name, size_t at, std::optional<uint32_t>& out) -> std::optional<BadArgument> {
        out = ParseNumber(p[at]);
        if (!out) return BadArgument{name, p[at], std::string(kNumberForm)};
        return std::nullopt;
    };

    if (command == "read" || command == "watch") {
        std::optional<uint32_t> offset, size;
        if (auto bad = arity({"OFFSET", "SIZE"})) return Refuse(output, *bad);
        if (auto bad = number("OFFSET", 1, offset)) return Refuse(output, *bad);
        const std::string sizes = "a number of bytes from 1 to " + std::to_string(kMaxReadSize) +
                                  " (one request's most)";
        size = ParseNumber(p[2]);
        if (!size || *size == 0 || *size > kMaxReadSize) return Refuse(output, {"SIZE", p[2], sizes});
        if (*size % type.width != 0)
            return Refuse(output, {"SIZE", p[2],
                                   "a multiple of " + std::to_string(type.width) + ", the bytes of one " + type.name});
        if (command == "read") return probe.Read(*offset, *size, type);
        return probe.Watch(*offset, *size, type, parsed.intervalMs, parsed.count);
    }
    if (command == "write") {
        std::optional<uint32_t> offset;
        if (auto bad = arity({"OFFSET", "VALUE"}, "OFFSET, --as TYPE and VALUE")) return Refuse(output, *bad);
        if (!parsed.type) return Refuse(output, {"--as TYPE", std::nullopt, "the type of VALUE, " + TypeNames()});
        if (auto bad = number("OFFSET", 1, offset)) return Refuse(output, *bad);
        auto bytes = ParseValue(p[2], type);
        if (!bytes) return Refuse(output, {"VALUE", p[2], ValueForm(type)});
        if (bytes->size() > kMaxWriteSize)
            return Refuse(output,
                          {"VALUE", p[2], "at most " + std::to_string(kMaxWriteSize) + " bytes (one request's most)"});
        return probe.Write(*offset, *bytes, type);
    }
    if (command == "position") {
        if (auto bad = arity({})) return Refuse(output, *bad);
        return probe.Position();
    }
    if (command == "var") {
        std::optional<uint32_t> id;
        if (auto bad = arity({"ID"})) return Refuse(output, *bad);
        if (auto bad = number("ID", 1, id)) return Refuse(output, *bad);
        return probe.Variable(*id);
    }
    if (command == "setvar") {
        std::optional<uint32_t> id;
        if (auto bad = arity({"ID", "VALUE"})) return Refuse(output, *bad);
        if (auto bad = number("ID", 1, id)) return Refuse(output, *bad);
        auto value = ParseDouble(p[2]);
        if (!value) return Refuse(output, {"VALUE", p[2], "a decimal number such as 1.25 or -3e2"});
        return probe.SetVariable(*id, *value);
    }
    return Refuse(output, {"COMMAND", command, std::string(kCommands)});
}

}  // namespace zprobe
