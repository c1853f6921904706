// Requests as a hostile client makes them: searches of the whole address space, regions that
// continue each other, blocks rewritten while they are served, addresses inside the module's own
// storage, and the memory manager asked once per region per batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "module/request_service.h"
#include "protocol/records.h"
#include "serving_fixture.h"

namespace module {
namespace {

using protocol::BlockWriter;
using protocol::LoadU32;
using protocol::StoreU32;

std::string Hit(uint32_t at) { return "value found at " + std::to_string(int32_t(at)) + "\n"; }

// One buffer reported as several regions that continue each other (as the memory manager
// reports pages of different protection inside one allocation), with a gap below and above.
class SplitMemory final : public platform::SimMemory {
public:
    static constexpr uint32_t kBase = 0x50000000;
    static constexpr uint32_t kPart = 0x1000;
    static constexpr uint32_t kParts = 3;

    platform::MemoryRegion Query(uint32_t address) override {
        if (address < kBase) return {0, kBase, nullptr, false, false};
        if (address >= kBase + kParts * kPart) return {kBase + kParts * kPart, platform::kAddressSpaceEnd};
        const uint32_t part = (address - kBase) / kPart;
        const uint32_t base = kBase + part * kPart;
        const bool writable = part != readOnlyPart;
        return {base, uint64_t(base) + kPart, bytes.data() + part * kPart, true, writable};
    }

    std::vector<uint8_t> bytes = std::vector<uint8_t>(kParts * kPart, 0);
    uint32_t readOnlyPart = 1;
};

class SplitMemoryTest : public ::testing::Test {
protected:
    std::vector<std::string> Search(uint32_t start, uint32_t end, std::vector<uint8_t> pattern) {
        std::vector<uint8_t> block(64, 0);
        BlockWriter(block).AppendMemorySearch(start, end, pattern);
        RequestBlock request(block);
        log.lines.clear();
        EXPECT_EQ(ServeBlock(request, context), 0u);
        return log.lines;
    }
    SplitMemory memory;
    platform::FakePanelServices services;
    testing::RecordingLog log;
    std::unique_ptr<ModuleState> state = std::make_unique<ModuleState>();
    ModuleContext context{*state, memory, services, log};
};

TEST_F(SplitMemoryTest, RangesAndPatternsRunOnAcrossRegionsThatContinueEachOther) {
    constexpr uint32_t kBoundary = SplitMemory::kBase + SplitMemory::kPart;  // part 0 ends, part 1 begins
    std::memcpy(memory.bytes.data() + SplitMemory::kPart - 2, "\x11\x22\x33\x44", 4);
    EXPECT_EQ(Search(kBoundary - 100, kBoundary + 100, {0x11, 0x22, 0x33, 0x44}), (std::vector{Hit(kBoundary - 2)}));
    EXPECT_EQ(Search(kBoundary + 100, kBoundary - 100, {0x11, 0x22, 0x33, 0x44}), (std::vector{Hit(kBoundary - 2)}));

    EXPECT_NE(memory.Reach(kBoundary - 2, 4, platform::Access::kRead), nullptr);
    EXPECT_EQ(memory.Reach(kBoundary - 2, 4, platform::Access::kWrite), nullptr);  // part 1 is read-only
    EXPECT_EQ(memory.Extent(SplitMemory::kBase, 0x8000, platform::Access::kRead), 3 * SplitMemory::kPart);
    EXPECT_EQ(memory.Extent(SplitMemory::kBase + 8, 0x8000, platform::Access::kWrite), SplitMemory::kPart - 8);

    // The last bytes of the buffer: a pattern may not run past them into the gap above.
    const uint32_t top = SplitMemory::kBase + 3 * SplitMemory::kPart;
    memory.bytes[3 * SplitMemory::kPart - 1] = 0x11;
    EXPECT_EQ(Search(top - 1, 0xFFFFFFFF, {0x11, 0x22}), (std::vector<std::string>{}));
    EXPECT_EQ(Search(top - 1, 0xFFFFFFFF, {0x11}), (std::vector{Hit(top - 1)}));
}

TEST_F(SplitMemoryTest, WholeAddressSpaceInBothDirectionsAsksForEachRegionOnce) {
    std::memcpy(memory.bytes.data() + 5, "\xAB\xCD", 2);
    std::memcpy(memory.bytes.data() + 2 * SplitMemory::kPart + 7, "\xAB\xCD", 2);
    const std::vector hits{Hit(SplitMemory::kBase + 5), Hit(SplitMemory::kBase + 2 * SplitMemory::kPart + 7)};
    const uint64_t before = memory.QueryCount();
    EXPECT_EQ(Search(0, 0xFFFFFFFF, {0xAB, 0xCD}), hits);
    EXPECT_LE(memory.QueryCount() - before, 5u);  // gap, three parts, gap
    EXPECT_EQ(Search(0xFFFFFFFF, 0, {0xAB, 0xCD}), (std::vector{hits[1], hits[0]}));
    EXPECT_EQ(Search(0xFFFFFFFF, 0x0000000C, {0xAB}), (std::vector{hits[1], hits[0]}));
    EXPECT_EQ(log.openings, 3);  // one opening of the log per search record
}

class HostileBlockTest : public testing::ServingTest {
protected:
    uint32_t Serve(std::vector<uint8_t>& block) {
        RequestBlock request(block);
        return ServeBlock(request, context);
    }
};

TEST_F(HostileBlockTest, FullBlockOfReadsAsksTheMemoryManagerOncePerRegion) {
    std::vector<uint8_t> block(protocol::kBlockSize, 0);
    BlockWriter writer(block);
    uint32_t records = 0;
    while (writer.AppendRead(0x0020 + records % 0x200, 4, 0)) ++records;
    writer.Terminate();
    const uint64_t before = memory.QueryCount();
    ASSERT_EQ(Serve(block), 1u);
    EXPECT_GT(records, 1000u);
    EXPECT_EQ(memory.QueryCount() - before, 1u);
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 16, block.begin() + 20),
              (std::vector<uint8_t>{Area(0x20), Area(0x21), Area(0x22), Area(0x23)}));
}

