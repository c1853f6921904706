// The request block as the module's servicing reaches it: bytes in this process, of which a prefix
// may be read and a (possibly shorter) prefix written. Every access is bounded by those limits;
// records are laid out within the block's size, which may claim more than can be read.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace module {

class RequestBlock {
public:
    // A block mapped into this process (the request message's file mapping): all of it both ways.
    explicit RequestBlock(std::span<uint8_t> bytes)
        : RequestBlock(bytes.data(), uint32_t(bytes.size()), uint32_t(bytes.size()), uint32_t(bytes.size())) {}
    // A block in simulator memory (the direct request message): `size` bytes as its sender sees
    // it, of which the first `readable` from `bytes` may be read and the first `writable` written.
    RequestBlock(uint8_t* bytes, uint32_t size, uint32_t readable, uint32_t writable)
        : bytes_(bytes),
          size_(size),
          readable_(readable < size ? readable : size),
          writable_(writable < readable_ ? writable : readable_) {}

    uint32_t Size() const { return size_; }

    // False, touching nothing, when [position, position + count) is not all inside the limit.
    bool Read(uint32_t position, void* destination, uint32_t count) const {
        const uint8_t* source = Readable(position, count);
        if (source && count) std::memcpy(destination, source, count);
        return source != nullptr;
    }
    bool Write(uint32_t position, const void* source, uint32_t count) {
        uint8_t* target = Writable(position, count);
        if (target && count) std::memcpy(target, source, count);
        return target != nullptr;
    }

    // The bytes of a range inside the limit, or null.
    const uint8_t* Readable(uint32_t position, uint32_t count) const {
        return Inside(position, count, readable_) ? bytes_ + position : nullptr;
    }
    uint8_t* Writable(uint32_t position, uint32_t count) {
        return Inside(position, count, writable_) ? bytes_ + position : nullptr;
    }

    // The bytes from byte 0, of which the first WritableSize() may be read and written: for loops
    // that test their bounds against that size themselves.
    uint8_t* Bytes() { return bytes_; }
    uint32_t WritableSize() const { return writable_; }

private:
    static bool Inside(uint32_t position, uint32_t count, uint32_t limit) {
        return position <= limit && limit - position >= count;
    }
    uint8_t* bytes_;
    uint32_t size_;
    uint32_t readable_;
    uint32_t writable_;
};

}  // namespace module
