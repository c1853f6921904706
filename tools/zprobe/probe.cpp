// The probe's commands: read, write, watch, position, var, setvar.
#include "tools/zprobe/probe.h"

#include <cstring>
#include <optional>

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
    "      writes VALUE at OFFSET (as many bytes as TYPE needs, or the bytes given for hex and text)\n"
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

std::optional<Arguments> ParseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            parsed.help = true;
        } else if (arg == "--as" || arg == "--interval" || arg == "--count") {
            if (i + 1 >= args.size()) return std::nullopt;
            const std::string& value = args[++i];
            if (arg == "--as") {
                parsed.type = FindValueType(value);
                if (!parsed.type) return std::nullopt;
            } else {
                auto number = ParseNumber(value);
                if (!number) return std::nullopt;
                (arg == "--interval" ? parsed.intervalMs : parsed.count) = *number;
            }
        } else if (arg.size() > 2 && arg[0] == '-' && arg[1] == '-') {
            return std::nullopt;  // an option we do not know
        } else {
            parsed.positional.push_back(arg);  // also "-5", a negative value
        }
    }
    return parsed;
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

    int Write(uint32_t offset, const std::vector<uint8_t>& bytes) {
        connection::ResultCode result;
        if (!Open()) return kExitFailed;
        if (!connection_.QueueWrite(offset, bytes, result) || !connection_.ProcessBatch(result)) return Failed(result);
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

int Usage(Output& output, std::string_view problem) {
    if (!problem.empty()) output.ErrorLine("zprobe: " + std::string(problem));
    std::string_view usage = kUsage;
    while (!usage.empty()) {
        const size_t end = usage.find('\n');
        output.ErrorLine(usage.substr(0, end));
        usage.remove_prefix(end == std::string_view::npos ? usage.size() : end + 1);
    }
    return kExitUsage;
}

}  // namespace

int Run(const std::vector<std::string>& args, connection::Connection& connection, platform::Transport& transport,
        Output& output) {
    auto parsed = ParseArguments(args);
    if (!parsed) return Usage(output, "bad option");
    if (parsed->help || (!parsed->positional.empty() && parsed->positional[0] == "help")) {
        std::string_view usage = kUsage;
        while (!usage.empty()) {
            const size_t end = usage.find('\n');
            output.Line(usage.substr(0, end));
            usage.remove_prefix(end == std::string_view::npos ? usage.size() : end + 1);
        }
        return kExitOk;
    }
    const std::vector<std::string>& p = parsed->positional;
    if (p.empty()) return Usage(output, "no command");
    const std::string& command = p[0];
    Probe probe(connection, transport, output);
    const ValueType& type = parsed->type ? *parsed->type : *FindValueType("hex");

    if (command == "read" || command == "watch") {
        if (p.size() != 3) return Usage(output, command + " takes OFFSET and SIZE");
        auto offset = ParseNumber(p[1]);
        auto size = ParseNumber(p[2]);
        if (!offset || !size || *size == 0) return Usage(output, "bad OFFSET or SIZE");
        if (*size > kMaxReadSize)
            return Usage(output,
                         "SIZE is larger than one request holds (at most " + std::to_string(kMaxReadSize) + " bytes)");
        if (*size % type.width != 0) return Usage(output, "SIZE is not a multiple of the type's width");
        if (command == "read") return probe.Read(*offset, *size, type);
        return probe.Watch(*offset, *size, type, parsed->intervalMs, parsed->count);
    }
    if (command == "write") {
        if (p.size() != 3 || !parsed->type) return Usage(output, "write takes OFFSET, --as TYPE and VALUE");
        auto offset = ParseNumber(p[1]);
        auto bytes = ParseValue(p[2], type);
        if (!offset || !bytes) return Usage(output, "bad OFFSET or VALUE");
        if (bytes->size() > kMaxWriteSize)
            return Usage(
                output, "VALUE is longer than one request holds (at most " + std::to_string(kMaxWriteSize) + " bytes)");
        return probe.Write(*offset, *bytes);
    }
    if (command == "position") {
        if (p.size() != 1) return Usage(output, "position takes no arguments");
        return probe.Position();
    }
    if (command == "var") {
        auto id = p.size() == 2 ? ParseNumber(p[1]) : std::nullopt;
        if (!id) return Usage(output, "var takes one ID");
        return probe.Variable(*id);
    }
    if (command == "setvar") {
        auto id = p.size() == 3 ? ParseNumber(p[1]) : std::nullopt;
        auto value = p.size() == 3 ? ParseDouble(p[2]) : std::nullopt;
        if (!id || !value) return Usage(output, "setvar takes ID and a number VALUE");
        return probe.SetVariable(*id, *value);
    }
    return Usage(output, "unknown command " + command);
}

}  // namespace zprobe
