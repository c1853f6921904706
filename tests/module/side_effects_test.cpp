// Write side effects: a write resolves its offset as the request servicing does, the client's
// bytes land in the cell, and the cell's new content becomes simulator events.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "module/offset_map.h"
#include "module/side_effects.h"
#include "serving_fixture.h"

namespace module {
namespace {

using Event = platform::FakePanelServices::Event;
using Events = std::vector<Event>;

class SideEffectsTest : public testing::ServingTest {
protected:
    // One write record: resolve, copy the client's bytes (cut to the value's bounds), side effects.
    Events Write(uint32_t offset, std::vector<uint8_t> bytes) {
        state->operationKind = OperationKind::kWrite;
        const Resolved answer = ResolveOffset(offset, context);
        EXPECT_EQ(answer.kind, Resolved::Kind::kModule) << std::hex << offset;
        std::copy_n(bytes.begin(), std::min(bytes.size(), answer.bytes.size()), answer.bytes.begin());
        services.events.clear();
        services.lookups.clear();
        RunWriteSideEffects(offset, context);
        return services.events;
    }
    static std::vector<uint8_t> Le32(int32_t v) {
        return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(uint32_t(v) >> 24)};
    }
};

TEST_F(SideEffectsTest, RulesTurnTheCellIntoEvents) {
    struct Case {
        uint32_t offset;
        std::vector<uint8_t> bytes;
        Events expected;
    };
    const Case cases[] = {
        // on/off: any value but 0 is on, negative ones included
        {0x07C0, Le32(0), {{0x10119, 0}}},
        {0x07C0, Le32(1), {{0x10111, 0}}},
        {0x07C0, Le32(-1), {{0x10111, 0}}},
        {0x07C0, Le32(INT32_MIN), {{0x10111, 0}}},
        {0x05D8, {0x00, 0x80}, {{0x10201, 0}}},
        {0x05D8, {0x00, 0x00}, {{0x10202, 0}}},
        {0x0808, Le32(0), {{0x10216, 0}}},
        // scaled by the rounding function
        {0x07CC, Le32(65535), {{0x101FA, 360}}},
        {0x07CC, Le32(100), {{0x101FA, 1}}},
        {0x07CC, Le32(-1000), {{0x101FA, -5}}},
        {0x07E8, Le32(65535), {{0x101F6, 100}}},
        {0x07D4, Le32(65535), {{0x1024C, 3}}},
        // value and negated value, widened with the sign
        {0x07E2, {0xFF, 0xFF}, {{0x10333, -1}}},
        {0x0BB6, {0xFF, 0xFF}, {{0x1009F, 1}}},
        {0x0BB6, {0x00, 0x80}, {{0x1009F, 32768}}},
        {0x0BB2, {0x34, 0x12}, {{0x1009E, 0x1234}}},
        {0x0BC0, {0x02, 0x00}, {{0x100AA, 2}}},
        {0x0A58, {0x10, 0x00}, {{0x10182, 16}}},
        {0x3100, {0x80}, {{0x102BE, -128}}},
        {0x3104, {0x7F}, {{0x102BD, 127}}},
        {0x3120, {0xFE, 0xFF}, {{0x10393, -2}}},
        // equals 1: only exactly 1 is on
        {0x3105, {1}, {{0x1012D, 0}}},
        {0x3105, {2}, {{0x10128, 0}}},
        {0x3107, {0}, {{0x1012C, 0}}},
        // flag bits: bit 3 first, bits 4 to 7 ignored
        {0x3123, {0x0F}, {{0x10344, 0}, {0x1038C, 0}, {0x10390, 0}, {0x10394, 0}}},
        {0x3123, {0x10}, {}},
        {0x3123, {0x8F}, {{0x10344, 0}, {0x1038C, 0}, {0x10390, 0}, {0x10394, 0}}},
        {0x3123, {0x05}, {{0x1038C, 0}, {0x10394, 0}}},
        // offsets that are no controls
        {0x02C8, Le32(1), {}},
        {0x0BAC, {1, 0}, {}},
        {0x3001, {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "offset 0x" << c.offset);
        EXPECT_EQ(Write(c.offset, c.bytes), c.expected);
    }
}

TEST_F(SideEffectsTest, ToggleRaisesItsEventOnlyWhenTheVariableDiffers) {
    struct Case {
        uint32_t offset;
        uint32_t variable;
        double v;
        std::vector<uint8_t> bytes;
        Events expected;
    };
    const Case cases[] = {
        {0x07BC, 103, 5.7, Le32(5), {}},
        {0x07BC, 103, 5.7, Le32(6), {{0x1002C, 0}}},
        {0x07C4, 105, -1.9, Le32(-1), {}},
        {0x07C4, 105, -1.9, Le32(-2), {{0x100C1, 0}}},
        {0x0810, 123, 4294967297.0, Le32(1), {}},  // the low 32 bits are compared
        {0x3101, 363, 258.0, {2}, {}},             // the low 8 bits are compared
        {0x3101, 363, 258.0, {3}, {{0x102C2, 0}}},
        {0x3103, 740, 0.0, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "offset 0x" << c.offset << " v " << c.v);
        services.SetDouble(c.variable, c.v);
        EXPECT_EQ(Write(c.offset, c.bytes), c.expected);
        EXPECT_EQ(services.lookups, std::vector<uint32_t>{c.variable});
    }
}

TEST_F(SideEffectsTest, FlagVariablesRaiseOneEventPerMismatch) {
    const std::vector<uint32_t> variables = {891, 892, 893, 894};
    const Event mismatch{0x10327, 0};
    for (uint32_t id : variables) services.SetDouble(id, 1.0);
    EXPECT_EQ(Write(0x3125, {0x00}), Events(4, mismatch));
    EXPECT_EQ(services.lookups, variables);
    EXPECT_EQ(Write(0x3125, {0xFF}), Events{});  // bits 4 to 7 ignored

    for (uint32_t id : variables) services.SetDouble(id, 0.0);
    EXPECT_EQ(Write(0x3125, {0x00}), Events{});
    EXPECT_EQ(Write(0x3125, {0x05}), Events(2, mismatch));
    services.SetDouble(894, 0.5);  // neither state
    EXPECT_EQ(Write(0x3125, {0x08}), Events(1, mismatch));
}

TEST_F(SideEffectsTest, ShortWriteKeepsTheRestOfTheCellAndTheRuleReadsItWhole) {
    services.SetDouble(104, 65536.0);  // the cell starts as 00 00 01 00
    EXPECT_EQ(Write(0x07C0, {0x00}), (Events{{0x10111, 0}}));
    EXPECT_EQ(state->cell32, (std::array<uint8_t, 4>{0, 0, 1, 0}));

    services.SetDouble(107, -1.0 / 182.04444444444445);                 // the cell starts as -1: FF FF FF FF
    EXPECT_EQ(Write(0x07CC, {0x00, 0x00}), (Events{{0x101FA, -360}}));  // 0xFFFF0000 * 360/65536
}

}  // namespace
}  // namespace module
