// zprobe.exe: console entry, UTF-16 command line to UTF-8, lines to the console or a pipe.
#include <windows.h>

#include <shellapi.h>

#include "editor/connection/connection.h"
#include "platform/transport_win32.h"
#include "platform/wide_text_win32.h"
#include "tools/zprobe/probe.h"

namespace {

// A console gets wide text, so the degree sign shows whatever its code page; a file or a pipe
// gets the UTF-8 bytes.
class ConsoleOutput final : public zprobe::Output {
public:
    void Line(std::string_view text) override { Write(STD_OUTPUT_HANDLE, text); }
    void ErrorLine(std::string_view text) override { Write(STD_ERROR_HANDLE, text); }

private:
    static void Write(DWORD which, std::string_view text) {
        HANDLE handle = GetStdHandle(which);
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
        std::string line(text);
        line += "\r\n";
        DWORD mode = 0, written = 0;
        if (GetConsoleMode(handle, &mode)) {
            const std::wstring wide = platform::Widen(line);
            WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr);
        } else {
            WriteFile(handle, line.data(), DWORD(line.size()), &written, nullptr);
        }
    }
};

}  // namespace

int main() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(platform::Narrow(wide[i]));
    if (wide != nullptr) LocalFree(wide);

    ConsoleOutput output;
    connection::Connection connection(platform::SystemTransport());
    return zprobe::Run(args, connection, platform::SystemTransport(), output);
}
