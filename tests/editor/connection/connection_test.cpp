// Connection client against the in-process transport: opening and its failures, queueing limits,
// the send loop, and answer walks over honest and hostile servers.
#include "editor/connection/connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "platform/transport_fake.h"
#include "protocol/records.h"

namespace {

using connection::Connection;
using connection::ResultCode;
using protocol::RecordType;

// A server with a little data space: offset i holds the byte (i * 7 + 1) & 0xFF, except where
// `memory` says otherwise. Serves read and write records, answers 1 at the terminator.
struct CannedServer {
    std::map<uint32_t, uint8_t> memory;
    std::vector<RecordType> served;
    std::function<void(std::span<uint8_t>)> tamper;  // runs after serving, before the answer

    uint8_t At(uint32_t offset) const {
        auto it = memory.find(offset);
        return it != memory.end() ? it->second : uint8_t(offset * 7 + 1);
    }

    uintptr_t operator()(std::span<uint8_t> block, uint32_t) {
        if (block.empty()) return 0;
        protocol::BlockWalker walker(block);
        protocol::Record record;
        for (;;) {
            const protocol::Step step = walker.Next(record);
            if (step == protocol::Step::kTerminator) break;
            if (step != protocol::Step::kRecord) return 0;
            served.push_back(record.type);
            for (uint32_t i = 0; i < record.payloadSize; ++i) {
                uint8_t& byte = block[record.payloadPosition + i];
                if (record.type == RecordType::kRead) byte = At(record.fields[0] + i);
                if (record.type == RecordType::kWrite) memory[record.fields[0] + i] = byte;
                if (record.type == RecordType::kVariableRead) byte = uint8_t(0xA0 + i);
            }
        }
        if (tamper) tamper(block);
        return 1;
    }
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { transport.handler = std::ref(server); }
    void Open() {
        ResultCode result;
        ASSERT_TRUE(connection.OpenConnection(result));
        ASSERT_EQ(result, ResultCode::kSuccess);
    }
    std::span<uint8_t> BlockBytes() { return *transport.Block("Zandrovelmist:Call:1A2C:"); }

