// The regions a batch remembers: every region it meets is asked for once, however many there are,
// wide ones found again at any of their pages, and a batch that meets more than it can keep still
// answers rightly.
#include "platform/sim_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sim_memory_fake.h"

namespace platform {
namespace {

// Stripes of one page each, kStride apart with unreadable memory between; above them wide regions
// of kWidePages pages. Stripe k's bytes all hold k's low byte, wide region j's all hold 0xA0 + j.
class StripesMemory final : public SimMemory {
public:
    static constexpr uint32_t kBase = 0x40000000;
    static constexpr uint32_t kStride = 0x2000;
    static constexpr uint32_t kStripes = SimMemory::kBatchRegions + 64;
    static constexpr uint32_t kWideBase = 0x60000000;
    static constexpr uint32_t kWidePages = 40;
    static constexpr uint32_t kWideStride = 0x80000;
    static constexpr uint32_t kWide = 8;

    StripesMemory() : stripes_(size_t(kStripes) * 0x1000), wide_(size_t(kWide) * kWidePages * 0x1000) {
        for (uint32_t k = 0; k < kStripes; ++k)
            std::fill_n(stripes_.begin() + ptrdiff_t(k) * 0x1000, 0x1000, uint8_t(k));
        for (uint32_t j = 0; j < kWide; ++j)
            std::fill_n(wide_.begin() + ptrdiff_t(j) * kWidePages * 0x1000, kWidePages * 0x1000, uint8_t(0xA0 + j));
    }
    static uint32_t Stripe(uint32_t k) { return kBase + k * kStride; }
    static uint32_t Wide(uint32_t j, uint32_t page) { return kWideBase + j * kWideStride + page * 0x1000 + 3; }

