// Serving request blocks: every record type, the block rules, the memory search and the bounds of
// the block, of module-owned values and of simulator memory.
#include "module/request_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "protocol/records.h"
#include "serving_fixture.h"

namespace module {
namespace {

using protocol::BlockWriter;
using protocol::LoadU32;
using protocol::StoreU32;

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(uint8_t(b));
    return v;
}

class RequestServiceTest : public testing::ServingTest {
protected:
    RequestServiceTest() : block(protocol::kBlockSize, 0), writer(block) {}

    uint32_t Serve() {
        writer.Terminate();
        RequestBlock span(block);
        return ServeBlock(span, context);
    }
    std::vector<uint8_t> At(uint32_t position, uint32_t count) {
        return std::vector<uint8_t>(block.begin() + position, block.begin() + position + count);
    }
    std::vector<uint8_t> AreaBytes(uint32_t position, uint32_t count) {
        std::vector<uint8_t> v;
        for (uint32_t i = 0; i < count; ++i) v.push_back(Area(position + i));
        return v;
    }
    // Serves one read record of the offset, its payload first filled with 0xEE.
    std::vector<uint8_t> ReadBack(uint32_t offset, uint32_t size) {
        writer.Rewind();
        writer.AppendRead(offset, size, 0);
        std::memset(block.data() + 16, 0xEE, size);
        EXPECT_EQ(Serve(), 1u);
        return At(16, size);
    }
    void WriteOne(uint32_t offset, const std::vector<uint8_t>& bytes) {
        writer.Rewind();
        writer.AppendWrite(offset, bytes);
        EXPECT_EQ(Serve(), 1u);
    }

