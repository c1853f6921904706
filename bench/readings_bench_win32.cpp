// Readings from another process, as the editor and zprobe take them: through the real client and
// the module loaded by simhost.exe, beside the floor: a bare round trip of a message to the same
// window for every exchange (what neither side can do without), and beside the former floor, a
// client and a server that make the same system calls with no logic (bench_floor_server.exe, the
// floor client, bench_floor_watch.exe).
#include <windows.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/support/floor_client_win32.h"
#include "editor/connection/connection.h"
#include "editor/readings/readers.h"
#include "platform/transport_win32.h"
#include "protocol/rendezvous.h"
#include "tests/wine/common/simulator_run_win32.h"

namespace {

using winetest::ChildProcess;
using winetest::WindowsPath;

constexpr uint32_t kWatchedOffset = 0x0238;  // data area, read where the simulator keeps it
constexpr uint32_t kWatchedAddress = 0x20A43000 + kWatchedOffset;
constexpr uint32_t kWatchLines = 2000;

std::string Quoted(const char* buildPath) { return "\"" + WindowsPath(buildPath) + "\""; }

// The floor server, or simhost.exe with the module; ready once its request window is there.
class Server {
public:
    explicit Server(bool module) {
        if (module) {
            run_ = std::make_unique<winetest::SimulatorRun>(ZV_MODULE_DLL, ZV_SIMHOST_EXE, "--at 47.5,8.25");
            window_ = run_->Ready() ? run_->RequestWindow() : nullptr;
        } else if (floor_.Start(Quoted(ZV_FLOOR_SERVER_EXE) + " --exit-after 600")) {
            winetest::WaitFor(
                [&] { return (window_ = winetest::FindWindowOf(floor_.Id(), protocol::kServerClassName)) != nullptr; });
        }
    }
    HWND Window() const { return window_; }

private:
    std::unique_ptr<winetest::SimulatorRun> run_;
    ChildProcess floor_;
    HWND window_ = nullptr;
};

// Changes the watched value in the server's memory every 50 µs, several times per reading, so that
// every reading of a watch sees a new value and prints a line. Between writes it spins without
// system calls: a write is a call into the Wine server, which the readings need too.
class ValueChanger {
public:
    explicit ValueChanger(HWND window) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_ = OpenProcess(PROCESS_VM_WRITE | PROCESS_VM_OPERATION, FALSE, pid);
        if (process_) thread_ = std::thread([this] { Run(); });
    }
    ~ValueChanger() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (process_) CloseHandle(process_);
    }
    bool Running() const { return process_ != nullptr; }

private:
    void Run() {
        for (uint32_t value = 1; !stop_; ++value) {
            WriteProcessMemory(process_, reinterpret_cast<void*>(uintptr_t(kWatchedAddress)), &value, sizeof value,
                               nullptr);
            const auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
            while (std::chrono::steady_clock::now() < next && !stop_) {
            }
        }
    }
    HANDLE process_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A round trip to the window that its thread answers at once (WM_NULL).
bool BareRoundTrip(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 2000, &answer) != 0;
}

// Two bare round trips to the module's window in simhost.exe, one per exchange of a position.
void PositionFloor(benchmark::State& state) {
    Server server(true);
    if (!server.Window()) return state.SkipWithError("simhost with the module did not start");
    for (auto _ : state)
        if (!BareRoundTrip(server.Window()) || !BareRoundTrip(server.Window()))
            return state.SkipWithError("a round trip failed");
    state.SetItemsProcessed(state.iterations());
}

// A latitude and a longitude, each one complete exchange, as a corner capture takes them.
void PositionSameCalls(benchmark::State& state) {
    Server server(false);
    if (!server.Window()) return state.SkipWithError("the floor server did not start");
    bench::FloorClient client;
    for (auto _ : state) {
        int32_t latitude = 0, longitude = 0;
        if (!bench::FloorReading(client, readings::kLatitudeOffset, latitude) ||
            !bench::FloorReading(client, readings::kLongitudeOffset, longitude))
            return state.SkipWithError("a floor reading failed");
        benchmark::DoNotOptimize(latitude + longitude);
    }
    state.SetItemsProcessed(state.iterations());
}

void PositionModule(benchmark::State& state) {
    Server server(true);
    if (!server.Window()) return state.SkipWithError("simhost with the module did not start");
    connection::Connection connection(platform::SystemTransport());
    for (auto _ : state) {
        const float latitude = readings::ReadLatitude(connection);
        const float longitude = readings::ReadLongitude(connection);
        if (latitude == 0.0f || longitude == 0.0f) return state.SkipWithError("a reading failed");
        benchmark::DoNotOptimize(latitude + longitude);
    }
    state.SetItemsProcessed(state.iterations());
}

enum class Watcher { kZprobe, kSameCalls, kBare };

// One run of the watching program to its end, its lines going to NUL; per item: one reading.
// zprobe and the bare floor (bench_floor_watch.exe --bare: a bare round trip and a line per
// reading) watch simhost with the module, the former floor watches the floor server.
void Watch(benchmark::State& state, Watcher kind) {
    const bool module = kind != Watcher::kSameCalls;
    Server server(module);
    if (!server.Window()) return state.SkipWithError("the server did not start");
    ValueChanger changer(server.Window());
    if (!changer.Running()) return state.SkipWithError("the watched value cannot be changed");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    winetest::OwnedHandle nul(
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr));
    const winetest::StdHandles handles{nullptr, nul.Get(), nul.Get()};
    char arguments[64];
    if (kind == Watcher::kZprobe)
        std::snprintf(arguments, sizeof arguments, " watch 0x%04X 4 --interval 0 --count %u", unsigned(kWatchedOffset),
                      unsigned(kWatchLines));
    else if (kind == Watcher::kSameCalls)
        std::snprintf(arguments, sizeof arguments, " 0x%04X %u", unsigned(kWatchedOffset), unsigned(kWatchLines));
    else
        std::snprintf(arguments, sizeof arguments, " --bare %u", unsigned(kWatchLines));
    const std::string command = (kind == Watcher::kZprobe ? Quoted(ZV_ZPROBE_EXE) : Quoted(ZV_FLOOR_WATCH_EXE)) +
                                arguments;
    for (auto _ : state) {
        ChildProcess watcher;
        if (!watcher.Start(command, {}, &handles) || !watcher.WaitForExit(120000) || watcher.ExitCode() != 0)
            return state.SkipWithError("the watch did not end well");
    }
    state.SetItemsProcessed(state.iterations() * kWatchLines);
}

// Longer than the other benchmarks: each reading is a round trip between processes, and the load
// of the machine shows in few of them.
BENCHMARK(PositionFloor)->Name("Reading/Position/Floor")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(PositionSameCalls)->Name("Reading/Position/FloorSameCalls")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(PositionModule)->Name("Reading/Position/Module")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK_CAPTURE(Watch, Floor, Watcher::kBare)
    ->Name("Reading/ZprobeWatch/Floor")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);
BENCHMARK_CAPTURE(Watch, SameCalls, Watcher::kSameCalls)
    ->Name("Reading/ZprobeWatch/FloorSameCalls")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);
BENCHMARK_CAPTURE(Watch, Module, Watcher::kZprobe)
    ->Name("Reading/ZprobeWatch/Module")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

}  // namespace
