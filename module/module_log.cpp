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
    if (!file_ || line.empty()) return;
    const bool endsLine = line.back() == '\n';
    if (endsLine) line.remove_suffix(1);
    std::fwrite(line.data(), 1, line.size(), file_);
    if (endsLine) std::fwrite("\r\n", 1, 2, file_);
}

void FileModuleLog::Open() {
    if (!burst_) burst_.emplace(path_, LogBurst::Mode::kAppend);
}

void FileModuleLog::Write(std::string_view line) {
    if (burst_) burst_->Write(line);
}

void FileModuleLog::Close() { burst_.reset(); }

}  // namespace module
