// One run of the stand-in simulator with the real module: a scratch working directory whose
// Modules folder holds the module, simhost started in it, and its request window once the module
// has started.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "protocol/rendezvous.h"
#include "tests/wine/common/wine_test_win32.h"
#include "tools/simhost/window_ids.h"

namespace winetest {

class SimulatorRun {
public:
    // `moduleDll` and `simhostExe` are build paths; `prepare` sees the scratch directory before the
    // host starts in it.
    SimulatorRun(const std::string& moduleDll, const std::string& simhostExe, const std::string& arguments,
                 const std::function<void(const std::filesystem::path&)>& prepare = {}) {
        static int runs = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("zv_simhost_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++runs));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Modules");
        std::filesystem::copy_file(WindowsPath(moduleDll), dir_ / "Modules" / "Zandrovelmist.dll");
        if (prepare) prepare(dir_);
        // --exit-after: the host ends by itself should the test die before closing it.
        if (!host_.Start("\"" + WindowsPath(simhostExe) + "\" --exit-after 120 " + arguments, dir_)) return;
        WaitFor([&] { return (requestWindow_ = FindWindowOf(host_.Id(), protocol::kServerClassName)) != nullptr; });
    }
    ~SimulatorRun() {
        host_.End();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    SimulatorRun(const SimulatorRun&) = delete;
    SimulatorRun& operator=(const SimulatorRun&) = delete;

    bool Ready() const { return requestWindow_ != nullptr; }
    bool Running() const { return host_.Running(); }
    HWND RequestWindow() const { return requestWindow_; }
    HWND HostWindow() const { return FindWindowOf(host_.Id(), simhost::kWindowClass); }
    const std::filesystem::path& Dir() const { return dir_; }

    // Closes the host as a user would; its modules are shut down on the way out.
    bool Close() {
        HWND window = HostWindow();
        if (!window) return false;
        PostMessageA(window, WM_CLOSE, 0, 0);
        return host_.WaitForExit(20000);
    }

    // The bytes of a file of the scratch directory, or nothing when it cannot be read.
    std::string FileText(const std::filesystem::path& relative) const {
        std::ifstream in(dir_ / relative, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::filesystem::path dir_;
    ChildProcess host_;
    HWND requestWindow_ = nullptr;
};

// Puts the aircraft at `at` ("lat,lon") above ground of `feet`, a new host in place of `run`, and
// clicks `button`, a corner's read button, to read it there. False when the host did not come up
// or the click was not answered within 10 s.
inline bool ReadAt(std::unique_ptr<SimulatorRun>& run, const std::string& moduleDll, const std::string& simhostExe,
                   const std::string& at, int feet, HWND button) {
    run.reset();
    run = std::make_unique<SimulatorRun>(moduleDll, simhostExe, "--at " + at + " --ground " + std::to_string(feet));
    if (!run->Ready()) return false;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result) != 0;
}

}  // namespace winetest
