// The simulator's process memory as the module reaches it: absolute 32-bit addresses, each access
// preceded by a test that can never fault.
//
// An implementation only reports regions (Query); the tests and copies are built on that here.
// Inside a Batch every region queried is remembered (as many as a full block's records can touch),
// so that a batch of records asks the memory manager once per region instead of once per copy;
// outside a Batch every test queries. The remembered regions live in this object, never on the
// heap: a fault that ends a batch skips its frames, and a batch allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

inline constexpr uint64_t kAddressSpaceEnd = 0x100000000ull;

// A run of addresses with the same state, as the memory manager reports it.
struct MemoryRegion {
    uint64_t base = 0;
    uint64_t end = 0;          // one past the last address; at most kAddressSpaceEnd
    uint8_t* bytes = nullptr;  // where `base` is in this process; null when the region is unreadable
    bool readable = false;
    bool writable = false;  // implies readable

    bool Holds(uint64_t address) const { return address >= base && address < end; }
    // Whether `next` continues this region's bytes without a gap, also in this process.
    bool ContinuesInto(const MemoryRegion& next) const {
        return next.base == end && next.bytes != nullptr && bytes != nullptr && next.bytes == bytes + (end - base);
    }
};

enum class Access : uint8_t { kRead, kWrite };

class SimMemory {
public:
    virtual ~SimMemory() = default;

    // The region that holds `address`: always non-empty and holding it; it may begin later than
    // the memory manager's run of like pages (at the page of `address`), but it reaches to the
    // run's end. Unreachable addresses come as regions that are neither readable nor writable, as
    // wide as known, so that walks skip them.
    virtual MemoryRegion Query(uint32_t address) = 0;

    // Where `size` bytes from `address` are in this process when all of them allow the access,
    // else null. The range may cross regions that continue each other. Size 0 gives null.
    uint8_t* Reach(uint32_t address, uint32_t size, Access access) {
        // The batch's regions without a call: the last one used, else the one its page's slot names.
        // Outside a batch there are none.
        if (size == 0) return nullptr;
        const MemoryRegion* known = Known(address);
        if (known) {
            last_ = size_t(known - regions_.data());
            if (uint64_t(address) + size <= known->end && Allows(*known, access))
                return known->bytes + (address - known->base);
        }
        return ReachQueried(address, size, access, known);
    }
    // How many bytes from `address`, at most `limit`, allow the access without a break.
    uint32_t Extent(uint32_t address, uint32_t limit, Access access);

    // Whether `size` bytes from `address` can be read (written) right now. A size of 0 is good.
    bool CanRead(uint32_t address, uint32_t size) { return size == 0 || Reach(address, size, Access::kRead); }
    bool CanWrite(uint32_t address, uint32_t size) { return size == 0 || Reach(address, size, Access::kWrite); }
    // Copy out of / into simulator memory, whole or not at all (false, nothing touched).
    bool Read(uint32_t address, void* destination, uint32_t size) {
        if (size == 0) return true;
        const uint8_t* source = Reach(address, size, Access::kRead);
        if (source) std::memmove(destination, source, size);
        return source != nullptr;
    }
    bool Write(uint32_t address, const void* source, uint32_t size) {
        if (size == 0) return true;
        uint8_t* target = Reach(address, size, Access::kWrite);
        if (target) std::memmove(target, source, size);
        return target != nullptr;
    }

    // The region holding `address`, from the batch's memory when there is one.
    MemoryRegion Region(uint32_t address) {
        if (const MemoryRegion* known = Known(address)) {
            last_ = size_t(known - regions_.data());
            return *known;
        }
        return RegionSlow(address);
    }

    // Remembers queried regions from construction to destruction (nested batches share them).
    // The window between a test and its copy then spans the batch; nothing a batch does changes
    // the protection of the memory it reaches.
    class Batch {
    public:
        explicit Batch(SimMemory& memory) : memory_(memory) {
            if (memory_.batchDepth_++ == 0) memory_.Forget();
        }
        ~Batch() {
            if (--memory_.batchDepth_ == 0) memory_.Forget();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SimMemory& memory_;
    };

    // For a batch that a fault ended before its Batch objects went: forgets what it remembered,
    // so that the next batch asks the memory manager afresh.
    void AbandonBatches() {
        batchDepth_ = 0;
        Forget();
    }

    // How many times Query was called: for tests and benchmarks of the batch memory.
    uint64_t QueryCount() const { return queries_; }

    // How many regions a batch remembers: more than the records of a full block that reach memory
    // (the shortest, an address write of one byte, takes 13 bytes). A batch that meets more (a
    // memory search walks every region it passes) asks again for those beyond.
    static constexpr size_t kBatchRegions = 4096;

private:
    // Slots of the page index: a power of two, at least twice the regions.
    static constexpr size_t kPageSlots = 8192;
    static constexpr unsigned kPageSlotBits = 13;
    static_assert(size_t(1) << kPageSlotBits == kPageSlots && kPageSlots >= 2 * kBatchRegions);
    // Regions of up to this many pages are found through the slots of all their pages.
    static constexpr uint64_t kSlotPages = 16;
    static_assert(kBatchRegions < 0xFFFF, "a region's number and 1 fit a slot");

    static bool Allows(const MemoryRegion& region, Access access) {
        return access == Access::kWrite ? region.writable : region.readable;
    }
    static size_t PageSlot(uint32_t address) { return size_t(((address >> 12) * 0x9E3779B1u) >> (32 - kPageSlotBits)); }
    // The batch's region that the last use or the page's slot names, if it holds `address`.
    const MemoryRegion* Known(uint32_t address) const {
        if (regions_[last_].Holds(address)) return &regions_[last_];
        const size_t named = size_t(pageSlots_[PageSlot(address)]) - 1;  // a region's number, or huge
        return named < count_ && regions_[named].Holds(address) ? &regions_[named] : nullptr;
    }
    MemoryRegion RegionSlow(uint32_t address);
    size_t WideUpTo(uint32_t address) const;
    // The rest of Reach, with the region of `address` when the batch knew it.
    uint8_t* ReachQueried(uint32_t address, uint32_t size, Access access, const MemoryRegion* known);
    bool ReachAcross(const MemoryRegion& first, uint64_t end, Access access);
    void Forget();

    // The number of the region the batch used last; kBatchRegions, an empty region, when none (a
    // number, not a pointer, so that a copy of this object points into its own regions).
    size_t last_ = kBatchRegions;
    // The batch's regions in the order it met them; the numbers of those wider than kSlotPages in
    // the order of their bases, and those bases; and for a page's slot the number + 1 of a region
    // that holds an address of a page there (checked before use: slots are not cleared between
    // batches, and pages share slots).
    std::array<MemoryRegion, kBatchRegions + 1> regions_{};
    std::array<uint16_t, kBatchRegions> wide_{};
    std::array<uint32_t, kBatchRegions> wideBases_{};
    size_t wideCount_ = 0;
    std::array<uint16_t, kPageSlots> pageSlots_{};
    size_t count_ = 0;
    int batchDepth_ = 0;
    uint64_t queries_ = 0;
};

}  // namespace platform
