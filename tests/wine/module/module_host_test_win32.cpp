// The module as the simulator runs it: simhost.exe loads the real Zandrovelmist.dll from the Modules
// folder of a scratch working directory, and this program talks to it from outside, through
// zprobe.exe and through a small client of its own for the requests zprobe never sends.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/rendezvous.h"
#include "tests/wine/common/simulator_run_win32.h"
#include "tests/wine/common/wine_test_win32.h"
#include "tools/simhost/window_ids.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using winetest::OwnedHandle;
using winetest::WaitFor;
using winetest::WindowsPath;

// One run of the stand-in simulator with the module, in a scratch directory of its own.
class SimulatorRun : public winetest::SimulatorRun {
public:
    explicit SimulatorRun(const std::string& arguments, const std::function<void(const fs::path&)>& prepare = {})
        : winetest::SimulatorRun(ZV_MODULE_DLL, ZV_SIMHOST_EXE, "--events events.txt " + arguments, prepare) {}

    std::string Log() const { return FileText(fs::path("Modules") / "Zandrovelmist.out"); }
    std::string Events() const { return FileText("events.txt"); }
};

// Runs zprobe with the given arguments; its standard output, or nothing when it failed.
std::optional<std::string> Probe(const std::string& arguments) {
    winetest::ProcessOutput run = winetest::RunCaptured("\"" + WindowsPath(ZV_ZPROBE_EXE) + "\" " + arguments);
    std::fputs(run.err.c_str(), stderr);
    if (!run.finished || run.exitCode != 0) return std::nullopt;
    std::string output = run.out;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

// Request blocks built by hand: little-endian words and bytes back to back.
struct Block {
    std::vector<uint8_t> bytes;
    Block& Word(uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
        return *this;
    }
    Block& Bytes(std::initializer_list<uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
};

struct Answer {
    bool delivered = false;
    DWORD_PTR returned = 0;
    std::vector<uint8_t> block;  // the shared block after serving
};

// Sends `block` the way every client does, under a name of this program's own choosing. With
// createMapping false the atom names a block that does not exist.
Answer SendNamedBlock(HWND server, const Block& block, bool createMapping = true) {
    Answer answer;
    const std::string name = "zv_module_host_test:" + std::to_string(GetCurrentProcessId());
    const UINT message = RegisterWindowMessageA(protocol::kRequestMessageName);
    const ATOM atom = GlobalAddAtomA(name.c_str());
    if (!message || !atom) return answer;
    OwnedHandle mapping;
    void* view = nullptr;
    if (createMapping) {
        mapping.Reset(
            CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, protocol::kBlockSize, name.c_str()));
        view = mapping.Get() ? MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, 0) : nullptr;
        if (!view) {
            GlobalDeleteAtom(atom);
            return answer;
        }
        std::memcpy(view, block.bytes.data(), block.bytes.size());
    }
    answer.delivered = SendMessageTimeoutA(server, message, WPARAM(atom), 0, SMTO_BLOCK, 5000, &answer.returned) != 0;
    if (view) {
        answer.block.assign(static_cast<uint8_t*>(view), static_cast<uint8_t*>(view) + block.bytes.size());
        UnmapViewOfFile(view);
    }
    GlobalDeleteAtom(atom);
    return answer;
}

Answer SendDirect(HWND server, uint32_t address) {
    Answer answer;
    answer.delivered = SendMessageTimeoutA(server, protocol::kDirectRequestMessage, 0, LPARAM(address), SMTO_BLOCK,
                                           5000, &answer.returned) != 0;
    return answer;
}

// Bytes at an address of the host's process, through an address read record.
std::vector<uint8_t> ReadHostMemory(HWND server, uint32_t address, uint32_t size) {
    Block block;
    block.Word(3).Word(address).Word(size).Word(0);
    block.bytes.resize(block.bytes.size() + size + 4, 0);
    Answer answer = SendNamedBlock(server, block);
    if (!answer.delivered || answer.returned != 1) return {};
    return {answer.block.begin() + 16, answer.block.begin() + 16 + size};
}

constexpr char kInitLog[] = "Zandrovelmist init OK!\r\n"
                            "Create wnd OK!\r\n"
                            "Register call message OK!\r\n"
                            "Global found at 0x00000000\r\n"
                            "Panels found at 0x00000000\r\n"
                            "Sim1 found at 0x00000000\r\n"
                            "Weather found at 0x00000000\r\n"
                            "Traffic found at 0x00000000\r\n";

// Free simulator memory above every offset's value: the data area is committed up to 0x20A47000.
constexpr uint32_t kSpareAreaAddress = 0x20A46400;