    CannedServer server;
    platform::FakeTransport transport;
    Connection connection{transport};
};

TEST_F(ConnectionTest, OpensWithTheProcessNameAndServesAReadIntoTheVariable) {
    Open();
    EXPECT_EQ(transport.log, (std::vector<std::string>{"find class", "register", "add atom", "create", "map"}));
    ASSERT_EQ(transport.atoms.size(), 1u);
    EXPECT_EQ(transport.atoms.begin()->second, "Zandrovelmist:Call:1A2C:");
    EXPECT_EQ(connection.Atom(), int32_t(0xFFFFC000));  // the 16-bit atom 0xC000, sign-extended

    int32_t value = -1;
    uint16_t second = 0;
    ResultCode result;
    ASSERT_TRUE(connection.QueueRead(0x0564, 4, &value, result));
    ASSERT_TRUE(connection.QueueRead(0x0010, 2, &second, result));
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(result, ResultCode::kSuccess);
    const uint8_t expected[4] = {server.At(0x564), server.At(0x565), server.At(0x566), server.At(0x567)};
    int32_t expectedValue;
    std::memcpy(&expectedValue, expected, 4);
    EXPECT_EQ(value, expectedValue);
    EXPECT_EQ(second, uint16_t(server.At(0x10) | server.At(0x11) << 8));

    EXPECT_EQ(transport.sends, 1);
    EXPECT_EQ(transport.lastWParam, 0xFFFFC000u);
    EXPECT_EQ(transport.lastLParam, 0u);
    EXPECT_EQ(transport.sendTimeouts, std::vector<uint32_t>{2000});
    EXPECT_TRUE(transport.sleeps.empty());
}

TEST_F(ConnectionTest, QueuedRecordCarriesTheLayoutAndTheDestinationAddress) {
    Open();
    int32_t value = 0;
    ResultCode result;
    ASSERT_TRUE(connection.QueueRead(0x056C, 4, &value, result));
    EXPECT_EQ(connection.Used(), 20u);
    auto block = BlockBytes();
    EXPECT_EQ(protocol::LoadU32(&block[0]), 1u);
    EXPECT_EQ(protocol::LoadU32(&block[4]), 0x056Cu);
    EXPECT_EQ(protocol::LoadU32(&block[8]), 4u);
    EXPECT_EQ(protocol::LoadU32(&block[12]), uint32_t(reinterpret_cast<uintptr_t>(&value)));
    EXPECT_EQ(protocol::LoadU32(&block[16]), 0u);
}

TEST_F(ConnectionTest, FallsBackToTheTitledWindowAndFailsWithoutEither) {
    transport.classWindow = 0;
    transport.titleWindow = 0x2002;
    Open();
    EXPECT_EQ(connection.ServerWindow(), 0x2002u);
    connection.CloseConnection();

    transport.titleWindow = 0;
    transport.log.clear();
    ResultCode result;
    EXPECT_FALSE(connection.OpenConnection(result));
    EXPECT_EQ(result, ResultCode::kNoServer);
    EXPECT_EQ(transport.log, (std::vector<std::string>{"find class", "find title"}));
}

TEST_F(ConnectionTest, SecondOpenGivesFourAndTheFirstStaysUsable) {
    Open();
    ResultCode result;
    EXPECT_FALSE(connection.OpenConnection(result));
    EXPECT_EQ(result, ResultCode::kAlreadyOpen);
    EXPECT_EQ(transport.Count("add atom"), 1);

    uint8_t byte = 0;
    ASSERT_TRUE(connection.QueueRead(3, 1, &byte, result));
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(byte, server.At(3));
}

TEST_F(ConnectionTest, QueueingOrProcessingWithoutAConnectionGivesOne) {
    int32_t value = 0;
    double var = 0;
    const uint8_t bytes[1] = {1};
    ResultCode result = ResultCode::kSuccess;
    EXPECT_FALSE(connection.QueueRead(0, 4, &value, result));
    EXPECT_EQ(result, ResultCode::kNoServer);
    result = ResultCode::kSuccess;
    EXPECT_FALSE(connection.QueueWrite(0, bytes, result));
    EXPECT_EQ(result, ResultCode::kNoServer);
    result = ResultCode::kSuccess;
    EXPECT_FALSE(connection.QueueVariableRead(1, &var, result));
    EXPECT_EQ(result, ResultCode::kNoServer);
    result = ResultCode::kSuccess;
    EXPECT_FALSE(connection.ProcessBatch(result));
    EXPECT_EQ(result, ResultCode::kNoServer);
    EXPECT_EQ(transport.sends, 0);
}

TEST_F(ConnectionTest, ProcessingAnEmptyBatchGivesTenAndSendsNothing) {
    Open();
    ResultCode result;
    EXPECT_FALSE(connection.ProcessBatch(result));
    EXPECT_EQ(result, ResultCode::kNotServed);
    EXPECT_EQ(transport.sends, 0);
}

TEST_F(ConnectionTest, FillLimitTakesTheLargestReadAndRefusesOneByteMore) {
    Open();
    ResultCode result;
    EXPECT_FALSE(connection.QueueRead(0, 32493, nullptr, result));
    EXPECT_EQ(result, ResultCode::kBlockFull);
    EXPECT_EQ(connection.Used(), 0u);
    EXPECT_FALSE(connection.QueueRead(0, 0xFFFFFFF0u, nullptr, result));  // must not wrap around
    EXPECT_EQ(result, ResultCode::kBlockFull);

    ASSERT_TRUE(connection.QueueRead(0, 32492, nullptr, result));
    EXPECT_EQ(connection.Used(), 0x7F00u - 4);
    EXPECT_FALSE(connection.QueueRead(0, 0, nullptr, result));
    EXPECT_EQ(result, ResultCode::kBlockFull);
    EXPECT_EQ(connection.Used(), 0x7F00u - 4);
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(protocol::LoadU32(&BlockBytes()[0x7F00 - 4]), 0u);  // the terminator
}

TEST_F(ConnectionTest, NullDestinationOrZeroSizeIsServedButCopiesNothing) {
    Open();
    uint32_t untouched = 0xDEADBEEF;
    ResultCode result;
    ASSERT_TRUE(connection.QueueRead(0x20, 4, nullptr, result));
    ASSERT_TRUE(connection.QueueRead(0x20, 0, &untouched, result));
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(server.served, (std::vector<RecordType>{RecordType::kRead, RecordType::kRead}));
    EXPECT_EQ(untouched, 0xDEADBEEFu);
}

TEST_F(ConnectionTest, NextBatchStartsAtByteZeroAfterSuccessAndAfterFailure) {
    Open();
    uint8_t a = 0, b = 0;
    ResultCode result;
    ASSERT_TRUE(connection.QueueRead(1, 1, &a, result));
    ASSERT_TRUE(connection.QueueRead(2, 1, &a, result));
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(connection.Used(), 0u);

    ASSERT_TRUE(connection.QueueRead(9, 1, &b, result));
    EXPECT_EQ(protocol::LoadU32(&BlockBytes()[4]), 9u);  // the old first record is overwritten
    transport.failingSends = -1;
    EXPECT_FALSE(connection.ProcessBatch(result));
    EXPECT_EQ(connection.Used(), 0u);
    EXPECT_EQ(b, 0);
}

TEST_F(ConnectionTest, ServerAnswerOtherThanOneGivesTenAndWritesNothing) {
    Open();
    for (uintptr_t answer : {uintptr_t(0), uintptr_t(2)}) {
        transport.handler = [&](std::span<uint8_t> block, uint32_t message) {
            server(block, message);
            return answer;
        };
        int32_t value = 77;
        ResultCode result;
        ASSERT_TRUE(connection.QueueRead(0x564, 4, &value, result));
        EXPECT_FALSE(connection.ProcessBatch(result));
        EXPECT_EQ(result, ResultCode::kNotServed);
        EXPECT_EQ(value, 77);
    }
}

TEST_F(ConnectionTest, RetriesTenTimesWithPausesThenReportsBySystemError) {
    struct Case {
        int failingSends;
        uint32_t error;
        bool ok;
        ResultCode code;
        int sends;
        size_t sleeps;
    };
    const Case cases[] = {
        {-1, 1460, false, ResultCode::kSendFailedWithError, 11, 10},  // time-out with an error code
        {-1, 0, false, ResultCode::kSendFailedNoError, 11, 10},
        {10, 5, true, ResultCode::kSuccess, 11, 10},  // the last try gets through
        {3, 5, true, ResultCode::kSuccess, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingSends);
        platform::FakeTransport fresh;
        fresh.handler = std::ref(server);
        fresh.failingSends = c.failingSends;
        fresh.sendError = c.error;
        Connection client(fresh);
        ResultCode result;
        ASSERT_TRUE(client.OpenConnection(result));
        int32_t value = 5;
        ASSERT_TRUE(client.QueueRead(0x100, 4, &value, result));
        EXPECT_EQ(client.ProcessBatch(result), c.ok);
        EXPECT_EQ(result, c.code);
        EXPECT_EQ(fresh.sends, c.sends);
        EXPECT_EQ(fresh.sleeps, std::vector<uint32_t>(c.sleeps, 100));
        EXPECT_EQ(fresh.sendTimeouts, std::vector<uint32_t>(size_t(c.sends), 2000));
        EXPECT_EQ(value != 5, c.ok);
        EXPECT_TRUE(client.IsOpen());
    }
}

TEST_F(ConnectionTest, FailuresAfterTheAtomCloseTheConnection) {
    struct Case {
        const char* what;
        std::function<void(platform::FakeTransport&)> arrange;
        ResultCode code;
    };
    const Case cases[] = {
        {"atom", [](platform::FakeTransport& t) { t.failAtom = true; }, ResultCode::kAtomFailed},
        {"create", [](platform::FakeTransport& t) { t.failCreate = true; }, ResultCode::kMappingFailed},
        {"name taken", [](platform::FakeTransport& t) { t.Preexisting("Zandrovelmist:Call:1A2C:", 0x8000); },
         ResultCode::kMappingFailed},
        {"map", [](platform::FakeTransport& t) { t.failMap = true; }, ResultCode::kViewFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::FakeTransport fresh;
        c.arrange(fresh);
        Connection client(fresh);
        ResultCode result;
        EXPECT_FALSE(client.OpenConnection(result));
        EXPECT_EQ(result, c.code);
        EXPECT_FALSE(client.IsOpen());
        EXPECT_EQ(client.ServerWindow(), 0u);
        EXPECT_EQ(client.RequestMessage(), 0u);
        EXPECT_EQ(client.Atom(), 0);
        EXPECT_TRUE(fresh.atoms.empty());
        EXPECT_EQ(fresh.Count("close"), fresh.Count("create") - (fresh.failCreate ? 1 : 0));
        // Closed, so it can be opened again once the cause is gone.
        fresh.failAtom = fresh.failCreate = fresh.failMap = false;
        if (std::string(c.what) != "name taken") {
            EXPECT_TRUE(client.OpenConnection(result));
        }
    }
}

TEST_F(ConnectionTest, RegisterFailureKeepsTheWindowAndHoldsNothing) {
    transport.messageNumber = 0;
    ResultCode result;
    EXPECT_FALSE(connection.OpenConnection(result));
    EXPECT_EQ(result, ResultCode::kRegisterFailed);
    EXPECT_EQ(connection.ServerWindow(), 0x1001u);
    EXPECT_EQ(transport.Count("add atom"), 0);
    EXPECT_FALSE(connection.IsOpen());
}

TEST_F(ConnectionTest, CloseDeletesTheAtomThenUnmapsThenClosesAndMayRepeat) {
    Open();
    transport.log.clear();
    connection.CloseConnection();
    EXPECT_EQ(transport.log, (std::vector<std::string>{"delete atom", "unmap", "close"}));
    EXPECT_TRUE(transport.atoms.empty());
    EXPECT_EQ(transport.Block("Zandrovelmist:Call:1A2C:"), nullptr);  // nobody holds the block any more
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(connection.ServerWindow(), 0u);
    connection.CloseConnection();
    EXPECT_EQ(transport.log.size(), 3u);
}

// A server that mangles the answer: the client must neither leave the block nor write anywhere
// but its own variables, and a mangled answer writes none of them.
TEST_F(ConnectionTest, MangledAnswersWriteNoVariableAndStayInsideTheBlock) {
    struct Case {
        const char* what;
        std::function<void(std::span<uint8_t>)> tamper;
    };
    // Layout of the batch below: read at 0 (16 + 4), read at 20 (16 + 8), terminator at 44.
    const Case cases[] = {
        {"huge size", [](std::span<uint8_t> b) { protocol::StoreU32(&b[8], 0x7FFFFFFF); }},
        {"size past the end", [](std::span<uint8_t> b) { protocol::StoreU32(&b[28], 0x8000 - 36 + 1); }},
        {"larger size", [](std::span<uint8_t> b) { protocol::StoreU32(&b[8], 5); }},
        {"smaller size", [](std::span<uint8_t> b) { protocol::StoreU32(&b[28], 4); }},
        {"unknown type", [](std::span<uint8_t> b) { protocol::StoreU32(&b[20], 0xFFFF); }},
        {"other type", [](std::span<uint8_t> b) { protocol::StoreU32(&b[20], 2); }},
        {"terminator first", [](std::span<uint8_t> b) { protocol::StoreU32(&b[0], 0); }},
        {"garbage everywhere", [](std::span<uint8_t> b) { std::memset(b.data(), 0xFF, b.size()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.tamper = c.tamper;
        struct Guarded {
            uint32_t before = 0x11111111;
            int32_t first = 0x22222222;
            int64_t second = 0x3333333333333333;
            uint32_t after = 0x44444444;
        } g;
        ResultCode result;
        connection.CloseConnection();
        Open();
        ASSERT_TRUE(connection.QueueRead(0x564, 4, &g.first, result));
        ASSERT_TRUE(connection.QueueRead(0x100, 8, &g.second, result));
        EXPECT_FALSE(connection.ProcessBatch(result));
        EXPECT_EQ(result, ResultCode::kNotServed);
        EXPECT_EQ(g.before, 0x11111111u);
        EXPECT_EQ(g.first, 0x22222222);
        EXPECT_EQ(g.second, 0x3333333333333333);
        EXPECT_EQ(g.after, 0x44444444u);
        EXPECT_EQ(connection.Used(), 0u);
    }
}

TEST_F(ConnectionTest, AnswerIgnoresRedirectedDestinationsAndHighTypeBits) {
    // A destination field pointing elsewhere is not followed: copies go where the client queued.
    uint32_t elsewhere = 0x55555555;
    server.tamper = [&](std::span<uint8_t> b) {
        protocol::StoreU32(&b[12], uint32_t(reinterpret_cast<uintptr_t>(&elsewhere)));
        protocol::StoreU32(&b[0], 0x00010001);  // the client looks at the low 16 bits only
    };
    Open();
    uint32_t value = 0;
    ResultCode result;
    ASSERT_TRUE(connection.QueueRead(0x40, 4, &value, result));
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(value, uint32_t(server.At(0x40) | server.At(0x41) << 8 | server.At(0x42) << 16 | server.At(0x43) << 24));
    EXPECT_EQ(elsewhere, 0x55555555u);
}

TEST_F(ConnectionTest, WritesAndVariablesTravelInOneBatch) {
    Open();
    const uint8_t bytes[] = {0x12, 0x34};
    double variable = 0;
    uint16_t readBack = 0;
    ResultCode result;
    ASSERT_TRUE(connection.QueueWrite(0x0330, bytes, result));
    ASSERT_TRUE(connection.QueueVariableWrite(107, 90.0, result));
    ASSERT_TRUE(connection.QueueVariableRead(107, &variable, result));
    ASSERT_TRUE(connection.QueueRead(0x0330, 2, &readBack, result));
    EXPECT_EQ(connection.Used(), 12u + 2 + 16 + 20 + 18);
    ASSERT_TRUE(connection.ProcessBatch(result));
    EXPECT_EQ(server.served, (std::vector<RecordType>{RecordType::kWrite, RecordType::kVariableWrite,
                                                      RecordType::kVariableRead, RecordType::kRead}));
    EXPECT_EQ(readBack, 0x3412);
    const uint8_t expected[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
    EXPECT_EQ(std::memcmp(&variable, expected, 8), 0);
}

}  // namespace