TEST_F(HostileBlockTest, SearchesEndAtOnceOverAnyRangeAndLogWithOneOpening) {
    memory.Map(0x60000000, 0x10000, 0xFF);
    std::vector<uint8_t> block(64, 0);
    BlockWriter(block).AppendMemorySearch(0x60000000, 0x6000FFFF, std::vector<uint8_t>{0xFF});
    ASSERT_EQ(Serve(block), 0u);
    EXPECT_EQ(log.lines.size(), 0x10000u);
    EXPECT_EQ(log.lines.front(), Hit(0x60000000));
    EXPECT_EQ(log.lines.back(), Hit(0x6000FFFF));
    EXPECT_EQ(log.openings, 1);

    log.lines.clear();
    BlockWriter(block).AppendMemorySearch(0xFFFFFFFF, 0x0000000C, std::vector<uint8_t>{0x5A, 0xA5, 0x5A});
    ASSERT_EQ(Serve(block), 0u);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(log.openings, 1);  // no hit, no opening
}

// Panel services that run a hook when an event is raised, standing in for a client that rewrites
// its block while the module serves it.
class HookedServices final : public platform::FakePanelServices {
public:
    void TriggerEvent(uint32_t eventId, int32_t parameter) override {
        FakePanelServices::TriggerEvent(eventId, parameter);
        if (hook) hook();
    }
    std::function<void()> hook;
};

TEST_F(HostileBlockTest, RecordRewrittenWhileServedIsServedAsFirstRead) {
    HookedServices hooked;
    ModuleContext hookedContext{*state, memory, hooked, log};
    std::vector<uint8_t> block(protocol::kBlockSize, 0);
    BlockWriter writer(block);
    writer.AppendWrite(0x07C0, std::vector<uint8_t>{5, 0, 0, 0});  // 16 bytes; raises an event
    writer.AppendRead(0x0020, 4, 0);                               // at 16
    writer.Terminate();
    // During the write's side effect the client turns it into a huge write and its neighbour into
    // a memory search of everything.
    hooked.hook = [&] {
        StoreU32(block.data() + 8, 0x7FFFFFF0);
        StoreU32(block.data() + 16, 7);
    };
    RequestBlock request(block);
    EXPECT_EQ(ServeBlock(request, hookedContext), 0u);  // the rewritten neighbour is now a search
    EXPECT_EQ(hooked.events.size(), 1u);
    EXPECT_EQ(LoadU32(block.data() + 16), 7u);
    EXPECT_TRUE(log.lines.empty());  // its pattern length is the read's destination word, 0: nothing searched
}

// The module's own storage as an address range in the fake memory.
class FakeOwnMemory final : public OwnMemory {
public:
    static constexpr uint32_t kBegin = 0x68000000;
    static constexpr uint32_t kSize = 0x2000;
    bool Touches(uint32_t address, uint32_t size) const override {
        return size != 0 && address < uint64_t(kBegin) + kSize && kBegin < uint64_t(address) + size;
    }
};

