// The probe's command line over an in-process server: sizes that one request cannot hold are
// refused as usage errors before anything is allocated or sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/connection/connection.h"
#include "platform/transport_fake.h"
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

TEST_F(ProbeTest, SizesBeyondOneRequestAreUsageErrorsWithoutASend) {
    const std::string readTooLarge = "zprobe: SIZE is larger than one request holds (at most 32492 bytes)";
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"read", "0", "4000000000"}, readTooLarge},
        {{"read", "0", "0xFFFFFFFF"}, readTooLarge},
        {{"read", "0", "1000000000"}, readTooLarge},  // about 1 GB: once allocated before any check
        {{"read", "0", "32493"}, readTooLarge},
        {{"watch", "0", "4000000000", "--count", "1"}, readTooLarge},
        {{"write", "0x4E0", "--as", "text", std::string(32497, 'x')},
         "zprobe: VALUE is longer than one request holds (at most 32496 bytes)"},
    };
    for (const auto& c : cases) {
        output_ = {};
        EXPECT_EQ(Probe(c.args), kExitUsage) << c.args[0] << " " << c.args[2];
        ASSERT_FALSE(output_.errors.empty());
        EXPECT_EQ(output_.errors.front(), c.message);
        EXPECT_TRUE(output_.lines.empty());
    }
    EXPECT_EQ(transport_.sends, 0);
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
    EXPECT_EQ(transport_.sends, 2);
    EXPECT_EQ(served.at(12), 'x');
}

}  // namespace
}  // namespace zprobe