TEST(ModuleInSimulator, StartsServesAndShutsDownWithItsLog) {
    // The log of an earlier run: a new start empties it.
    SimulatorRun run("--at 47.2602,11.3439 --ground 1906", [](const fs::path& dir) {
        std::ofstream(dir / "Modules" / "Zandrovelmist.out", std::ios::binary) << kInitLog << "value found at 1234\n"
                                                                               << "Zandrovelmist deinit OK!\n";
    });
    ASSERT_TRUE(run.Ready()) << "no request window appeared";
    // The window exists before the initialisation has closed its log: wait for the whole burst.
    WaitFor([&] { return run.Log() == kInitLog; }, 5s);
    EXPECT_EQ(run.Log(), kInitLog);

    // The position the host was given, as the editor's readers see it.
    EXPECT_EQ(Probe("position"), "latitude:        47.260197  N47\xC2\xB0 15.61'\r\n"
                                 "longitude:       11.3439  E11\xC2\xB0 20.63'\r\n"
                                 "ground altitude: 1906 ft");

    EXPECT_EQ(Probe("read 0x0000 4"), "01 00 00 00");
    // The raw forms of the position the host was given.
    EXPECT_EQ(Probe("read 0x0564 4 --as s32"), "5252052");
    EXPECT_EQ(Probe("read 0x0560 4 --as u32"), "0");
    EXPECT_EQ(Probe("read 0x056C 4 --as s32"), "135337999");
    EXPECT_EQ(Probe("read 0x0020 4 --as s32"), "148725");
    // The module store keeps what it is given; the high tables start as 0xFF.
    EXPECT_EQ(Probe("write 0x04E0 --as hex \"12 34\""), "");
    EXPECT_EQ(Probe("read 0x04E0 4"), "12 34 00 00");
    EXPECT_EQ(Probe("write 0x0534 --as u32 0xA1B2C3D4"), "");
    EXPECT_EQ(Probe("read 0x0534 4 --as u32"), "2712847316");
    EXPECT_EQ(Probe("read 0x10000 4"), "FF FF FF FF");
    EXPECT_EQ(Probe("read 0x2FFFC 4"), "FF FF FF FF");
    EXPECT_EQ(Probe("write 0x2FFFF --as u8 7"), "");
    EXPECT_EQ(Probe("read 0x2FFFE 2"), "FF 07");
    EXPECT_EQ(Probe("read 0x1FFFF 1"), "FF");
    // An unmapped offset keeps nothing: the write is served, and the probe reads back that the value stayed.
    const winetest::ProcessOutput unmapped = winetest::RunCaptured("\"" + WindowsPath(ZV_ZPROBE_EXE) +
                                                                   "\" write 0x30000 --as u16 7");
    EXPECT_EQ(unmapped.exitCode, 0u);
    EXPECT_EQ(unmapped.err, "zprobe: the value at 0x30000 did not change: it reads 0 as before the write (a read-only "
                            "offset, or one whose writes only raise events)\r\n");

    ASSERT_TRUE(run.Close());
    EXPECT_EQ(run.Log(), std::string(kInitLog) + "Zandrovelmist deinit OK!\r\n");
}