class OwnStorageTest : public testing::ServingTest {
protected:
    OwnStorageTest() {
        own = &memory.Map(FakeOwnMemory::kBegin, FakeOwnMemory::kSize, 0x77);
        below = &memory.Map(FakeOwnMemory::kBegin - 0x100, 0x100, 0);
    }
    FakeOwnMemory ownMemory;
    ModuleContext guarded{*state, memory, services, log, ownMemory};
    std::vector<uint8_t>* own;
    std::vector<uint8_t>* below;
};

TEST_F(OwnStorageTest, AddressWritesIntoTheModuleAreSkippedAndReadsAllowed) {
    services.SetStorage(300, FakeOwnMemory::kBegin + 0x10);
    services.SetStorage(301, FakeOwnMemory::kBegin - 8);
    std::vector<uint8_t> block(protocol::kBlockSize, 0);
    BlockWriter writer(block);
    writer.AppendAddressWrite(FakeOwnMemory::kBegin + 0x100, std::vector<uint8_t>{1, 2, 3, 4});
    writer.AppendAddressWrite(FakeOwnMemory::kBegin - 2, std::vector<uint8_t>{1, 2, 3, 4});  // touches its start
    writer.AppendAddressWrite(FakeOwnMemory::kBegin - 4, std::vector<uint8_t>{9, 9, 9, 9});  // just below: written
    writer.AppendVariableWrite(300, {1, 1, 1, 1, 1, 1, 1, 1});
    writer.AppendVariableWrite(301, {2, 2, 2, 2, 2, 2, 2, 2});
    writer.AppendAddressRead(FakeOwnMemory::kBegin, 4);
    const uint32_t readAt = writer.Used();
    writer.Terminate();
    RequestBlock request(block);
    ASSERT_EQ(ServeBlock(request, guarded), 1u);
    EXPECT_EQ(*own, std::vector<uint8_t>(FakeOwnMemory::kSize, 0x77));
    EXPECT_EQ(std::vector<uint8_t>(below->end() - 8, below->end()), (std::vector<uint8_t>{2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + readAt - 4, block.begin() + readAt),
              (std::vector<uint8_t>{0x77, 0x77, 0x77, 0x77}));
}

TEST_F(OwnStorageTest, DirectBlockInsideTheModuleIsNotServed) {
    // A block whose read record's payload would run into the module's storage.
    BlockWriter(*own).AppendRead(0x0000, 0x40, 0);
    EXPECT_EQ(ServeBlockAt(FakeOwnMemory::kBegin + FakeOwnMemory::kSize - 0x10, guarded), 0u);
    EXPECT_EQ(ServeBlockAt(FakeOwnMemory::kBegin, guarded), 0u);
    EXPECT_EQ(LoadU32(own->data() + 16), 0u);  // the payload stayed as it was
    EXPECT_EQ(ServeBlockAt(0, guarded), 0u);

    // Beside it, in memory of its own, a block is served.
    BlockWriter(*below).AppendRead(0x0000, 4, 0);
    EXPECT_EQ(ServeBlockAt(FakeOwnMemory::kBegin - 0x100, guarded), 1u);
    EXPECT_EQ(LoadU32(below->data() + 16), 1u);
}

TEST_F(OwnStorageTest, DirectBlockAnswersOnlyIntoWhatCanBeWritten) {
    std::vector<uint8_t>& readOnly = memory.Map(0x6A000000, 0x100, 0, /*writable=*/false);
    BlockWriter(readOnly).AppendRead(0x0000, 4, 0);
    EXPECT_EQ(ServeBlockAt(0x6A000000, guarded), 1u);
    EXPECT_EQ(LoadU32(readOnly.data() + 16), 0u);
}

// The same memory, services and state twice over, one served with the data area's reads in line and
// one with every record the general way: whatever a block holds, both must end alike.
class InLineReadsTest : public ::testing::Test {
protected:
    struct World : testing::ServingTest {
        using ServingTest::context;
        using ServingTest::memory;
        using ServingTest::services;
        using ServingTest::state;
        void TestBody() override {}
    };
    // Serves a copy of `block` in each world, at `address` in its memory when that is not 0, with
    // `writable` bytes of it writable (a mapped block: all).
    void ExpectSameAnswers(const std::vector<uint8_t>& block, uint32_t address = 0, uint32_t writable = ~0u) {
        std::vector<uint8_t> served[2];
        uint32_t answers[2];
        for (int i = 0; i < 2; ++i) {
            World& world = worlds[i];
            const ReadPath path = i == 0 ? ReadPath::kInLine : ReadPath::kGeneral;
            if (address != 0) {
                std::memcpy(world.memory.At(address), block.data(), block.size());
                answers[i] = ServeBlockAt(address, world.context, path);
                served[i].assign(world.memory.At(address), world.memory.At(address) + block.size());
            } else {
                served[i] = block;
                RequestBlock request(served[i].data(), uint32_t(block.size()), uint32_t(block.size()),
                                     std::min<uint32_t>(writable, uint32_t(block.size())));
                answers[i] = ServeBlock(request, world.context, path);
            }
        }
        EXPECT_EQ(answers[0], answers[1]);
        EXPECT_EQ(served[0], served[1]);
        const ModuleState& a = *worlds[0].state;
        const ModuleState& b = *worlds[1].state;
        EXPECT_EQ(a.operationKind, b.operationKind);
        EXPECT_TRUE(a.cell8 == b.cell8 && a.cell16 == b.cell16 && a.cell32 == b.cell32 &&
                    a.defaultCell == b.defaultCell);
        EXPECT_EQ(worlds[0].services.events, worlds[1].services.events);
        EXPECT_EQ(worlds[0].services.lookups, worlds[1].services.lookups);
        const uint8_t* areas[] = {worlds[0].memory.At(kSimulatorDataArea), worlds[1].memory.At(kSimulatorDataArea)};
        if (areas[0] && areas[1]) {
            EXPECT_EQ(std::memcmp(areas[0], areas[1], 0x1000), 0);
        }
    }
    // Reads of every size from 0 to 9 at offsets around the ends of data area ranges and of the
    // area itself, cell-on-write and module offsets among them, at odd positions between writes.
    static std::vector<uint8_t> MixedBlock() {
        std::vector<uint8_t> block(protocol::kBlockSize, 0);
        BlockWriter writer(block);
        const uint32_t offsets[] = {0x0020, 0x023B, 0x023A, 0x0BB8, 0x0BC0, 0x0000, 0x32FF, 0x32F8, 0x3300, 0x0873};
        for (uint32_t offset : offsets) {
            for (uint32_t bytes = 0; bytes <= 9; ++bytes) writer.AppendRead(offset, bytes, 0);
            writer.AppendWrite(0x0BB8, std::vector<uint8_t>{1, 2, 3});  // a cell-on-write write: 15 bytes
            writer.AppendAddressRead(kSimulatorDataArea + 0x20, 1);
        }
        writer.Terminate();
        return block;
    }
    World worlds[2];
};

TEST_F(InLineReadsTest, AnswerAsTheGeneralPathForEveryKindOfBlock) {
    {
        SCOPED_TRACE("mixed records, and the same block cut short inside its records");
        const std::vector<uint8_t> block = MixedBlock();
        ExpectSameAnswers(block);
        for (uint32_t cut : {17u, 20u, 150u, 151u, 400u})
            ExpectSameAnswers(std::vector<uint8_t>(block.begin(), block.begin() + cut));
    }
    {
        SCOPED_TRACE("writable only up to the middle of a read's payload, or its header");
        for (uint32_t writable : {18u, 10u, 0u}) ExpectSameAnswers(MixedBlock(), 0, writable);
    }
    {
        SCOPED_TRACE("type words with high bits, and a terminator in the middle");
        std::vector<uint8_t> block = MixedBlock();
        StoreU32(block.data() + 16 + 1, 0x00010001);  // the second record's type
        ExpectSameAnswers(block);
        block = MixedBlock();
        StoreU32(block.data() + 16 + 1 + 17 + 18, 0);
        ExpectSameAnswers(block);
    }
    {
        SCOPED_TRACE("a block given by address inside the data area: payloads over their own sources");
        std::vector<uint8_t> block(0x200, 0);
        BlockWriter writer(block);
        const uint32_t at = 0x0100;  // area position of the block
        for (uint32_t bytes : {1u, 2u, 4u, 8u}) {
            const uint32_t payload = at + writer.Used() + 16;
            writer.AppendRead(payload - 2, bytes, 0);  // its source begins 2 bytes before its payload
            writer.AppendRead(payload + 3, bytes, 0);
        }
        writer.Terminate();
        ExpectSameAnswers(block, kSimulatorDataArea + at);
    }
    {
        SCOPED_TRACE("a data area with an unreadable hole, and one whose first page is unreadable");
        for (World& world : worlds) {
            world.memory.Unmap(kSimulatorDataArea);
            world.memory.Map(kSimulatorDataArea, 0x1000, 0x5A);
            world.memory.Map(kSimulatorDataArea + 0x2000, 0x1300, 0xA5);
        }
        ExpectSameAnswers(MixedBlock());
        for (World& world : worlds) world.memory.Unmap(kSimulatorDataArea);
        ExpectSameAnswers(MixedBlock());
    }
}

}  // namespace
}  // namespace module
