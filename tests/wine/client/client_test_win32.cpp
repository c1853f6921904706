// The connection client, the readers and zprobe against a request server in another process.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "editor/connection/connection.h"
#include "editor/readings/readers.h"
#include "platform/transport_win32.h"
#include "protocol/rendezvous.h"
#include "tests/wine/common/wine_test_win32.h"

namespace {

using winetest::OwnedHandle;
using winetest::ProcessOutput;
using winetest::WindowsPath;

const std::string kServerPath = WindowsPath(ZV_TEST_SERVER_EXE);
const std::string kProbePath = WindowsPath(ZV_ZPROBE_EXE);

// Raw values near Seattle: 47.2057 degrees north, 122.3045 west, ground 1000/256 m.
constexpr int32_t kRawLatitude = 5245996;
constexpr int32_t kRawLongitude = -1459149521;
constexpr int32_t kRawGround = 1000;

HWND FindServer(bool titled) {
    return titled ? FindWindowExA(nullptr, nullptr, nullptr, protocol::kFallbackServerTitle)
                  : FindWindowExA(nullptr, nullptr, protocol::kClientSearchClass, nullptr);
}

// The test server, started in its own process and stopped at the end of the scope.
class ServerProcess {
public:
    explicit ServerProcess(const std::string& arguments, bool titled = false) {
        if (!server_.Start("\"" + kServerPath + "\" " + arguments + (titled ? " --title" : ""))) return;
        winetest::WaitFor([&] { return (window_ = FindServer(titled)) != nullptr; }, std::chrono::seconds(10));
    }
    ~ServerProcess() {
        if (window_ != nullptr) PostMessageA(window_, WM_CLOSE, 0, 0);
        server_.WaitForExit(5000);
    }
    bool Ready() const { return window_ != nullptr; }

private:
    winetest::ChildProcess server_;
    HWND window_ = nullptr;
};

ProcessOutput RunProbe(const std::string& arguments) {
    return winetest::RunCaptured("\"" + kProbePath + "\" " + arguments);
}

std::string ServerArguments() {
    return "--lat " + std::to_string(kRawLatitude) + " --lon " + std::to_string(kRawLongitude) + " --ground " +
           std::to_string(kRawGround);
}

TEST(ClientAgainstServer, ReadersReturnDegreesAndFeetFromEitherKindOfServer) {
    for (bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "titled window" : "module class");
        ServerProcess server(ServerArguments(), titled);
        ASSERT_TRUE(server.Ready());
        connection::Connection client(platform::SystemTransport());
        EXPECT_FLOAT_EQ(readings::ReadLatitude(client), 47.2057f);
        EXPECT_FLOAT_EQ(readings::ReadLongitude(client), -122.3045f);
        EXPECT_EQ(readings::ReadGroundAltitude(client), 13.0f);
        EXPECT_TRUE(client.IsOpen());  // the last reading's connection stays open
    }
}

TEST(ClientAgainstServer, OneBatchCarriesReadsWritesAndVariables) {
    ServerProcess server(ServerArguments());
    ASSERT_TRUE(server.Ready());
    connection::Connection client(platform::SystemTransport());
    connection::ResultCode result;
    ASSERT_TRUE(client.OpenConnection(result));
    const uint8_t bytes[] = {0x34, 0x12};
    int32_t latitude = 0;
    uint16_t written = 0;
    double variable = 0;
    ASSERT_TRUE(client.QueueWrite(0x0330, bytes, result));
    ASSERT_TRUE(client.QueueVariableWrite(107, 90.5, result));
    ASSERT_TRUE(client.QueueRead(0x0564, 4, &latitude, result));
    ASSERT_TRUE(client.QueueRead(0x0330, 2, &written, result));
    ASSERT_TRUE(client.QueueVariableRead(107, &variable, result));
    ASSERT_TRUE(client.ProcessBatch(result)) << int(result);
    EXPECT_EQ(latitude, kRawLatitude);
    EXPECT_EQ(written, 0x1234);
    EXPECT_EQ(variable, 90.5);
}

TEST(ClientAgainstServer, ServerAnsweringZeroGivesTen) {
    ServerProcess server("--answer 0");
    ASSERT_TRUE(server.Ready());
    connection::Connection client(platform::SystemTransport());
    connection::ResultCode result;
    int32_t value = 5;
    ASSERT_TRUE(client.OpenConnection(result));
    ASSERT_TRUE(client.QueueRead(0x0564, 4, &value, result));
    EXPECT_FALSE(client.ProcessBatch(result));
    EXPECT_EQ(result, connection::ResultCode::kNotServed);
    EXPECT_EQ(value, 5);
}

