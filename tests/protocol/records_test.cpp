#include <gtest/gtest.h>

#include <vector>

#include "protocol/records.h"
#include "protocol/rendezvous.h"

namespace protocol {
namespace {

TEST(BlockName, CutToTwentyFourCharacters) {
    struct Case {
        uint32_t pid;
        const char* name;
    };
    const Case cases[] = {
        {0x8, "Zandrovelmist:Call:8:1"},          {0x9C4, "Zandrovelmist:Call:9C4:1"},
        {0x1A2C, "Zandrovelmist:Call:1A2C:"},     {0xABCDE, "Zandrovelmist:Call:ABCDE"},
        {0xABCDEF12, "Zandrovelmist:Call:ABCDE"}, {0, "Zandrovelmist:Call:0:1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlockName(c.pid), c.name) << std::hex << c.pid;
        EXPECT_LE(BlockName(c.pid).size(), kBlockNameLength);
    }
}

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(uint8_t(b));
    return v;
}

// Every record type written after a one-byte record so that it starts at an odd position.
TEST(BlockWriter, EveryRecordTypeAtOddPositions) {
    std::vector<uint8_t> block(kBlockSize, 0xEE);
    BlockWriter w(block);
    const uint8_t one[] = {0xAB};
    ASSERT_TRUE(w.AppendWrite(0x04E0, one));  // 12 + 1 = 13 bytes: everything after is odd
    ASSERT_TRUE(w.AppendRead(0x0564, 4, 0x11223344));
    ASSERT_TRUE(w.AppendAddressRead(0x20A43000, 2));
    const uint8_t two[] = {1, 2};
    ASSERT_TRUE(w.AppendAddressWrite(0x20A43010, two));
    ASSERT_TRUE(w.AppendVariableRead(107));
    ASSERT_TRUE(w.AppendVariableWrite(108, {1, 2, 3, 4, 5, 6, 7, 8}));
    const uint8_t pat[] = {9, 8, 7};
    ASSERT_TRUE(w.AppendMemorySearch(0x100, 0x50, pat));
    w.Terminate();

    const std::vector<uint8_t> expected = [&] {
        std::vector<uint8_t> e;
        auto add = [&](std::initializer_list<int> l) {
            auto b = Bytes(l);
            e.insert(e.end(), b.begin(), b.end());
        };
        add({2, 0, 0, 0, 0xE0, 0x04, 0, 0, 1, 0, 0, 0, 0xAB});
        add({1, 0, 0, 0, 0x64, 0x05, 0, 0, 4, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0});
        add({3, 0, 0, 0, 0x00, 0x30, 0xA4, 0x20, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        add({4, 0, 0, 0, 0x10, 0x30, 0xA4, 0x20, 2, 0, 0, 0, 1, 2});
        add({5, 0, 0, 0, 107, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        add({6, 0, 0, 0, 108, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
        add({7, 0, 0, 0, 0, 1, 0, 0, 0x50, 0, 0, 0, 3, 0, 0, 0, 9, 8, 7});
        add({0, 0, 0, 0});
        return e;
    }();
    ASSERT_EQ(w.Used() + 4, expected.size());
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + long(expected.size())), expected);
    EXPECT_EQ(block[expected.size()], 0xEE) << "nothing written past the terminator";

    BlockWalker walk(block);
    const RecordType order[] = {RecordType::kWrite,        RecordType::kRead,         RecordType::kAddressRead,
                                RecordType::kAddressWrite, RecordType::kVariableRead, RecordType::kVariableWrite,
                                RecordType::kMemorySearch};
    Record r;
    for (RecordType t : order) {
        ASSERT_EQ(walk.Next(r), Step::kRecord);
        EXPECT_EQ(r.type, t);
    }
    EXPECT_EQ(r.fields[0], 0x100u);
    EXPECT_EQ(r.fields[1], 0x50u);
    EXPECT_EQ(r.payloadSize, 3u);
    EXPECT_EQ(walk.Next(r), Step::kTerminator);
}

TEST(BlockWriter, FillLimitKeepsRoomForTheTerminator) {
    std::vector<uint8_t> block(kBlockSize);
    {
        BlockWriter w(block);
        EXPECT_TRUE(w.AppendRead(0, 32492, 0));  // 16 + 32492 + 4 = 0x7F00
        EXPECT_EQ(w.Used(), 16u + 32492u);
    }
    {
        BlockWriter w(block);
        EXPECT_FALSE(w.AppendRead(0, 32493, 0));
        EXPECT_EQ(w.Used(), 0u);
        EXPECT_FALSE(w.AppendRead(0, 0xFFFFFFF0u, 0)) << "a size that would wrap around";
        ASSERT_TRUE(w.AppendRead(0, 100, 0));
        EXPECT_FALSE(w.AppendRead(0, 32492 - 100, 0));
        EXPECT_EQ(w.Used(), 116u);
    }
}

TEST(BlockWalker, ReportsRecordsThatRunPastTheEnd) {
    std::vector<uint8_t> block(kBlockSize);
    BlockWriter w(block, kBlockSize);
    ASSERT_TRUE(w.AppendRead(0x20, 4, 0));
    w.Terminate();

    // Header cut: only 10 bytes of the read record are in a block of 10 bytes.
    {
        BlockWalker walk(std::span<const uint8_t>(block.data(), 10));
        Record r;
        EXPECT_EQ(walk.Next(r), Step::kTruncated);
        EXPECT_EQ(walk.Cursor(), 0u);
    }
    // Payload cut: header present, payload one byte short.
    {
        BlockWalker walk(std::span<const uint8_t>(block.data(), 19));
        Record r;
        EXPECT_EQ(walk.Next(r), Step::kTruncated);
    }
    // A payload size that would wrap the position around.
    {
        StoreU32(block.data() + 8, 0xFFFFFFF8u);
        BlockWalker walk(block);
        Record r;
        EXPECT_EQ(walk.Next(r), Step::kTruncated);
    }
    // Fewer than four bytes left for a type word.
    {
        std::vector<uint8_t> tiny(3);
        BlockWalker walk(tiny);
        Record r;
        EXPECT_EQ(walk.Next(r), Step::kTruncated);
    }
}

TEST(BlockWalker, TypeWordMatching) {
    std::vector<uint8_t> block(64);
    StoreU32(block.data(), 0x00010000u);  // high half set, low half 0
    Record r;
    EXPECT_EQ(BlockWalker(block, TypeMatch::kWholeWord).Next(r), Step::kUnknownType);
    EXPECT_EQ(BlockWalker(block, TypeMatch::kLow16).Next(r), Step::kTerminator);
    StoreU32(block.data(), 8);
    EXPECT_EQ(BlockWalker(block).Next(r), Step::kUnknownType);
    EXPECT_EQ(r.typeWord, 8u);
}

}  // namespace
}  // namespace protocol
