// The simulator's process memory as the module reaches it: absolute 32-bit addresses, each access
// preceded by a test that can never fault.
//
// An implementation only reports regions (Query); the tests and copies are built on that here.
// Inside a Batch the regions already queried are remembered, so that a batch of records asks the
// memory manager once per region instead of once per copy; outside a Batch every test queries.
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
        // The batch's last region first, without a copy: it serves nearly every copy of a batch.
        // Outside a batch it is empty.
        const MemoryRegion& last = cache_[0];
        if (size != 0 && address >= last.base && uint64_t(address) + size <= last.end && Allows(last, access))
            return last.bytes + (address - last.base);
        return ReachQueried(address, size, access);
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
        if (batchDepth_ > 0 && cache_[0].Holds(address)) return cache_[0];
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

private:
    static constexpr size_t kCachedRegions = 8;

    static bool Allows(const MemoryRegion& region, Access access) {
        return access == Access::kWrite ? region.writable : region.readable;
    }
    MemoryRegion RegionSlow(uint32_t address);
    uint8_t* ReachQueried(uint32_t address, uint32_t size, Access access);
    bool ReachAcross(const MemoryRegion& first, uint64_t end, Access access);
    void Forget();

    std::array<MemoryRegion, kCachedRegions> cache_{};  // most recently used first
    size_t cached_ = 0;
    int batchDepth_ = 0;
    uint64_t queries_ = 0;
};

}  // namespace platform
