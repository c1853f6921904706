// The request block as the module's servicing reaches it: every byte goes through Read or Write,
// which refuse anything outside the block.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "platform/sim_memory.h"

namespace module {

class RequestBlock {
public:
    virtual ~RequestBlock() = default;
    virtual uint32_t Size() const = 0;
    // False, touching nothing, when [position, position + count) is not all inside the block.
    virtual bool Read(uint32_t position, void* destination, uint32_t count) = 0;
    virtual bool Write(uint32_t position, const void* source, uint32_t count) = 0;
};

// A block mapped into this process (the request message's file mapping).
class SpanBlock final : public RequestBlock {
public:
    explicit SpanBlock(std::span<uint8_t> bytes) : bytes_(bytes) {}
    uint32_t Size() const override { return uint32_t(bytes_.size()); }
    bool Read(uint32_t position, void* destination, uint32_t count) override {
        if (!Inside(position, count)) return false;
        if (count) std::memcpy(destination, bytes_.data() + position, count);
        return true;
    }
    bool Write(uint32_t position, const void* source, uint32_t count) override {
        if (!Inside(position, count)) return false;
        if (count) std::memcpy(bytes_.data() + position, source, count);
        return true;
    }

private:
    bool Inside(uint32_t position, uint32_t count) const {
        return position <= bytes_.size() && bytes_.size() - position >= count;
    }
    std::span<uint8_t> bytes_;
};

// A block named only by its address (the direct request message): any process on the desktop can
// send that address, so every access is limited to `size` bytes from it and goes through the
// simulator memory's readable/writable test.
class AddressBlock final : public RequestBlock {
public:
    AddressBlock(platform::SimMemory& memory, uint32_t address, uint32_t size)
        : memory_(memory), address_(address), size_(size) {}
    uint32_t Size() const override { return size_; }
    bool Read(uint32_t position, void* destination, uint32_t count) override {
        if (!Inside(position, count)) return false;
        return memory_.CanRead(address_ + position, count) && memory_.Read(address_ + position, destination, count);
    }
    bool Write(uint32_t position, const void* source, uint32_t count) override {
        if (!Inside(position, count)) return false;
        return memory_.CanWrite(address_ + position, count) && memory_.Write(address_ + position, source, count);
    }

private:
    bool Inside(uint32_t position, uint32_t count) const {
        return position <= size_ && size_ - position >= count && uint64_t(address_) + position + count <= 0x100000000ull;
    }
    platform::SimMemory& memory_;
    uint32_t address_;
    uint32_t size_;
};

}  // namespace module