    MemoryRegion Query(uint32_t address) override {
        if (address >= kBase && address < uint64_t(kBase) + uint64_t(kStripes) * kStride) {
            const uint32_t k = (address - kBase) / kStride;
            const uint64_t base = Stripe(k);
            if (address - base < 0x1000) return {base, base + 0x1000, stripes_.data() + size_t(k) * 0x1000, true, true};
            return {base + 0x1000, base + kStride, nullptr, false, false};
        }
        if (address >= kWideBase && address < uint64_t(kWideBase) + kWide * kWideStride) {
            const uint32_t j = (address - kWideBase) / kWideStride;
            const uint64_t base = kWideBase + uint64_t(j) * kWideStride;
            const uint64_t end = base + kWidePages * 0x1000;
            if (address < end) return {base, end, wide_.data() + size_t(j) * kWidePages * 0x1000, true, false};
            return {end, base + kWideStride, nullptr, false, false};
        }
        const uint64_t page = address & ~uint64_t(0xFFF);
        return {page, page + 0x1000, nullptr, false, false};
    }

private:
    std::vector<uint8_t> stripes_;
    std::vector<uint8_t> wide_;
};

TEST(BatchRegionsTest, EveryRegionMetIsAskedForOnceInAnyOrder) {
    StripesMemory memory;
    const SimMemory::Batch batch(memory);
    constexpr uint32_t kMet = 1000;
    for (int round = 0; round < 3; ++round) {
        for (uint32_t i = 0; i < kMet; ++i) {
            const uint32_t k = i * 37 % kMet;  // not in address order
            const uint8_t* byte = memory.Reach(StripesMemory::Stripe(k) + i % 0x1000, 1, Access::kRead);
            ASSERT_NE(byte, nullptr);
            EXPECT_EQ(*byte, uint8_t(k));
        }
        EXPECT_EQ(memory.QueryCount(), kMet);
    }
    // A wide region is found again at every page, also below where it was first met, and keeps
    // its protection.
    for (uint32_t page : {20u, 39u, 0u, 7u, 33u})
        for (uint32_t j = 0; j < StripesMemory::kWide; ++j) {
            const uint8_t* byte = memory.Reach(StripesMemory::Wide(j, page), 4, Access::kRead);
            ASSERT_NE(byte, nullptr);
            EXPECT_EQ(*byte, uint8_t(0xA0 + j));
            EXPECT_EQ(memory.Reach(StripesMemory::Wide(j, page), 4, Access::kWrite), nullptr);
        }
    EXPECT_EQ(memory.QueryCount(), kMet + StripesMemory::kWide);
    // The gaps are remembered as unreadable.
    EXPECT_EQ(memory.Reach(StripesMemory::Stripe(5) + 0x1800, 1, Access::kRead), nullptr);
    EXPECT_EQ(memory.Reach(StripesMemory::Stripe(5) + 0x1FFF, 2, Access::kRead), nullptr);
}

TEST(BatchRegionsTest, MoreRegionsThanABatchKeepsAreAskedForAgainAndAnsweredRightly) {
    StripesMemory memory;
    {
        const SimMemory::Batch batch(memory);
        for (uint32_t k = 0; k < StripesMemory::kStripes; ++k)
            ASSERT_TRUE(memory.Region(StripesMemory::Stripe(k)).readable);
        EXPECT_EQ(memory.QueryCount(), StripesMemory::kStripes);
        for (uint32_t k = 0; k < StripesMemory::kStripes; ++k) {
            const uint8_t* byte = memory.Reach(StripesMemory::Stripe(k) + 9, 1, Access::kWrite);
            ASSERT_NE(byte, nullptr);
            EXPECT_EQ(*byte, uint8_t(k));
        }
        // The first kBatchRegions are kept; those beyond are asked for at each use.
        EXPECT_EQ(memory.QueryCount(), StripesMemory::kStripes + (StripesMemory::kStripes - SimMemory::kBatchRegions));
    }
    // The next batch starts afresh.
    const SimMemory::Batch batch(memory);
    const uint64_t before = memory.QueryCount();
    EXPECT_TRUE(memory.Region(StripesMemory::Stripe(0)).readable);
    EXPECT_EQ(memory.QueryCount(), before + 1);
}

// Pages at the same place of different 32 MiB stretches (modules are loaded at round addresses)
// must not take each other's place in the batch: met in turn, each is still asked for once.
TEST(BatchRegionsTest, PagesAtRoundAddressesAreEachAskedForOnce) {
    FakeSimMemory memory;
    constexpr uint32_t kStretch = 0x02000000;
    constexpr uint32_t kPages = 96;
    for (uint32_t k = 0; k < kPages; ++k) memory.Map(k * kStretch + 0x1000, 0x1000, uint8_t(k));
    const SimMemory::Batch batch(memory);
    const uint64_t before = memory.QueryCount();
    for (int round = 0; round < 3; ++round)
        for (uint32_t k = 0; k < kPages; ++k) {
            const uint8_t* byte = memory.Reach(k * kStretch + 0x1000 + uint32_t(round), 1, Access::kRead);
            ASSERT_NE(byte, nullptr);
            EXPECT_EQ(*byte, uint8_t(k));
        }
    EXPECT_EQ(memory.QueryCount() - before, kPages);
}

// A region that reaches the end of the address space, and one read-only below it: the ranges that
// fit are reached from what the batch keeps, those that run past the end or write into read-only
// bytes are not, and the regions come back as the memory manager gave them.
TEST(BatchRegionsTest, RangesAtTheEndOfTheAddressSpaceAndReadOnlyRegions) {
    FakeSimMemory memory;
    memory.Map(0xFFFFF000, 0x1000, 0x77);
    memory.Map(0xFFFF0000, 0x1000, 0x66, /*writable=*/false);
    const SimMemory::Batch batch(memory);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(memory.Reach(0xFFFFFFFC, 4, Access::kWrite), memory.At(0xFFFFFFFC));
        EXPECT_EQ(memory.Reach(0xFFFFFFFF, 1, Access::kRead), memory.At(0xFFFFFFFF));
        EXPECT_EQ(memory.Reach(0xFFFFFFFD, 4, Access::kRead), nullptr);
        EXPECT_EQ(memory.Reach(0xFFFFF000, 0, Access::kRead), nullptr);
        EXPECT_EQ(memory.Reach(0xFFFF0010, 8, Access::kRead), memory.At(0xFFFF0010));
        EXPECT_EQ(memory.Reach(0xFFFF0010, 8, Access::kWrite), nullptr);
        EXPECT_EQ(memory.Reach(0xFFFF0FFE, 4, Access::kRead), nullptr);  // into the gap above
    }
    const MemoryRegion top = memory.Region(0xFFFFFFFF);
    EXPECT_EQ(top.base, 0xFFFFF000u);
    EXPECT_EQ(top.end, kAddressSpaceEnd);
    EXPECT_TRUE(top.writable);
    const MemoryRegion readOnly = memory.Region(0xFFFF0000);
    EXPECT_TRUE(readOnly.readable);
    EXPECT_FALSE(readOnly.writable);
    const MemoryRegion gap = memory.Region(0xFFFF1000);
    EXPECT_FALSE(gap.readable);
    EXPECT_EQ(gap.bytes, nullptr);
    EXPECT_EQ(gap.end, 0xFFFFF000u);
}

}  // namespace
}  // namespace platform
