// Module log bursts and the formatted log lines.
#include "module/module_log.h"

#include <cstring>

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
    if (!file_) return;
    Flush();
    std::fclose(file_);
}

void LogBurst::Write(std::string_view text) noexcept {
    if (!file_) return;
    while (!text.empty()) {
        const size_t lineFeed = text.find('\n');
        const std::string_view part = text.substr(0, lineFeed);
        const size_t ending = lineFeed == std::string_view::npos ? 0 : 2;
        if (kPieceSize - used_ < part.size() + ending) Flush();
        if (kPieceSize < part.size() + ending) {
            std::fwrite(part.data(), 1, part.size(), file_);  // longer than a piece: straight through
        } else {
            std::memcpy(piece_ + used_, part.data(), part.size());
            used_ += part.size();
        }
        if (ending == 0) return;
        std::memcpy(piece_ + used_, "\r\n", 2);
        used_ += 2;
        text.remove_prefix(lineFeed + 1);
    }
}

void LogBurst::Flush() noexcept {
    if (used_ > 0) std::fwrite(piece_, 1, used_, file_);
    used_ = 0;
}

size_t FormatHitLine(uint32_t address, char (&line)[kHitLineCapacity]) {
    constexpr std::string_view kPrefix = "value found at ";
    std::memcpy(line, kPrefix.data(), kPrefix.size());
    size_t length = kPrefix.size();
    const auto value = int32_t(address);
    uint32_t magnitude = value < 0 ? 0u - address : address;
    if (value < 0) line[length++] = '-';
    char digits[10];
    size_t count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) line[length++] = digits[--count];
    line[length++] = '\n';
    return length;
}

void FileModuleLog::Open() {
    if (!burst_) burst_.emplace(path_, LogBurst::Mode::kAppend);
}

void FileModuleLog::Write(std::string_view line) {
    if (burst_) burst_->Write(line);
}

void FileModuleLog::Close() { burst_.reset(); }

}  // namespace module
