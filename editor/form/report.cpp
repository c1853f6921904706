#include "editor/form/report.h"

#include <cassert>
#include <cstdio>
#include <string>
#include <utility>

namespace form {
namespace {

ReportSink& Sink() {
    static ReportSink sink = [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    };
    return sink;
}

}  // namespace

ReportSink SetReportSink(ReportSink sink) { return std::exchange(Sink(), std::move(sink)); }

bool ReportIf(bool failed, std::string_view what, std::source_location where) {
    if (!failed) return false;
    std::string line = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ": " + std::string(what);
    if (Sink()) Sink()(line);
    assert(!"can't happen: see the report above");
    return true;
}

}  // namespace form
