// The probe's command line over an in-process server: a bad argument is refused in two lines
// (the argument, what was given and what it takes; then where the usage is) before anything is
// allocated or sent, and a write reads the offset back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "editor/connection/connection.h"
#include "platform/transport_fake.h"
#include "protocol/records.h"
#include "tools/zprobe/probe.h"

namespace zprobe {
namespace {

class CapturedOutput final : public Output {
public:
    void Line(std::string_view text) override { lines.emplace_back(text); }
    void ErrorLine(std::string_view text) override { errors.emplace_back(text); }
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

class ProbeTest : public ::testing::Test {
protected:
    int Probe(std::vector<std::string> args) {
        connection::Connection connection(transport_);
        return zprobe::Run(args, connection, transport_, output_);
    }

    platform::FakeTransport transport_;
    CapturedOutput output_;
};

constexpr char kSeeHelp[] = "zprobe: \"zprobe --help\" shows every command and its arguments";

TEST_F(ProbeTest, SizesBeyondOneRequestAreUsageErrorsWithoutASend) {
    const auto readTooLarge = [](const std::string& given) {
        return "zprobe: bad SIZE \"" + given + "\": expected a number of bytes from 1 to 32492 (one request's most)";
    };
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"read", "0", "4000000000"}, readTooLarge("4000000000")},
        {{"read", "0", "0xFFFFFFFF"}, readTooLarge("0xFFFFFFFF")},
        {{"read", "0", "1000000000"}, readTooLarge("1000000000")},  // about 1 GB: once allocated before any check
        {{"read", "0", "32493"}, readTooLarge("32493")},
        {{"watch", "0", "4000000000", "--count", "1"}, readTooLarge("4000000000")},
        {{"write", "0x4E0", "--as", "text", std::string(32497, 'x')},
         "zprobe: bad VALUE \"" + std::string(40, 'x') +
             "...\" (32497 bytes): expected at most 32496 bytes (one request's most)"},
    };
    for (const auto& c : cases) {
        output_ = {};
        EXPECT_EQ(Probe(c.args), kExitUsage) << c.args[0] << " " << c.args[2];
        EXPECT_EQ(output_.errors, (std::vector<std::string>{c.message, kSeeHelp}));
        EXPECT_TRUE(output_.lines.empty());
    }
    EXPECT_EQ(transport_.sends, 0);
}

// Each mistake names its argument, quotes what was given (or says it is missing) and says what
// the argument takes; the usage itself is not repeated.
TEST_F(ProbeTest, EveryBadArgumentIsOneLineNamingItThenOneLinePointingToHelp) {
    const std::string number = "a number from 0 to 4294967295, decimal or 0x hex (1380 or 0x0564)";
    const std::string types = "one of hex, u8, s8, u16, s16, u32, s32, u64, s64, f32, f64 or text";
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{}, "zprobe: missing COMMAND: expected one of read, write, watch, position, var, setvar, help"},
        {{"frobnicate"},
         "zprobe: bad COMMAND \"frobnicate\": expected one of read, write, watch, position, var, setvar, help"},
        {{"read", "0", "4", "--colour"},
         "zprobe: bad option \"--colour\": expected --as TYPE, --interval MS, --count N or --help"},
        {{"read", "0", "4", "--as"}, "zprobe: missing TYPE after --as: expected " + types},
        {{"read", "0", "4", "--as", "f16"}, "zprobe: bad TYPE after --as \"f16\": expected " + types},
        {{"watch", "0", "4", "--interval", "soon"}, "zprobe: bad MS after --interval \"soon\": expected " + number},
        {{"watch", "0", "4", "--count", "-1"}, "zprobe: bad N after --count \"-1\": expected " + number},
        {{"read", "0x0564"}, "zprobe: missing SIZE: expected read takes OFFSET and SIZE"},
        {{"read", "0x0564", "4", "8"}, "zprobe: bad argument \"8\": expected nothing after SIZE"},
        {{"read", "0x1G", "4"}, "zprobe: bad OFFSET \"0x1G\": expected " + number},
        {{"read", "0", "0"}, "zprobe: bad SIZE \"0\": expected a number of bytes from 1 to 32492 (one request's most)"},
        {{"read", "0x0564", "3", "--as", "u16"},
         "zprobe: bad SIZE \"3\": expected a multiple of 2, the bytes of one u16"},
        {{"write", "0x10", "5"}, "zprobe: missing --as TYPE: expected the type of VALUE, " + types},
        {{"write", "0x10", "--as", "u8"}, "zprobe: missing VALUE: expected write takes OFFSET, --as TYPE and VALUE"},
        {{"write", "0x10", "--as", "u8", "256"},
         "zprobe: bad VALUE \"256\": expected a whole number from 0 to 255, decimal or 0x hex, for u8"},
        {{"write", "0x10", "--as", "s16", "-32769"},
         "zprobe: bad VALUE \"-32769\": expected a whole number from -32768 to 32767, decimal or 0x hex, for s16"},
        {{"write", "0x10", "--as", "hex", "123"},
         "zprobe: bad VALUE \"123\": expected pairs of hex digits such as \"01 00 FF\" or 0100FF"},
        {{"write", "0x10", "--as", "f64", "1,5"},
         "zprobe: bad VALUE \"1,5\": expected a decimal number such as 1.25 or -3e2, for f64"},
        {{"position", "now"}, "zprobe: bad argument \"now\": expected nothing after position"},
        {{"var"}, "zprobe: missing ID: expected var takes ID"},
        {{"setvar", "107", "x"}, "zprobe: bad VALUE \"x\": expected a decimal number such as 1.25 or -3e2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        output_ = {};
        EXPECT_EQ(Probe(c.args), kExitUsage);
        EXPECT_EQ(output_.errors, (std::vector<std::string>{c.line, kSeeHelp}));
        EXPECT_TRUE(output_.lines.empty());
    }
    EXPECT_EQ(transport_.sends, 0);
}

