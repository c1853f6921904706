// Errors that cannot happen made visible: a failed ReportIf stops a Debug build at once and, in
// the builds that ship, writes one line to the report sink and lets the program go on.
#pragma once

#include <functional>
#include <source_location>
#include <string_view>

namespace form {

// Where the reports of a build without assertions go; the default writes to standard error, the
// Windows program sends them to the debugger's output.
using ReportSink = std::function<void(std::string_view line)>;
ReportSink SetReportSink(ReportSink sink);  // returns the previous sink

// True when `failed` holds; then reports `what` with the place of the call.
bool ReportIf(bool failed, std::string_view what, std::source_location where = std::source_location::current());

}  // namespace form