    std::vector<uint8_t> block;
    BlockWriter writer;
};

TEST_F(RequestServiceTest, ReadOfMappedOffsetCopiesTheSimulatorBytes) {
    writer.AppendRead(0x0020, 4, 0x1234);
    ASSERT_EQ(Serve(), 1u);
    EXPECT_EQ(At(16, 4), AreaBytes(0x0020, 4));
    EXPECT_EQ(LoadU32(block.data() + 12), 0x1234u);  // the destination word is the client's
    EXPECT_EQ(state->operationKind, OperationKind::kRead);
}

TEST_F(RequestServiceTest, FirstTypeWordZeroIsAnsweredOneAndTouchesNothing) {
    std::memset(block.data() + 4, 0xEE, 64);
    const std::vector<uint8_t> before = block;
    RequestBlock span(block);
    EXPECT_EQ(ServeBlock(span, context), 1u);
    EXPECT_EQ(block, before);
    EXPECT_EQ(state->operationKind, OperationKind::kNone);
}

TEST_F(RequestServiceTest, ModuleValuesReadWithTheirBoundsAndZerosBeyond) {
    state->store[87] = 0x5C;
    struct Case {
        uint32_t offset;
        uint32_t size;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {0x0000, 4, Bytes({1, 0, 0, 0})},
        {0x0000, 8, Bytes({1, 0, 0, 0, 0, 0, 0, 0})},   // longer than the 32-bit cell
        {0x0001, 4, Bytes({0, 0, 0, 0})},               // unmapped
        {0xFFFFFFFF, 12, std::vector<uint8_t>(12, 0)},  // longer than the default cell
        {0x0537, 3, Bytes({0x5C, 0, 0})},               // the store's last byte
        {0x10000, 2, Bytes({0xFF, 0xFF})},              // high table before any write
        {0x2FFFF, 2, Bytes({0xFF, 0})},
        {0x3123, 2, Bytes({0, 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadBack(c.offset, c.size), c.expected) << std::hex << c.offset << " size " << c.size;
}

TEST_F(RequestServiceTest, ModuleValuesTakeWritesOnlyInsideThemselves) {
    WriteOne(0x04E0, {0x12});
    EXPECT_EQ(ReadBack(0x04E0, 1), Bytes({0x12}));

    WriteOne(0x0536, {1, 2, 3, 4, 5});  // cut at the store's end
    EXPECT_EQ(state->store[86], 1);
    EXPECT_EQ(state->store[87], 2);
    EXPECT_EQ(state->highTable1[0], 0xFF);

    WriteOne(0x2FFFF, {0x42, 7, 7});
    EXPECT_EQ(ReadBack(0x2FFFF, 1), Bytes({0x42}));
    EXPECT_EQ(ReadBack(0x1FFFF, 1), Bytes({0xFF}));

    for (uint32_t offset : {0x0001u, 0x0873u, 0x0538u, 0x3301u, 0xFFFFu, 0x30000u, 0xFFFFFFFFu}) {
        WriteOne(offset, {9, 9, 9, 9, 9, 9, 9, 9});
        EXPECT_EQ(ReadBack(offset, 8), std::vector<uint8_t>(8, 0)) << std::hex << offset;
    }
    WriteOne(0x124C, {5, 6, 7, 8});
    EXPECT_EQ(ReadBack(0x124C, 4), Bytes({0, 0, 0, 0}));
}

TEST_F(RequestServiceTest, CellOnWriteOffsetsNeverReachSimulatorMemory) {
    EXPECT_EQ(ReadBack(0x0BB8, 2), AreaBytes(0x0BB6, 2));
    const std::vector<uint8_t> before = AreaBytes(0x0BB0, 0x14);
    WriteOne(0x0BB8, {0x34, 0x12});
    EXPECT_EQ(state->cell16, (std::array<uint8_t, 2>{0x34, 0x12}));
    WriteOne(0x0BC0, {0x78, 0x56});
    EXPECT_EQ(state->cell16, (std::array<uint8_t, 2>{0x78, 0x56}));
    EXPECT_EQ(AreaBytes(0x0BB0, 0x14), before);
    EXPECT_EQ(ReadBack(0x0BC0, 2), AreaBytes(0x0BC0, 2));
}

TEST_F(RequestServiceTest, SizeZeroRecordsAreSteppedOverUnresolved) {
    state->cell32.fill(0xEE);
    writer.AppendRead(0x0000, 0, 0);
    writer.AppendWrite(0x0000, {});
    writer.AppendWrite(0x07C0, {});
    writer.AppendAddressRead(0x20A43020, 0);
    writer.AppendAddressWrite(0x20A43020, {});
    writer.AppendRead(0x0564, 4, 0);
    ASSERT_EQ(writer.Used(), 16u + 12 + 12 + 16 + 12 + 20);
    ASSERT_EQ(Serve(), 1u);
    EXPECT_EQ(state->cell32, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_TRUE(services.events.empty());
    EXPECT_EQ(At(68 + 16, 4), AreaBytes(0x0564, 4));
}

TEST_F(RequestServiceTest, RecordsAtOddPositionsAreServed) {
    const uint8_t one[] = {0x77};
    writer.AppendWrite(0x04E0, one);                             // 13 bytes: every record after it starts odd
    writer.AppendRead(0x056C, 4, 0);                             // at 13
    writer.AppendAddressRead(0x20A43100, 3);                     // at 33
    writer.AppendAddressWrite(0x20A43200, Bytes({0xA1, 0xA2}));  // at 52
    writer.AppendRead(0x04E0, 1, 0);                             // at 66
    ASSERT_EQ(Serve(), 1u);
    EXPECT_EQ(At(13 + 16, 4), AreaBytes(0x056C, 4));
    EXPECT_EQ(At(33 + 16, 3), AreaBytes(0x0100, 3));
    EXPECT_EQ(AreaBytes(0x0200, 2), Bytes({0xA1, 0xA2}));
    EXPECT_EQ(At(66 + 16, 1), Bytes({0x77}));
    EXPECT_EQ(state->operationKind, OperationKind::kRead);
}

TEST_F(RequestServiceTest, SimulatorRangesAreTestedWholeBeforeCopying) {
    memory.Map(0x40000000, 16, 0x5A, /*writable=*/false);
    writer.AppendAddressRead(0x20A43000 + testing::kDataAreaSize - 2, 4);  // runs off the area
    writer.AppendAddressRead(0xFFFFFFFE, 4);                               // wraps around
    writer.AppendAddressWrite(0x40000000, Bytes({1, 2}));                  // read-only
    writer.AppendAddressWrite(0x20A43000 + testing::kDataAreaSize - 1, Bytes({1, 2}));
    writer.AppendRead(0x32FF, 8, 0);  // mapped offset whose bytes run past the fake area's end
    writer.AppendAddressRead(0x40000000, 2);
    writer.AppendWrite(0x32FF, Bytes({1, 2}));  // through the offset map, running past the area's end
    ASSERT_EQ(Serve(), 1u);
    EXPECT_EQ(At(16, 4), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(At(36, 4), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(*memory.At(0x40000000), 0x5A);
    EXPECT_EQ(Area(testing::kDataAreaSize - 1), testing::AreaByte(testing::kDataAreaSize - 1));
    EXPECT_EQ(At(40 + 14 + 14 + 16, 8), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(At(92 + 16, 2), Bytes({0x5A, 0x5A}));
}

TEST_F(RequestServiceTest, VariableRecordsGoThroughTheLookup) {
    memory.Map(0x50000000, 8, 0);
    memory.Map(0x50001000, 8, 0x11, /*writable=*/false);
    services.SetDouble(101, 2.5);
    services.SetStorage(102, 0x50000000);
    services.SetStorage(103, 0x50001000);  // read-only storage
    services.SetDouble(104, 1.0);          // no storage place at all
    const std::array<uint8_t, 8> value = {1, 2, 3, 4, 5, 6, 7, 8};
    writer.AppendVariableRead(101);  // at 0
    writer.AppendVariableRead(999);  // at 20: unknown variable
    writer.AppendVariableWrite(102, value);
    writer.AppendVariableWrite(103, value);
    writer.AppendVariableWrite(104, value);
    std::memset(block.data() + 32, 0xEE, 8);
    ASSERT_EQ(Serve(), 1u);
    double v;
    std::memcpy(&v, block.data() + 12, 8);
    EXPECT_EQ(v, 2.5);
    EXPECT_EQ(At(32, 8), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(std::memcmp(memory.At(0x50000000), value.data(), 8), 0);
    EXPECT_EQ(*memory.At(0x50001000), 0x11);
    EXPECT_EQ(services.lookups, (std::vector<uint32_t>{101, 999, 102, 103, 104}));
    EXPECT_EQ(state->operationKind, OperationKind::kWrite);
}

TEST_F(RequestServiceTest, UnknownTypeIsClearedAndEndsTheBatch) {
    for (uint32_t type : {8u, 0xFFFFu, 0x10001u}) {
        writer.Rewind();
        std::fill(block.begin(), block.end(), 0);
        writer.AppendRead(0x0020, 4, 0);
        StoreU32(block.data() + 20, type);
        writer.AppendRead(0x0564, 4, 0);  // its type word becomes the unknown one
        StoreU32(block.data() + 20, type);
        RequestBlock span(block);
        EXPECT_EQ(ServeBlock(span, context), 0u) << type;
        EXPECT_EQ(At(16, 4), AreaBytes(0x0020, 4));
        EXPECT_EQ(LoadU32(block.data() + 20), 0u);
        EXPECT_EQ(At(36, 4), Bytes({0, 0, 0, 0}));
    }
}

// The block is served from its start: a record that would run past its end, including the memory
// search's terminator, ends the batch with 0 and nothing outside the block is touched.
TEST_F(RequestServiceTest, RecordsThatRunPastTheBlockEndTheBatch) {
    struct Case {
        const char* what;
        uint32_t blockSize;  // the served block is a prefix of a larger buffer
        bool searchRuns;
    };
    // Block content: a 4-byte read of 0x0020 (20 bytes), then a memory search with a 2-byte
    // pattern (18 bytes, terminator at 38..41).
    const Case cases[] = {
        {"no room for a type word", 22, false}, {"header cut", 30, false},     {"pattern cut", 37, false},
        {"terminator cut", 41, false},          {"everything fits", 42, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer(64, 0xEE);
        BlockWriter w(buffer, 64);
        w.AppendRead(0x0020, 4, 0);
        w.AppendMemorySearch(0x20A43000, 0x20A43010, Bytes({testing::AreaByte(4), testing::AreaByte(5)}));
        const std::vector<uint8_t> tail(buffer.begin() + c.blockSize, buffer.end());
        log.lines.clear();
        RequestBlock span(std::span<uint8_t>(buffer.data(), c.blockSize));
        EXPECT_EQ(ServeBlock(span, context), 0u) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 16, buffer.begin() + 20), AreaBytes(0x0020, 4)) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + c.blockSize, buffer.end()), tail) << c.what;
        EXPECT_EQ(log.lines.size(), c.searchRuns ? 1u : 0u) << c.what;
        if (c.searchRuns) {
            EXPECT_EQ(LoadU32(buffer.data() + 38), 0u);
        }
    }
}

class MemorySearchTest : public RequestServiceTest {
protected:
    static constexpr uint32_t kRegion = 0x60000000;
    MemorySearchTest() {
        auto& bytes = memory.Map(kRegion, 64, 0);
        std::memcpy(bytes.data() + 10, "\xCA\xFE", 2);
        std::memcpy(bytes.data() + 40, "\xCA\xFE", 2);
        std::memcpy(bytes.data() + 63, "\xCA", 1);  // the rest would lie past the region
    }
    std::vector<std::string> Search(uint32_t start, uint32_t end, std::vector<uint8_t> pattern = Bytes({0xCA, 0xFE})) {
        writer.Rewind();
        log.lines.clear();
        writer.AppendMemorySearch(start, end, pattern);
        EXPECT_EQ(Serve(), 0u);
        EXPECT_EQ(state->operationKind, OperationKind::kMemorySearch);
        return log.lines;
    }
    static std::string Hit(uint32_t at) { return "value found at " + std::to_string(int32_t(at)) + "\n"; }
};

TEST_F(MemorySearchTest, ScansBothWaysWithBothEndsIncluded) {
    EXPECT_EQ(Search(kRegion + 10, kRegion + 40), (std::vector{Hit(kRegion + 10), Hit(kRegion + 40)}));
    EXPECT_EQ(Search(kRegion + 40, kRegion + 10), (std::vector{Hit(kRegion + 40), Hit(kRegion + 10)}));
    EXPECT_EQ(Search(kRegion + 11, kRegion + 39), (std::vector<std::string>{}));
    EXPECT_EQ(Search(kRegion - 5, kRegion + 100), (std::vector{Hit(kRegion + 10), Hit(kRegion + 40)}));
    EXPECT_EQ(Search(kRegion + 10, kRegion + 10), (std::vector{Hit(kRegion + 10)}));
    EXPECT_EQ(Search(kRegion + 11, kRegion + 11), (std::vector<std::string>{}));
    EXPECT_EQ(Search(kRegion, kRegion + 63, Bytes({0xCA})),
              (std::vector{Hit(kRegion + 10), Hit(kRegion + 40), Hit(kRegion + 63)}));
}

TEST_F(MemorySearchTest, EmptyPatternScansNothingButStillEndsTheBatch) {
    writer.AppendMemorySearch(kRegion, kRegion + 63, {});
    StoreU32(block.data() + 16, 0xDDDDDDDD);  // where the terminator goes
    ASSERT_EQ(Serve(), 0u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(LoadU32(block.data() + 16), 0u);
}

TEST_F(MemorySearchTest, EndsTheBatchInTheMiddle) {
    writer.AppendRead(0x0020, 4, 0);
    writer.AppendMemorySearch(kRegion, kRegion + 20, Bytes({0xCA, 0xFE}));  // at 20, terminator at 38
    writer.AppendRead(0x0000, 4, 0);                                        // at 38
    writer.AppendRead(0x0564, 4, 0);                                        // at 58
    state->cell32.fill(0xEE);
    ASSERT_EQ(Serve(), 0u);
    EXPECT_EQ(At(16, 4), AreaBytes(0x0020, 4));
    EXPECT_EQ(LoadU32(block.data() + 38), 0u);
    EXPECT_EQ(At(58 + 16, 4), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(state->cell32, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(log.lines, (std::vector{Hit(kRegion + 10)}));
}

// A block given by its address lies in simulator memory, so a search over it finds its own pattern;
// an address at or above 0x80000000 is logged as a negative number.
TEST_F(MemorySearchTest, SearchOverTheBlockItselfFindsThePattern) {
    constexpr uint32_t kBlockAddress = 0x90000000;
    std::vector<uint8_t>& bytes = memory.Map(kBlockAddress, 256, 0);
    BlockWriter w(bytes);
    w.AppendMemorySearch(kBlockAddress, kBlockAddress + 255, Bytes({0x3C, 0x9D, 0x2B}));
    EXPECT_EQ(ServeBlockAt(kBlockAddress, context), 0u);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"value found at -1879048176\n"}));
    EXPECT_EQ(LoadU32(memory.At(kBlockAddress + 19)), 0u);
}

TEST_F(RequestServiceTest, AddressBlockStopsWhereItsMemoryEnds) {
    constexpr uint32_t kBlockAddress = 0x70000000;
    std::vector<uint8_t> records(24, 0);
    BlockWriter(records).AppendRead(0x0020, 4, 0);  // 20 bytes; the next type word runs past the memory
    std::vector<uint8_t>& bytes = memory.Map(kBlockAddress, 22, 0);
    std::copy(records.begin(), records.begin() + 22, bytes.begin());
    EXPECT_EQ(ServeBlockAt(kBlockAddress, context), 0u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.begin() + 20), AreaBytes(0x0020, 4));
}

// Side effects follow every write record of non-zero size, also when its bytes could not be copied
// (here: a block given by address whose payload lies past the readable memory).
TEST_F(RequestServiceTest, WriteRecordsRunSideEffectsEvenWithoutACopy) {
    writer.AppendWrite(0x07C0, Bytes({5, 0, 0, 0}));
    ASSERT_EQ(Serve(), 1u);
    EXPECT_EQ(services.events, (std::vector<platform::FakePanelServices::Event>{{0x10111, 0}}));

    services.events.clear();
    constexpr uint32_t kBlockAddress = 0x70000000;
    std::vector<uint8_t> records(32, 0);
    BlockWriter(records).AppendWrite(0x07C0, Bytes({5, 0, 0, 0}));
    std::vector<uint8_t>& bytes = memory.Map(kBlockAddress, 12, 0);  // the header only
    std::copy(records.begin(), records.begin() + 12, bytes.begin());
    EXPECT_EQ(ServeBlockAt(kBlockAddress, context), 0u);
    EXPECT_EQ(services.events, (std::vector<platform::FakePanelServices::Event>{{0x10119, 0}}));
}

}  // namespace
}  // namespace module
