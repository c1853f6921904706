// Variable-backed offsets: conversions into their cells, the selector alternatives of the four
// blocks, the flag offsets and the text copies, against fake memory and panel services.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "module/variable_offsets.h"
#include "serving_fixture.h"

namespace module {
namespace {

class VariableOffsetsTest : public testing::ServingTest {
protected:
    // The answer's bytes, checked to be a module-owned value.
    std::vector<uint8_t> Resolve(uint32_t offset) {
        auto answer = ResolveVariableBacked(offset, context);
        EXPECT_TRUE(answer.has_value()) << std::hex << offset;
        if (!answer) return {};
        EXPECT_EQ(answer->kind, Resolved::Kind::kModule);
        last = *answer;
        return {answer->bytes.begin(), answer->bytes.end()};
    }
    int64_t ResolveSigned(uint32_t offset) {
        const std::vector<uint8_t> bytes = Resolve(offset);
        uint64_t v = 0;
        for (size_t i = 0; i < bytes.size(); ++i) v |= uint64_t(bytes[i]) << (8 * i);
        const unsigned bits = unsigned(8 * bytes.size());
        if (bits < 64 && (v >> (bits - 1)) & 1) v |= ~uint64_t(0) << bits;
        return int64_t(v);
    }
    void SetSelector(uint8_t value) { memory.Map(kSelectorByteAddress, 1, value); }
    uint32_t MapText(uint32_t address, const std::vector<uint8_t>& bytes) {
        auto& region = memory.Map(address, uint32_t(bytes.size()));
        std::memcpy(region.data(), bytes.data(), bytes.size());
        return address;
    }