// A server over 16 bytes of offsets 0 to 15, of which 8 to 15 keep nothing a client writes.
class ProbeWriteTest : public ProbeTest {
protected:
    void SetUp() override {
        for (size_t i = 0; i < memory_.size(); ++i) memory_[i] = uint8_t(0xA0 + i);
        transport_.handler = [this](std::span<uint8_t> block, uint32_t) -> uintptr_t {
            protocol::BlockWalker walker(block);
            protocol::Record record;
            while (walker.Next(record) == protocol::Step::kRecord) {
                const uint32_t offset = record.fields[0];
                uint8_t* payload = block.data() + record.payloadPosition;
                for (uint32_t i = 0; i < record.payloadSize && offset + i < memory_.size(); ++i) {
                    if (record.type == protocol::RecordType::kRead) payload[i] = memory_[offset + i];
                    if (record.type == protocol::RecordType::kWrite && offset + i < 8) memory_[offset + i] = payload[i];
                }
            }
            return 1;
        };
    }
    std::array<uint8_t, 16> memory_{};
};

TEST_F(ProbeWriteTest, AWriteThatLeavesTheValueAsItWasIsSaid) {
    // Writable: nothing said, also when the value was already the one written.
    EXPECT_EQ(Probe({"write", "2", "--as", "u16", "0x1234"}), kExitOk);
    EXPECT_EQ(memory_[2], 0x34);
    EXPECT_EQ(Probe({"write", "2", "--as", "hex", "34 12"}), kExitOk);
    EXPECT_TRUE(output_.errors.empty());
    EXPECT_TRUE(output_.lines.empty());

    // Read-only: served, but the value read back is the one from before.
    EXPECT_EQ(Probe({"write", "0x0A", "--as", "hex", "01 02"}), kExitOk);
    EXPECT_EQ(output_.errors,
              (std::vector<std::string>{
                  "zprobe: the value at 0x000A did not change: it reads "
                  "AA AB as before the write (a read-only offset, or one whose writes only raise events)"}));
    output_ = {};
    EXPECT_EQ(Probe({"write", "12", "--as", "s32", "-2"}), kExitOk);
    ASSERT_EQ(output_.errors.size(), 1u);
    EXPECT_NE(output_.errors[0].find("at 0x000C did not change: it reads -1347506772 as before"), std::string::npos)
        << output_.errors[0];
}

TEST_F(ProbeTest, TheLargestReadAndWriteStillGoThrough) {
    std::vector<uint8_t> served;
    transport_.handler = [&](std::span<uint8_t> block, uint32_t) -> uintptr_t {
        served.assign(block.begin(), block.end());
        return 1;
    };
    EXPECT_EQ(Probe({"read", "0x10000", "32492"}), kExitOk);
    ASSERT_EQ(output_.lines.size(), 1u);
    EXPECT_EQ(output_.lines[0].size(), 32492u * 3 - 1);  // "00 00 ... 00"
    EXPECT_EQ(Probe({"write", "0x10000", "--as", "text", std::string(32496, 'x')}), kExitOk);
    EXPECT_EQ(transport_.sends, 4) << "the write between two reads of the offset, each a request of its own";
    EXPECT_EQ(output_.errors, (std::vector<std::string>{
                                  "zprobe: the value at 0x10000 did not change: it reads \"\" "
                                  "as before the write (a read-only offset, or one whose writes only raise events)"}))
        << "this server keeps nothing: the offset reads zeros before and after";
}

}  // namespace
}  // namespace zprobe
