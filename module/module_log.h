// The module log file "modules\Zandrovelmist.out": its lines, and a burst that opens the file,
// writes lines and closes it again, so that no file stays open between bursts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "module/module_state.h"

namespace module {

// Relative to the simulator's working directory.
inline constexpr char kModuleLogPath[] = "modules\\Zandrovelmist.out";

inline constexpr std::string_view kInitLine = "Zandrovelmist init OK!\n";
inline constexpr std::string_view kWindowLine = "Create wnd OK!\n";
inline constexpr std::string_view kMessageLine = "Register call message OK!\n";
inline constexpr std::string_view kDeinitLine = "Zandrovelmist deinit OK!\n";

// The simulator libraries whose load addresses the initialisation logs: looked up in table order,
// logged in the order of logRank.
struct LoggedLibrary {
    const char* fileName;
    const char* logName;
    uint32_t logRank;
};
inline constexpr LoggedLibrary kLoggedLibraries[] = {
    {"GLOBAL.DLL", "Global", 0},   {"SIM1.dll", "Sim1", 2},       {"PANELS.DLL", "Panels", 1},
    {"WEATHER.DLL", "Weather", 3}, {"Traffic.DLL", "Traffic", 4},
};
inline constexpr size_t kLoggedLibraryCount = std::size(kLoggedLibraries);

constexpr bool LogRanksArePermutation() {
    for (uint32_t rank = 0; rank < kLoggedLibraryCount; ++rank) {
        size_t holders = 0;
        for (const auto& library : kLoggedLibraries) holders += library.logRank == rank;
        if (holders != 1) return false;
    }
    return true;
}
static_assert(LogRanksArePermutation(), "kLoggedLibraries: every log position is taken exactly once");

// "<logName> found at 0x%08x\n": eight lower-case hex digits, 00000000 when the library is absent.
std::string FoundLine(std::string_view logName, uint32_t loadAddress);

// "value found at %d\n" for a memory search hit, the address as a signed 32-bit decimal, into
// `line`; answers the line's length.
inline constexpr size_t kHitLineCapacity = 32;
size_t FormatHitLine(uint32_t address, char (&line)[kHitLineCapacity]);

// One burst of lines. The log is a Windows text file that users open in Notepad: each "\n" goes
// to the file as CR LF. When the file cannot be opened (folder missing, file locked) the
// burst writes nothing.
class LogBurst {
public:
    enum class Mode { kCreate, kAppend };
    LogBurst(const char* path, Mode mode) noexcept;
    ~LogBurst();
    LogBurst(const LogBurst&) = delete;
    LogBurst& operator=(const LogBurst&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Every "\n" of the text ends a line. Lines are collected and written in large pieces, so that a
    // burst of many lines (the hits of a search) costs little more than its bytes.
    void Write(std::string_view text) noexcept;

private:
    static constexpr size_t kPieceSize = 8 * 1024;
    void Flush() noexcept;

    std::FILE* file_ = nullptr;
    char piece_[kPieceSize];
    size_t used_ = 0;
};

// The log as request servicing sees it: Open to Close is one burst, appended to the file.
class FileModuleLog final : public ModuleLog {
public:
    explicit FileModuleLog(const char* path) : path_(path) {}
    ~FileModuleLog() override { Close(); }
    void Open() override;
    void Write(std::string_view line) override;
    void Close() override;

private:
    const char* path_;
    std::optional<LogBurst> burst_;
};

}  // namespace module
