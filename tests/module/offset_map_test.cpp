// Offset resolution: every data area range at both ends, the module's own rules, unmapped offsets.
#include "module/offset_map.h"

#include <gtest/gtest.h>

#include "module/offset_table.h"
#include "serving_fixture.h"

namespace module {
namespace {

using testing::ServingTest;

class OffsetMapTest : public ServingTest {};

// First and last offset of every data area range, with the area position each must answer.
TEST_F(OffsetMapTest, DataAreaRangesAnswerTheirAreaPositions) {
    struct Case {
        uint32_t offset;
        uint32_t position;
    };
    const Case cases[] = {
        {0x0020, 0x0020}, {0x023A, 0x023A}, {0x023B, 0x023C}, {0x023C, 0x0240}, {0x023E, 0x0244}, {0x0248, 0x024E},
        {0x0262, 0x026C}, {0x0264, 0x026C}, {0x0274, 0x0278}, {0x0278, 0x0278}, {0x0280, 0x0280}, {0x02C4, 0x02C4},
        {0x0310, 0x0310}, {0x0330, 0x0318}, {0x0366, 0x034E}, {0x037C, 0x0364}, {0x04B4, 0x04B4}, {0x04DA, 0x04DA},
        {0x0560, 0x0560}, {0x0564, 0x0564}, {0x056C, 0x056C}, {0x0580, 0x0580}, {0x05DC, 0x05D4}, {0x05EE, 0x05E6},
        {0x05F4, 0x05F0}, {0x0609, 0x0605}, {0x085C, 0x085C}, {0x0872, 0x0872}, {0x0874, 0x0874}, {0x0884, 0x0884},
        {0x0888, 0x0884}, {0x0B20, 0x0B20}, {0x0B24, 0x0B24}, {0x0B60, 0x0B60}, {0x0B64, 0x0B64}, {0x0B73, 0x0B73},
        {0x0BB2, 0x0BB2}, {0x0BB4, 0x0BB4}, {0x0BB6, 0x0BB6}, {0x0BB8, 0x0BB6}, {0x0BBA, 0x0BBA}, {0x0BBC, 0x0BBC},
        {0x0BC2, 0x0BC2}, {0x0C01, 0x0C01}, {0x0C18, 0x0C10}, {0x0C1A, 0x0C12}, {0x0C20, 0x0C20}, {0x0C6C, 0x0C6C},
        {0x0C92, 0x0C8A}, {0x0D0C, 0x0D0C}, {0x0D9C, 0x0D9C}, {0x0E8A, 0x0E78}, {0x0E8C, 0x0E8C}, {0x0E92, 0x0E92},
        {0x0E9A, 0x0E9A}, {0x0F08, 0x0F08}, {0x0F1C, 0x0F1C}, {0x0F46, 0x0F46}, {0x0F4A, 0x0F4A}, {0x0F8A, 0x0F8A},
        {0x0F8C, 0x0E7A}, {0x115E, 0x115E}, {0x11C6, 0x11C6}, {0x1274, 0x1274}, {0x3060, 0x3060}, {0x30D0, 0x30D0},
        {0x3127, 0x3127}, {0x3160, 0x3160}, {0x3178, 0x3178}, {0x31D0, 0x31D0}, {0x31E8, 0x31E8}, {0x32FF, 0x32FF},
    };
    for (OperationKind kind : {OperationKind::kRead, OperationKind::kMemorySearch}) {
        state->operationKind = kind;
        for (const Case& c : cases) {
            const Resolved r = ResolveOffset(c.offset, context);
            ASSERT_EQ(r.kind, Resolved::Kind::kSimulator) << std::hex << c.offset;
            EXPECT_EQ(r.simAddress, 0x20A43000u + c.position) << std::hex << c.offset;
        }
    }
    // Writes go to simulator memory too, except for the offsets that take writes in a cell.
    state->operationKind = OperationKind::kWrite;
    for (const Case& c : cases) {
        if (c.offset >= 0x0BB2 && c.offset <= 0x0BBC) continue;
        EXPECT_EQ(ResolveOffset(c.offset, context).simAddress, 0x20A43000u + c.position) << std::hex << c.offset;
    }
}

TEST_F(OffsetMapTest, OffsetsNamedByNothingAnswerAZeroedDefaultCell) {
    const uint32_t unmapped[] = {0x0001, 0x001F, 0x023D, 0x0249, 0x0538, 0x0873,  0x0885,
                                 0x0BB5, 0x0BC1, 0x124E, 0x3301, 0xFFFF, 0x30000, 0xFFFFFFFF};
    for (uint32_t offset : unmapped) {
        state->defaultCell.fill(0xAB);  // what an earlier write left
        const Resolved r = ResolveOffset(offset, context);
        ASSERT_EQ(r.kind, Resolved::Kind::kModule) << std::hex << offset;
        EXPECT_EQ(r.bytes.data(), state->defaultCell.data()) << std::hex << offset;
        EXPECT_EQ(r.bytes.size(), 8u);
        EXPECT_EQ(state->defaultCell, (std::array<uint8_t, 8>{})) << std::hex << offset;
    }
}

TEST_F(OffsetMapTest, CellsAreFilledByTheResolutionThatHandsThemOut) {
    struct Case {
        uint32_t offset;
        std::vector<uint8_t> expected;
        uint8_t* cell;
    };
    const Case cases[] = {
        {0x0000, {1, 0, 0, 0}, state->cell32.data()},
        {0x124C, {0, 0, 0, 0}, state->cell32.data()},
        {0x1250, {0, 0, 0, 0}, state->cell32.data()},
        {0x1254, {0, 0, 0, 0}, state->cell32.data()},
        {0x1258, {0, 0, 0, 0}, state->cell32.data()},
        {0x125C, {0, 0, 0, 0}, state->cell32.data()},
        {0x1260, {0, 0, 0, 0}, state->cell32.data()},
        {0x3123, {0}, state->cell8.data()},
        {0x0BC0, {testing::AreaByte(0x0BC0), testing::AreaByte(0x0BC1)}, state->cell16.data()},
    };
    for (OperationKind kind : {OperationKind::kRead, OperationKind::kWrite}) {
        state->operationKind = kind;
        for (const Case& c : cases) {
            state->cell8.fill(0xEE);
            state->cell16.fill(0xEE);
            state->cell32.fill(0xEE);
            const Resolved r = ResolveOffset(c.offset, context);
            ASSERT_EQ(r.kind, Resolved::Kind::kModule) << std::hex << c.offset;
            EXPECT_EQ(r.bytes.data(), c.cell) << std::hex << c.offset;
            EXPECT_EQ(std::vector<uint8_t>(r.bytes.begin(), r.bytes.end()), c.expected) << std::hex << c.offset;
        }
    }
}

TEST_F(OffsetMapTest, CopyOfUnreadableAreaGivesZero) {
    memory.Unmap(kSimulatorDataArea);
    state->cell16.fill(0xEE);
    const Resolved r = ResolveOffset(0x0BC0, context);
    EXPECT_EQ(r.bytes.data(), state->cell16.data());
    EXPECT_EQ(state->cell16, (std::array<uint8_t, 2>{0, 0}));
}

TEST_F(OffsetMapTest, WritesToControlledAreaOffsetsLandInAZeroed16BitCell) {
    state->operationKind = OperationKind::kWrite;
    for (uint32_t offset : {0x0BB2u, 0x0BB3u, 0x0BB4u, 0x0BB6u, 0x0BB8u, 0x0BBAu, 0x0BBBu, 0x0BBCu}) {
        state->cell16.fill(0xEE);
        const Resolved r = ResolveOffset(offset, context);
        ASSERT_EQ(r.kind, Resolved::Kind::kModule) << std::hex << offset;
        EXPECT_EQ(r.bytes.data(), state->cell16.data());
        EXPECT_EQ(r.bytes.size(), 2u);
        EXPECT_EQ(state->cell16, (std::array<uint8_t, 2>{0, 0})) << std::hex << offset;
    }
}

// Module-owned answers run to the end of their value and no further.
TEST_F(OffsetMapTest, StoreAndHighTableAnswersRunToTheValuesEnd) {
    struct Case {
        uint32_t offset;
        uint8_t* first;
        size_t size;
    };
    const Case cases[] = {
        {0x04E0, state->store.data(), 88},
        {0x0500, state->store.data() + 0x20, 88 - 0x20},
        {0x0537, state->store.data() + 87, 1},
        {0x10000, state->highTable1.data(), 65536},
        {0x1FFFF, state->highTable1.data() + 0xFFFF, 1},
        {0x20000, state->highTable2.data(), 65536},
        {0x2ABCD, state->highTable2.data() + 0xABCD, 65536 - 0xABCD},
        {0x2FFFF, state->highTable2.data() + 0xFFFF, 1},
    };
    for (const Case& c : cases) {
        const Resolved r = ResolveOffset(c.offset, context);
        ASSERT_EQ(r.kind, Resolved::Kind::kModule) << std::hex << c.offset;
        EXPECT_EQ(r.bytes.data(), c.first) << std::hex << c.offset;
        EXPECT_EQ(r.bytes.size(), c.size) << std::hex << c.offset;
    }
}

TEST(OffsetTable, NamesExactlyTheOffsetsItAnswers) {
    static_assert(OffsetTableNames(0x0000) && OffsetTableNames(0x0BC0) && OffsetTableNames(0x3123));
    static_assert(!OffsetTableNames(0x0001) && !OffsetTableNames(0x3300) && !OffsetTableNames(0x30000));
    static_assert(OffsetTableNames(0x0249, 0x0262) && !OffsetTableNames(0x0249, 0x0261));
    SUCCEED();
}

}  // namespace
}  // namespace module
