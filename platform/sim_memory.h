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
    SimMemory() { kept_[kBatchRegions] = {1, 0, nullptr}; }  // holds nothing: its last address is below its base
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
        const size_t known = Known(address);
        if (known != kNone) {
            last_ = known;
            const Kept& region = kept_[known];
            // address <= last, so the range fits when its last byte is at most `last`.
            if (size - 1 <= region.last - address && region.bytes && (access == Access::kRead || writable_[known]))
                return region.bytes + (address - region.base);
        }
        return ReachSlow(address, size, access, known);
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
        const size_t known = Known(address);
        if (known == kNone) return RegionSlow(address);
        last_ = known;
        return Unpacked(known);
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
    // A region as the batch keeps it: 12 bytes (16 with a 64-bit pointer), four to a cache line, so
    // that a batch of many regions keeps its lookups in the first-level cache.
    struct Kept {
        uint32_t base;
        uint32_t last;   // the region's last address: regions reach to the end of the address space
        uint8_t* bytes;  // where `base` is in this process; null when the region is unreadable
    };
    static constexpr size_t kNone = ~size_t(0);

    // Slots of the page index: a power of two, at least twice the regions.
    static constexpr size_t kPageSlots = 8192;
    static constexpr unsigned kPageSlotBits = 13;
    static_assert(size_t(1) << kPageSlotBits == kPageSlots && kPageSlots >= 2 * kBatchRegions);
    // Regions of up to this many pages are found through the slots of all their pages.
    static constexpr uint32_t kSlotPages = 16;
    static_assert(kBatchRegions < 0xFFFF, "a region's number and 1 fit a slot");

    // The slot of an address's page: neighbouring pages in neighbouring slots (a batch's regions
    // are mostly near each other, and so are their slots in the cache), the address's top bits
    // folded in so that pages at the same place of different 32 MiB stretches (modules loaded at
    // round addresses) do not all meet in one slot.
    static size_t PageSlot(uint32_t address) {
        return size_t(((address >> 12) ^ (address >> (12 + kPageSlotBits))) & (kPageSlots - 1));
    }
    // The number of the batch's region that the last use or the page's slot names, if it holds
    // `address`; else kNone.
    size_t Known(uint32_t address) const {
        if (Holds(kept_[last_], address)) return last_;
        const size_t named = size_t(pageSlots_[PageSlot(address)]) - 1;  // a region's number, or huge
        return named < count_ && Holds(kept_[named], address) ? named : kNone;
    }
    static bool Allows(const MemoryRegion& region, Access access) {
        return access == Access::kWrite ? region.writable : region.readable;
    }
    static bool Holds(const Kept& region, uint32_t address) { return address >= region.base && address <= region.last; }
    MemoryRegion Unpacked(size_t number) const {
        const Kept& region = kept_[number];
        return {region.base, uint64_t(region.last) + 1, region.bytes, region.bytes != nullptr, writable_[number] != 0};
    }
    MemoryRegion RegionSlow(uint32_t address);
    // The number of the batch's region that holds `address`, found among the wide ones or asked
    // for and kept; kNone when the batch keeps no more (outside a batch, or a full one).
    size_t Learn(uint32_t address);
    size_t WideUpTo(uint32_t address) const;
    // The rest of Reach, with the number of the region of `address` when the batch knew it.
    uint8_t* ReachSlow(uint32_t address, uint32_t size, Access access, size_t known);
    uint8_t* ReachAsked(uint32_t address, uint32_t size, Access access);
    bool ReachAcross(const MemoryRegion& first, uint64_t end, Access access);
    void Forget();

    // The batch's regions in the order it met them, each one's writability apart (only writes
    // look at it), and an empty region (never holding an address) at kBatchRegions for when none
    // was used yet; the numbers of those wider than kSlotPages in the order of their bases, and
    // those bases; and for a page's slot the number + 1 of a region that holds an address of a
    // page there (checked before use: slots are not cleared between batches, and pages share
    // slots).
    std::array<Kept, kBatchRegions + 1> kept_{};
    std::array<uint8_t, kBatchRegions + 1> writable_{};
    std::array<uint16_t, kBatchRegions> wide_{};
    std::array<uint32_t, kBatchRegions> wideBases_{};
    std::array<uint16_t, kPageSlots> pageSlots_{};
    // The number of the region the batch used last; kBatchRegions when none (a number, not a
    // pointer, so that a copy of this object points into its own regions).
    size_t last_ = kBatchRegions;
    size_t count_ = 0;
    size_t wideCount_ = 0;
    int batchDepth_ = 0;
    uint64_t queries_ = 0;
};

}  // namespace platform
