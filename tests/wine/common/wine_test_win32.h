// Helpers of the tests that run Windows programs under Wine and drive them from another process:
// build paths as Windows paths, waiting for a state, owning handles, child processes with or
// without captured output, finding a process's windows and answering its message boxes, and a run of the stand-in
// simulator.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/handle_win32.h"

namespace winetest {

using namespace std::chrono_literals;

inline constexpr DWORD kWaitMs = 20000;

// Build paths are Unix paths; Wine shows the root of the Unix file system as drive Z:.
inline std::string WindowsPath(std::string path) {
    if (path.empty() || path.front() != '/') return path;
    for (char& c : path) c = c == '/' ? '\\' : c;
    return "Z:" + path;
}

// UTF-8 (build paths, command lines, test texts) as UTF-16 for the W functions.
inline std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size);
    return out;
}

// A file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls `condition` until it holds or `limit` has passed; its last answer.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(kWaitMs)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return condition();
}
template <typename Condition>
bool WaitFor(Condition condition, DWORD ms) {
    return WaitFor(condition, std::chrono::milliseconds(ms));
}

// Any kernel handle, closed at the end of its scope, whichever way its maker reports failure:
// null and INVALID_HANDLE_VALUE own nothing.
struct AnyKernelHandleTraits {
    using Type = HANDLE;
    static Type Empty() noexcept { return nullptr; }
    static bool Release(Type handle) noexcept { return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0; }
};
using OwnedHandle = platform::UniqueHandle<AnyKernelHandleTraits>;

// A window's text read across processes; the time-out keeps a hung window from hanging the test.
inline std::wstring Text(HWND hwnd) {
    wchar_t buffer[1024] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                        &got);
    return std::wstring(buffer, size_t(got));
}

inline std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, int(std::size(name)));
    return name;
}

inline DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

struct WindowsOfProcess {
    DWORD pid;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectWindowOf(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<WindowsOfProcess*>(lParam);
    if (ProcessOf(hwnd) == search->pid) search->found.push_back(hwnd);
    return TRUE;
}

// The top-level windows of process `pid`, in Z order.
inline std::vector<HWND> TopWindowsOf(DWORD pid) {
    WindowsOfProcess search{pid, {}};
    EnumWindows(CollectWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first top-level window of process `pid` that `match` accepts, or null.
inline HWND FindTopWindow(DWORD pid, const std::function<bool(HWND)>& match) {
    for (HWND hwnd : TopWindowsOf(pid))
        if (match(hwnd)) return hwnd;
    return nullptr;
}

struct MessageBoxSeen {
    HWND hwnd = nullptr;
    std::wstring title, text;
};

// A visible message box of process `pid`, or null.
inline HWND FindMessageBox(DWORD pid) {
    return FindTopWindow(pid, [](HWND w) { return ClassOf(w) == L"#32770" && IsWindowVisible(w); });
}

inline std::optional<MessageBoxSeen> WaitForMessageBox(DWORD pid, DWORD ms = kWaitMs) {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindMessageBox(pid)) != nullptr; }, std::chrono::milliseconds(ms));
    if (!found) return std::nullopt;
    MessageBoxSeen box{found, Text(found), {}};
    WaitFor([&] {
        box.text = Text(GetDlgItem(found, 0xFFFF));
        return !box.text.empty();
    });
    return box;
}

// Presses a button of a message box (IDYES, IDNO, IDOK) and waits until the box has gone.
inline bool AnswerMessageBox(const MessageBoxSeen& box, int button) {
    PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.hwnd, button)));
    return WaitFor([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); });
}

// The main window of process `pid`: a top-level window with this title that is not a message box.
inline HWND FindMainWindow(DWORD pid, const std::wstring& title) {
    return FindTopWindow(pid, [&](HWND w) { return !GetParent(w) && Text(w) == title && ClassOf(w) != L"#32770"; });
}

// A top-level window of class `className` (any case) that belongs to process `pid`.
inline HWND FindWindowOf(DWORD pid, const char* className) {
    for (HWND w = FindWindowExA(nullptr, nullptr, className, nullptr); w;
         w = FindWindowExA(nullptr, w, className, nullptr))
        if (ProcessOf(w) == pid) return w;
    return nullptr;
}

// Standard handles for a child; null members are inherited from this process.
struct StdHandles {
    HANDLE input = nullptr, output = nullptr, error = nullptr;
};

// A started program, ended at the end of the scope if it is still running.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { End(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // `commandLine` in UTF-8, with the program's Windows path quoted; false when it did not start.
    bool Start(const std::string& commandLine, const std::filesystem::path& workingDir = {},
               const StdHandles* handles = nullptr) {
        End();
        std::wstring command = Wide(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (handles) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = handles->input ? handles->input : GetStdHandle(STD_INPUT_HANDLE);
            startup.hStdOutput = handles->output ? handles->output : GetStdHandle(STD_OUTPUT_HANDLE);
            startup.hStdError = handles->error ? handles->error : GetStdHandle(STD_ERROR_HANDLE);
        }
        const std::wstring dir = workingDir.wstring();
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, handles ? TRUE : FALSE, 0, nullptr,
                            dir.empty() ? nullptr : dir.c_str(), &startup, &info))
            return false;
        CloseHandle(info.hThread);
        process_.Reset(info.hProcess);
        pid_ = info.dwProcessId;
        return true;
    }

    bool Started() const { return process_.Get() != nullptr; }
    HANDLE Handle() const { return process_.Get(); }
    DWORD Id() const { return pid_; }
    bool Running() const { return Started() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
    // True once the program has ended, within `ms`.
    bool WaitForExit(DWORD ms = kWaitMs) const {
        return Started() && WaitForSingleObject(process_.Get(), ms) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const {
        DWORD code = 0xFFFFFFFF;
        if (Started()) GetExitCodeProcess(process_.Get(), &code);
        return code;
    }
    void End() {
        if (Running()) {
            TerminateProcess(process_.Get(), 1);
            WaitForSingleObject(process_.Get(), kWaitMs);
        }
        process_.Reset();
        pid_ = 0;
    }

private:
    OwnedHandle process_;
    DWORD pid_ = 0;
};

struct ProcessOutput {
    bool finished = false;  // started and ended within the time allowed
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;
};

inline std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

// Runs a console program to its end with its standard output and error captured.
inline ProcessOutput RunCaptured(const std::string& commandLine, DWORD ms = 30000) {
    ProcessOutput result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) return result;
    OwnedHandle outR(outRead), outW(outWrite);
    if (!CreatePipe(&errRead, &errWrite, &inherit, 0)) return result;
    OwnedHandle errR(errRead), errW(errWrite);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    ChildProcess child;
    const StdHandles handles{nullptr, outWrite, errWrite};
    if (!child.Start(commandLine, {}, &handles)) return result;
    outW.Reset();  // the pipes end when the child's copies close
    errW.Reset();
    result.out = ReadAll(outRead);  // small outputs: the error pipe never fills meanwhile
    result.err = ReadAll(errRead);
    result.finished = child.WaitForExit(ms);
    result.exitCode = child.ExitCode();
    return result;
}

}  // namespace winetest
