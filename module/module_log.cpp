// Module log bursts and the formatted log lines.
#include "module/module_log.h"

namespace module {

std::string FoundLine(std::string_view logName, uint32_t loadAddress) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(loadAddress));
    std::string line(logName);
    line += " found at 0x";
    line += digits;
    line += '\n';
    return line;
}

LogBurst::LogBurst(const char* path, Mode mode) noexcept
    : file_(std::fopen(path, mode == Mode::kCreate ? "wb" : "ab")) {}

LogBurst::~LogBurst() {
    if (file_) std::fclose(file_);
}

void LogBurst::Write(std::string_view line) noexcept {
    if (file_ && !line.empty()) std::fwrite(line.data(), 1, line.size(), file_);
}

void FileModuleLog::Append(std::string_view line) {
    LogBurst burst(path_, LogBurst::Mode::kAppend);
    burst.Write(line);
}

}  // namespace module