TEST(ClientAgainstServer, ExistingBlockOfTheProcessNameGivesSeven) {
    ServerProcess server(ServerArguments());
    ASSERT_TRUE(server.Ready());
    const std::string name = protocol::BlockName(GetCurrentProcessId());
    OwnedHandle squatter(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0x8000, name.c_str()));
    ASSERT_NE(squatter.Get(), nullptr);
    connection::Connection client(platform::SystemTransport());
    connection::ResultCode result;
    EXPECT_FALSE(client.OpenConnection(result));
    EXPECT_EQ(result, connection::ResultCode::kMappingFailed);
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(GlobalFindAtomA(name.c_str()), 0);  // the failed open gave its atom back
}

TEST(ClientWithoutServer, EveryReaderReturnsZeroAtOnce) {
    ASSERT_EQ(FindServer(false), nullptr);
    ASSERT_EQ(FindServer(true), nullptr);
    connection::Connection client(platform::SystemTransport());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(readings::ReadLatitude(client), 0.0f);
    EXPECT_EQ(readings::ReadLongitude(client), 0.0f);
    EXPECT_EQ(readings::ReadGroundAltitude(client), 0.0f);
    // Nothing was sent: one send without an answer alone would take 2 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST(ProbeAgainstServer, ReadsWritesAndShowsThePosition) {
    ServerProcess server(ServerArguments());
    ASSERT_TRUE(server.Ready());

    ProcessOutput read = RunProbe("read 0x0564 4 --as s32");
    EXPECT_EQ(read.exitCode, 0u) << read.err;
    EXPECT_EQ(read.out, std::to_string(kRawLatitude) + "\r\n");

    ProcessOutput hex = RunProbe("read 1388 4");
    EXPECT_EQ(hex.out, "2F 25 07 A9\r\n");  // -1459149521 as little-endian bytes

    ProcessOutput position = RunProbe("position");
    EXPECT_EQ(position.exitCode, 0u) << position.err;
    EXPECT_EQ(position.out, "latitude:        47.205704  N47\xC2\xB0 12.34'\r\n"
                            "longitude:       -122.3045  W122\xC2\xB0 18.26'\r\n"
                            "ground altitude: 13 ft\r\n");

    EXPECT_EQ(RunProbe("write 0x0330 --as s16 -2").exitCode, 0u);
    EXPECT_EQ(RunProbe("read 0x0330 4 --as u16").out, "65534 0\r\n");
    EXPECT_EQ(RunProbe("setvar 107 90.25").exitCode, 0u);
    EXPECT_EQ(RunProbe("var 107").out, "90.25\r\n");
    EXPECT_EQ(RunProbe("watch 0x0564 4 --as s32 --count 1").out, std::to_string(kRawLatitude) + "\r\n");
}

// A server that takes every request but answers none in time: eleven sends of 2 s and ten pauses,
// then the system's time-out error.
TEST(ProbeAgainstServer, ServerThatNeverAnswersInTimeGivesThreeAfterElevenTries) {
    ServerProcess server(ServerArguments() + " --stall 30000");
    ASSERT_TRUE(server.Ready());
    const auto start = std::chrono::steady_clock::now();
    ProcessOutput stalled = RunProbe("read 0x0564 4 --as s32");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(stalled.exitCode, 1u);
    EXPECT_EQ(stalled.out, "");
    EXPECT_EQ(stalled.err,
              "zprobe: the request message was not delivered: the server did not answer in time, or the system "
              "refused the message (result code 3, system error 1460)\r\n");
    EXPECT_GE(elapsed, std::chrono::milliseconds(11 * 2000));
    EXPECT_LT(elapsed, std::chrono::milliseconds(29000));
}

TEST(ProbeWithoutServer, SaysWhatIsWrongAndFailsAndRefusesBadArguments) {
    ASSERT_EQ(FindServer(false), nullptr);
    ProcessOutput none = RunProbe("read 0x0564 4 --as s32");
    EXPECT_EQ(none.exitCode, 1u);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err,
              "zprobe: no server window: is the simulator running with the module loaded? (result code 1)\r\n");

    for (const char* bad : {"", "read 0x0564", "read 0x0564 3 --as s32", "read 0x0564 4 --as f16", "write 0x10 5",
                            "write 0x10 --as u8 256", "setvar 1 x", "frobnicate"}) {
        SCOPED_TRACE(bad);
        ProcessOutput usage = RunProbe(bad);
        EXPECT_EQ(usage.exitCode, 2u);
        // The problem and a pointer to the usage, not the usage itself.
        const size_t end = usage.err.find("\r\n");
        ASSERT_NE(end, std::string::npos) << usage.err;
        EXPECT_EQ(usage.err.substr(end + 2), "zprobe: \"zprobe --help\" shows every command and its arguments\r\n");
        EXPECT_EQ(usage.err.find("usage: zprobe"), std::string::npos);
    }
    ProcessOutput help = RunProbe("--help");
    EXPECT_EQ(help.exitCode, 0u);
    EXPECT_NE(help.out.find("zprobe watch OFFSET SIZE"), std::string::npos);
}

}  // namespace
