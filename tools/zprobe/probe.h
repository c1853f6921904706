// The probe's commands over a connection: parse the arguments, run one command, print the result.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/connection/connection.h"
#include "platform/transport.h"

namespace zprobe {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the connection or the server failed
inline constexpr int kExitUsage = 2;

// Where the probe's lines go (UTF-8, one call per line, written at once).
class Output {
public:
    virtual ~Output() = default;
    virtual void Line(std::string_view text) = 0;
    virtual void ErrorLine(std::string_view text) = 0;
};

extern const char kUsage[];

// args are the command-line arguments after the program name.
int Run(const std::vector<std::string>& args, connection::Connection& connection, platform::Transport& transport,
        Output& output);

}  // namespace zprobe