TEST(ModuleInSimulator, StartsAndStopsWhenItsLogCannotBeOpened) {
    OwnedHandle lock;
    SimulatorRun run("", [&](const fs::path& dir) {
        const std::string log = (dir / "Modules" / "Zandrovelmist.out").string();
        lock.Reset(CreateFileA(log.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    });
    ASSERT_NE(lock.Get(), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(run.Ready());
    // Every step after the log ran: the message is registered and the high tables are filled.
    EXPECT_EQ(Probe("read 0x1FFFC 4"), "FF FF FF FF");
    ASSERT_TRUE(run.Close());
    lock.Reset();
    EXPECT_EQ(run.Log(), "");
}

TEST(ModuleInSimulator, RequestsWithoutABlockAnswerZero) {
    SimulatorRun run("");
    ASSERT_TRUE(run.Ready());
    HWND server = run.RequestWindow();

    Block read;
    read.Word(1).Word(0x0000).Word(4).Word(0).Word(0).Word(0);
    Answer noMapping = SendNamedBlock(server, read, /*createMapping=*/false);
    EXPECT_TRUE(noMapping.delivered);
    EXPECT_EQ(noMapping.returned, 0u);

    EXPECT_TRUE(SendDirect(server, 0).delivered);
    EXPECT_EQ(SendDirect(server, 0).returned, 0u);
    // Reserved but never committed, and never mapped at all: refused without a fault.
    EXPECT_EQ(SendDirect(server, 0x20A40000).returned, 0u);
    EXPECT_EQ(SendDirect(server, 0xFFFFF000).returned, 0u);

    // A named block still works afterwards.
    Answer ok = SendNamedBlock(server, read);
    ASSERT_TRUE(ok.delivered);
    EXPECT_EQ(ok.returned, 1u);
    EXPECT_EQ(std::vector<uint8_t>(ok.block.begin() + 16, ok.block.begin() + 20), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_TRUE(run.Running());
}

TEST(ModuleInSimulator, DirectMessageServesABlockInTheHostsMemory) {
    SimulatorRun run("");
    ASSERT_TRUE(run.Ready());
    HWND server = run.RequestWindow();

    // Put a block into the host's memory: a read of offset 0x0000 and the terminator.
    Block placed;
    placed.Word(4).Word(kSpareAreaAddress).Word(24).Word(1).Word(0x0000).Word(4).Word(0).Word(0).Word(0).Word(0);
    ASSERT_EQ(SendNamedBlock(server, placed).returned, 1u);

    Answer direct = SendDirect(server, kSpareAreaAddress);
    ASSERT_TRUE(direct.delivered);
    EXPECT_EQ(direct.returned, 1u);
    EXPECT_EQ(ReadHostMemory(server, kSpareAreaAddress + 16, 4), (std::vector<uint8_t>{1, 0, 0, 0}));

    // A block near the end of committed memory whose read record runs past it: served without
    // touching the pages behind, and the host lives on.
    const uint32_t nearEnd = 0x20A47000 - 20;
    Block tail;
    tail.Word(4).Word(nearEnd).Word(16).Word(1).Word(0x0000).Word(0x100).Word(0);
    ASSERT_EQ(SendNamedBlock(server, tail).returned, 1u);
    EXPECT_TRUE(SendDirect(server, nearEnd).delivered);
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(Probe("read 0x0000 4"), "01 00 00 00");
}

TEST(ModuleInSimulator, VariablesComeFromTheHostsTable) {
    SimulatorRun run("--var 107=90 --var 625=50 --text 47=ABCDEFGH --selector 1");
    ASSERT_TRUE(run.Ready());

    EXPECT_EQ(Probe("var 107"), "90");
    EXPECT_EQ(Probe("setvar 500 12.5"), "");
    EXPECT_EQ(Probe("var 500"), "12.5");  // the write landed in the variable's storage
    EXPECT_EQ(Probe("var 501"), "0");     // never set

    EXPECT_EQ(Probe("read 0x07CC 4 --as s32"), "16384");
    EXPECT_EQ(Probe("read 0x0896 2 --as s16"), "8192");  // the selector picks the second variable
    EXPECT_EQ(Probe("read 0x3000 6 --as text"), "ABCDEF");
}

// The host's own window moves the aircraft: typed values with Apply, and the nudge buttons.
TEST(ModuleInSimulator, HostWindowMovesTheAircraft) {
    SimulatorRun run("--at 10,20 --ground 50");
    ASSERT_TRUE(run.Ready());
    HWND host = run.HostWindow();
    ASSERT_NE(host, nullptr);
    auto click = [&](int id) { SendMessageA(GetDlgItem(host, id), BM_CLICK, 0, 0); };
    SetDlgItemTextA(host, simhost::kLatitudeEdit, "-33.9");
    SetDlgItemTextA(host, simhost::kLongitudeEdit, "-122.3");
    SetDlgItemTextA(host, simhost::kGroundEdit, "-100");
    click(simhost::kApply);
    EXPECT_EQ(Probe("read 0x0564 4 --as s32"), "-3767326");
    EXPECT_EQ(Probe("read 0x056C 4 --as s32"), "-1459095834");
    EXPECT_EQ(Probe("read 0x0020 4 --as s32"), "-7803");

    SetDlgItemTextA(host, simhost::kLatitudeEdit, "91");  // refused: nothing moves
    click(simhost::kApply);
    EXPECT_EQ(Probe("read 0x0564 4 --as s32"), "-3767326");

    click(simhost::kNorth);
    EXPECT_EQ(Probe("read 0x0564 4 --as s32"), std::to_string(-3767326 + 111));  // 0.001 degree
    click(simhost::kUp);
    EXPECT_EQ(Probe("read 0x0020 4 --as s32"), std::to_string(-7803 + 780));  // 10 feet
}

TEST(ModuleInSimulator, ControlWritesRaiseEvents) {
    SimulatorRun run("");
    ASSERT_TRUE(run.Ready());
    EXPECT_EQ(run.Events(), "");

    EXPECT_EQ(Probe("write 0x07C0 --as s32 0"), "");
    EXPECT_EQ(Probe("write 0x07CC --as s32 65535"), "");
    EXPECT_EQ(run.Events(), "event 0x10119 param 0\nevent 0x101FA param 360\n");
}

}  // namespace