    Resolved last;
};

TEST_F(VariableOffsetsTest, ConvertsIntoTheCellOfTheEntrysWidth) {
    struct Case {
        uint32_t offset;
        uint8_t selector;
        uint32_t id;
        double v;
        size_t width;
        int64_t expected;
    };
    const Case cases[] = {
        {0x07CC, 0, 107, 90.0, 4, 16384},
        {0x07CC, 0, 107, 359.99, 4, 65534},
        {0x0842, 0, 65, 100.0, 2, int16_t(0xFFE9)},
        {0x0896, 0, 136, 57.9, 2, 57},
        {0x0896, 1, 625, 50.0, 2, 8192},
        {0x08BE, 1, 567, 1000.0, 2, 5380},
        {0x08BE, 1, 567, 3000.0, 2, 16384},  // 26548.1 held at the ceiling
        {0x08F0, 0, 414, 491.67, 4, 0},
        {0x08F0, 0, 414, 492.67, 4, 9102},  // 1 F above freezing: 5/9 C
        {0x08A0, 0, 139, 2.5, 2, 155},      // T x 62
        {0x08D8, 0, 732, 1000.0, 4, 25},    // T x 0.025
        {0x08D4, 0, 153, -0.5, 4, -1638},   // R x 3276.8 keeps the integer part of a negative
        {0x0B4C, 0, 2, 2000.0, 2, 8},
        {0x07E2, 0, 116, 70000.0, 2, 4464},  // low 16 bits, no saturation
        {0x3100, 0, 361, -1.0, 1, -1},
        {0x0BA8, 0, 302, -2.9, 4, -2},
        {0x0A20, 3, 492, 491.67 + 1.8, 4, 16384},  // a selector byte is no matter without a second id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "offset 0x" << c.offset << " v " << c.v);
        SetSelector(c.selector);
        services.SetDouble(c.id, c.v);
        services.lookups.clear();
        EXPECT_EQ(ResolveSigned(c.offset), c.expected);
        EXPECT_EQ(last.bytes.size(), c.width);
        EXPECT_EQ(services.lookups, std::vector<uint32_t>{c.id});
    }
}

TEST_F(VariableOffsetsTest, AnswersTheScratchCellOfItsWidth) {
    services.SetDouble(67, 1.0);
    Resolve(0x036C);
    EXPECT_EQ(last.bytes.data(), state->cell8.data());
    Resolve(0x05D8);
    EXPECT_EQ(last.bytes.data(), state->cell16.data());
    Resolve(0x02C8);
    EXPECT_EQ(last.bytes.data(), state->cell32.data());
    Resolve(0x02CC);
    EXPECT_EQ(last.bytes.data(), state->cell64.data());
    Resolve(0x30D8);
    EXPECT_EQ(last.bytes.data(), state->defaultCell.data());
}

TEST_F(VariableOffsetsTest, VariablesTheSimulatorLeavesAloneConvertZero) {
    SetSelector(1);
    struct Case {
        uint32_t offset;
        int64_t expected;
    };
    const Case cases[] = {{0x02C8, 0}, {0x07CC, 0},     {0x08A0, 0},        {0x3118, 0},
                          {0x02CC, 0}, {0x08BE, -5203}, {0x08F0, -4475289}, {0x30D8, 0}};
    for (const Case& c : cases) EXPECT_EQ(ResolveSigned(c.offset), c.expected) << std::hex << c.offset;
}

TEST_F(VariableOffsetsTest, RawAndLowCopyTheValueField) {
    const uint8_t value[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    services.SetBytes(83, value);
    EXPECT_EQ(Resolve(0x02CC), std::vector<uint8_t>(value, value + 8));
    services.SetLow32(870, 0x12345678);
    EXPECT_EQ(Resolve(0x3118), (std::vector<uint8_t>{0x78, 0x56}));
    services.SetLow32(743, 0x1FE);
    EXPECT_EQ(Resolve(0x2F80), std::vector<uint8_t>{0xFE});
}

TEST_F(VariableOffsetsTest, Truncate64FillsTheDefaultCell) {
    services.SetDouble(348, -1.5);
    EXPECT_EQ(Resolve(0x30D8), std::vector<uint8_t>(8, 0xFF));
    // Outside the int64 range the low 64 bits of the exact integer remain.
    services.SetDouble(348, 1.5 * 9223372036854775808.0);
    EXPECT_EQ(Resolve(0x30D8), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xC0}));
    services.SetDouble(348, 1e300);  // a multiple of 2^64
    EXPECT_EQ(Resolve(0x30D8), std::vector<uint8_t>(8, 0));
}

TEST_F(VariableOffsetsTest, SelectorDecidesOnlyWhenReadable) {
    services.SetDouble(136, 57.9);
    services.SetDouble(625, 50.0);
    EXPECT_EQ(ResolveSigned(0x0896), 57);  // no memory at the selector's address: selector 0
    SetSelector(0x80);
    EXPECT_EQ(ResolveSigned(0x0896), 8192);
    SetSelector(0);
    EXPECT_EQ(ResolveSigned(0x0896), 57);
}

// Typed from the documented rows, independent of the table's layout.
TEST_F(VariableOffsetsTest, RowsLookUpTheirVariables) {
    struct Case {
        uint32_t offset;
        uint8_t selector;
        uint32_t id;
        size_t width;
    };
    const Case cases[] = {
        {0x0B74, 0, 289, 4},
        {0x0B78, 0, 290, 4},
        {0x0B90, 0, 296, 4},
        {0x0BA4, 0, 301, 4},
        {0x0BA8, 0, 302, 4},
        // block 3
        {0x09BC, 0, 198, 2},
        {0x09C2, 0, 202, 2},
        {0x09C4, 0, 201, 2},
        {0x09C6, 0, 206, 2},
        {0x09C6, 1, 663, 2},
        {0x09C8, 1, 662, 2},
        {0x09EC, 0, 212, 2},
        {0x09EE, 0, 214, 2},
        {0x09EE, 1, 587, 2},
        {0x0A04, 0, 223, 4},
        {0x0A08, 0, 736, 4},
        {0x0A18, 0, 216, 8},
        {0x0A18, 1, 493, 8},
        {0x0A20, 0, 492, 4},
        {0x0A28, 0, 901, 4},
        {0x0A48, 0, 208, 8},
        // first and last positions of blocks 1, 2 and 4
        {0x088C, 0, 128, 2},
        {0x0918, 0, 138, 8},
        {0x0924, 0, 163, 2},
        {0x09B0, 0, 173, 8},
        {0x0A54, 0, 233, 2},
        {0x0AE0, 0, 243, 8},
        {0x0AB0, 1, 532, 8},
        // single entries
        {0x0F48, 0, 75, 2},
        {0x11D0, 0, 350, 2},
        {0x132C, 0, 848, 4},
        {0x2F78, 0, 80, 8},
        {0x3107, 0, 21, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "offset 0x" << c.offset);
        SetSelector(c.selector);
        services.lookups.clear();
        EXPECT_EQ(Resolve(c.offset).size(), c.width);
        EXPECT_EQ(services.lookups, std::vector<uint32_t>{c.id});
    }
}

TEST_F(VariableOffsetsTest, OffsetsTheTablesDoNotListAreNotVariableBacked) {
    for (uint32_t offset : {0x0888u, 0x0920u, 0x09B8u, 0x0A50u, 0x0A52u, 0x0A62u, 0x07CDu, 0x07F0u, 0x3001u, 0x3123u,
                            0x3301u, 0x10000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(ResolveVariableBacked(offset, context).has_value()) << std::hex << offset;
    }
    EXPECT_TRUE(services.lookups.empty());
}

TEST_F(VariableOffsetsTest, EqualityFlagsCompareExactlyAndClearTheCell) {
    struct Case {
        double v;
        int64_t at0BAC, at0BAE, at0BB0;
    };
    const Case cases[] = {
        {3.0, 1, 0, 0}, {2.0, 0, 1, 0}, {1.0, 0, 0, 1}, {0.0, 0, 0, 0}, {2.0000000000000004, 0, 0, 0}};
    for (const Case& c : cases) {
        services.SetDouble(354, c.v);
        state->cell16 = {0xAB, 0xCD};
        EXPECT_EQ(ResolveSigned(0x0BAC), c.at0BAC) << c.v;
        EXPECT_EQ(ResolveSigned(0x0BAE), c.at0BAE) << c.v;
        EXPECT_EQ(ResolveSigned(0x0BB0), c.at0BB0) << c.v;
    }
}

TEST_F(VariableOffsetsTest, FlagBytesSetABitPerVariableAtOne) {
    const std::vector<uint32_t> ids3122 = {874, 875, 876, 877, 878, 881, 879, 880};
    for (uint32_t id : ids3122) services.SetDouble(id, 1.0);
    services.lookups.clear();
    EXPECT_EQ(Resolve(0x3122), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(services.lookups, ids3122);

    for (uint32_t id : ids3122) services.SetDouble(id, 0.0);
    services.SetDouble(880, 1.0);
    EXPECT_EQ(Resolve(0x3122), std::vector<uint8_t>{0x01});
    services.SetDouble(880, 0.0);
    services.SetDouble(881, 1.0);
    services.SetDouble(874, 1.0000000000000002);
    EXPECT_EQ(Resolve(0x3122), std::vector<uint8_t>{0x04});

    services.SetDouble(894, 1.0);
    services.SetDouble(891, 1.0);
    services.lookups.clear();
    EXPECT_EQ(Resolve(0x3125), std::vector<uint8_t>{0x09});
    EXPECT_EQ(services.lookups, (std::vector<uint32_t>{891, 892, 893, 894}));
}

TEST_F(VariableOffsetsTest, TextFlagsFromTextsAndIntegers) {
    services.SetLow32(47, MapText(0x00500000, {'A', 'B', 'C', 0}));
    services.SetLow32(56, MapText(0x00510000, {0}));
    services.SetLow32(19, 0);
    services.SetLow32(46, 65);
    services.SetLow32(55, 2);
    services.lookups.clear();
    EXPECT_EQ(ResolveSigned(0x3300), 0x0052);
    EXPECT_EQ(services.lookups, (std::vector<uint32_t>{46, 55, 47, 56, 19}));

    struct Case {
        int32_t at46, at55;
        uint32_t text56;  // address of variable 56's text
        int64_t expected;
    };
    const Case cases[] = {
        {-65, 0, 0x00510000, 0x0002 | 0x40},  // odd but negative: no 0x10; -65 / 64 = -1 is odd
        {64, 1, 0x00510000, 0x0002 | 0x40 | 0x20},
        {-1, 3, 0x00500001, 0x0002 | 0x04 | 0x20},  // -1 / 64 = 0
        {128, 0, 0x00600000, 0x0002},               // unreadable text: empty
    };
    for (const Case& c : cases) {
        services.SetLow32(46, uint32_t(c.at46));
        services.SetLow32(55, uint32_t(c.at55));
        services.SetLow32(56, c.text56);
        EXPECT_EQ(ResolveSigned(0x3300), c.expected) << c.at46 << " " << c.at55;
    }
}

// A simulator that rewrites the id field of the records it fills in.
class IdRewritingServices final : public platform::FakePanelServices {
public:
    void LookupVariable(platform::ModuleVariableRecord& record) override {
        FakePanelServices::LookupVariable(record);
        record.id = 0;
    }
};

TEST_F(VariableOffsetsTest, TextFlagsTakeEachResultByLookupOrderNotByTheRecordsId) {
    IdRewritingServices rewriting;
    ModuleContext rewritingContext{*state, memory, rewriting, log};
    for (platform::FakePanelServices* s : {&services, static_cast<platform::FakePanelServices*>(&rewriting)}) {
        s->SetLow32(47, MapText(0x00500000, {'A', 'B', 'C', 0}));
        s->SetLow32(56, MapText(0x00510000, {0}));
        s->SetLow32(19, MapText(0x00520000, {'Z', 0}));
        s->SetLow32(46, 65);
        s->SetLow32(55, 3);
    }
    const int64_t expected = ResolveSigned(0x3300);
    EXPECT_EQ(expected, 0x0002 | 0x0008 | 0x0010 | 0x0020 | 0x0040);
    const auto answer = ResolveVariableBacked(0x3300, rewritingContext);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->bytes[0] | (answer->bytes[1] << 8), expected);
}

TEST_F(VariableOffsetsTest, TextOffsetsCopySixBytesIntoAFreshTextCopy) {
    services.SetLow32(47, MapText(0x00500000, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
    const std::vector<uint8_t> first = Resolve(0x3000);
    EXPECT_EQ(first, (std::vector<uint8_t>{'A', 'B', 'C', 'D', 'E', 'F'}));
    const std::vector<uint8_t> second = Resolve(0x3006);
    EXPECT_EQ(second, first);
    ASSERT_TRUE(state->textCopy);
    EXPECT_EQ(last.bytes.data(), state->textCopy->data());

    struct Case {
        uint32_t offset;
        uint32_t id;
        uint32_t address;
        std::vector<uint8_t> expected;
    };
    memory.Map(0, 16, 'Z');              // never read through address 0
    MapText(0x00700000, {'x', 'y', 0});  // the region ends after three bytes
    MapText(0xFFFFFFFE, {'P', 'Q'});     // the top of the address space
    const Case cases[] = {
        {0x301F, 56, 0x00700000, {'x', 'y', 0, 0, 0, 0}},
        {0x3025, 56, 0x00700001, {'y', 0, 0, 0, 0, 0}},
        {0x303E, 19, 0, {0, 0, 0, 0, 0, 0}},
        {0x3044, 19, 0x00600000, {0, 0, 0, 0, 0, 0}},
        {0x3044, 19, 0xFFFFFFFE, {'P', 'Q', 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        services.SetLow32(c.id, c.address);
        EXPECT_EQ(Resolve(c.offset), c.expected) << std::hex << c.offset << " at " << c.address;
        EXPECT_EQ(last.bytes.data(), state->textCopy->data());
    }
}

TEST_F(VariableOffsetsTest, FailedTextCopyAllocationAnswersTheZeroedDefaultCell) {
    services.SetLow32(47, MapText(0x00500000, {'A', 'B', 'C', 0}));
    Resolve(0x3000);
    state->defaultCell.fill(0xAA);
    const Resolved answer = ResolveTextOffset(47, context,
                                              [] { return std::unique_ptr<std::array<uint8_t, kTextCopySize>>(); });
    EXPECT_EQ(answer.bytes.data(), state->defaultCell.data());
    EXPECT_EQ(std::vector<uint8_t>(answer.bytes.begin(), answer.bytes.end()), std::vector<uint8_t>(8, 0));
    EXPECT_FALSE(state->textCopy);
}

}  // namespace
}  // namespace module
