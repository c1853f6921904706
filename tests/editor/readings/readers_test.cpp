// Position and ground altitude readers: the conversions, and one complete exchange per reading.
#include "editor/readings/readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "platform/transport_fake.h"
#include "protocol/records.h"

namespace {

TEST(ReaderConversions, GroundAltitudeInWholeFeetWithHalvesToEven) {
    const std::pair<int32_t, float> cases[] = {
        {1000, 13.0f},  // 3.906 m = 12.82 ft
        {256, 3.0f},    // one metre = 3.2808 ft
        {0, 0.0f},
        {-1000, -13.0f},
        {160000, 2050.0f},  // exactly 2050.5
        {480000, 6152.0f},  // exactly 6151.5
        {-160000, -2050.0f},
        {-480000, -6152.0f},
        {INT32_MIN, -27521344.0f},  // -27521345 is not a float: the nearest one
    };
    for (auto [raw, feet] : cases) EXPECT_EQ(readings::GroundAltitudeFeet(raw), feet) << raw;
}

TEST(ReaderConversions, LatitudeAndLongitudeInDegrees) {
    const std::pair<int32_t, float> latitudes[] = {
        {10001750, 90.0f}, {-10001750, -90.0f}, {0, 0.0f}, {5245917, float(5245917 / 10001750.0 * 90.0)}};
    for (auto [raw, degrees] : latitudes) EXPECT_EQ(readings::LatitudeDegrees(raw), degrees) << raw;
    const std::pair<int32_t, float> longitudes[] = {
        {1073741824, 90.0f}, {INT32_MIN, -180.0f}, {0, 0.0f}, {INT32_MAX, float(INT32_MAX / 4294967296.0 * 360.0)}};
    for (auto [raw, degrees] : longitudes) EXPECT_EQ(readings::LongitudeDegrees(raw), degrees) << raw;
}

// A server whose data space holds three signed 32-bit values.
struct PositionServer {
    std::map<uint32_t, int32_t> values = {{0x0020, 1000}, {0x0564, -10001750}, {0x056C, 1073741824}};
    uintptr_t answer = 1;

    uintptr_t operator()(std::span<uint8_t> block, uint32_t) {
        protocol::BlockWalker walker(block);
        protocol::Record record;
        while (walker.Next(record) == protocol::Step::kRecord) {
            auto it = values.find(record.fields[0]);
            if (it != values.end() && record.payloadSize == 4)
                std::memcpy(&block[record.payloadPosition], &it->second, 4);
        }
        return answer;
    }
};

class ReadersTest : public ::testing::Test {
protected:
    void SetUp() override { transport.handler = std::ref(server); }
    PositionServer server;
    platform::FakeTransport transport;
    connection::Connection connection{transport};
};

TEST_F(ReadersTest, EachReadingIsOneExchangeAndLeavesItsConnectionOpen) {
    EXPECT_EQ(readings::ReadLatitude(connection), -90.0f);
    EXPECT_TRUE(connection.IsOpen());
    transport.log.clear();
    EXPECT_EQ(readings::ReadLongitude(connection), 90.0f);
    EXPECT_EQ(transport.log, (std::vector<std::string>{"delete atom", "unmap", "close", "find class", "register",
                                                       "add atom", "create", "map", "send"}));
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(readings::ReadGroundAltitude(connection), 13.0f);
    EXPECT_EQ(transport.sends, 3);
}

TEST_F(ReadersTest, PositionReaderGoesThroughTheSameConnection) {
    readings::ConnectionPositionReader reader(connection);
    readings::PositionReader& position = reader;
    connection::ResultCode result = connection::ResultCode::kNotServed;
    EXPECT_EQ(position.ReadLatitude(result), -90.0f);
    EXPECT_EQ(result, connection::ResultCode::kSuccess);
    result = connection::ResultCode::kNotServed;
    EXPECT_EQ(position.ReadLongitude(result), 90.0f);
    EXPECT_EQ(result, connection::ResultCode::kSuccess);
    result = connection::ResultCode::kNotServed;
    EXPECT_EQ(position.ReadGroundAltitude(result), 13.0f);
    EXPECT_EQ(result, connection::ResultCode::kSuccess);
    EXPECT_EQ(transport.sends, 3);
}

// Every failure reads as 0 for any caller; the forms with a result also give the client's code.
TEST_F(ReadersTest, EveryFailureReadsAsZeroWithTheClientsResultCode) {
    using connection::ResultCode;
    struct Case {
        const char* what;
        void (*arrange)(platform::FakeTransport&, PositionServer&);
        int sends;  // what one reading sends
        ResultCode code;
    };
    const Case cases[] = {
        {"no server window", [](platform::FakeTransport& t, PositionServer&) { t.classWindow = 0; }, 0,
         ResultCode::kNoServer},
        {"block name taken",
         [](platform::FakeTransport& t, PositionServer&) { t.Preexisting("Zandrovelmist:Call:1A2C:", 0x8000); }, 0,
         ResultCode::kMappingFailed},
        {"server answers 0", [](platform::FakeTransport&, PositionServer& s) { s.answer = 0; }, 1,
         ResultCode::kNotServed},
        {"never delivered, time-out",
         [](platform::FakeTransport& t, PositionServer&) {
             t.failingSends = -1;
             t.sendError = 1460;
         },
         11, ResultCode::kSendFailedWithError},
        {"never delivered, no reason", [](platform::FakeTransport& t, PositionServer&) { t.failingSends = -1; }, 11,
         ResultCode::kSendFailedNoError},
    };
    using Reader = float (*)(connection::Connection&, ResultCode&);
    using PlainReader = float (*)(connection::Connection&);
    const std::pair<Reader, PlainReader> readers[] = {
        {readings::ReadLatitude, readings::ReadLatitude},
        {readings::ReadLongitude, readings::ReadLongitude},
        {readings::ReadGroundAltitude, readings::ReadGroundAltitude},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PositionServer fresh;
        platform::FakeTransport t;
        t.handler = std::ref(fresh);
        c.arrange(t, fresh);
        connection::Connection client(t);
        for (const auto& [withResult, plain] : readers) {
            ResultCode result = ResultCode::kSuccess;
            EXPECT_EQ(withResult(client, result), 0.0f);
            EXPECT_EQ(result, c.code);
            EXPECT_EQ(plain(client), 0.0f);
        }
        EXPECT_EQ(t.sends, 6 * c.sends);
    }
}

}  // namespace
