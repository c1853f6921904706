#include "protocol/records.h"

#include <algorithm>

namespace protocol {

BlockWriter::BlockWriter(std::span<uint8_t> block, uint32_t fillLimit)
    : block_(block), limit_(uint32_t(std::min<size_t>(fillLimit, block.size()))) {}

bool BlockWriter::Fits(uint32_t headerSize, uint32_t payloadSize) const {
    // 64-bit sum: a huge payload size must not wrap around and look small.
    return uint64_t(used_) + headerSize + payloadSize + kTerminatorSize <= limit_;
}

bool BlockWriter::Append(RecordType type, std::span<const uint32_t> fields, uint32_t headerSize,
                         std::span<const uint8_t> payload, uint32_t zeroPayload) {
    const uint32_t payloadSize = payload.empty() ? zeroPayload : uint32_t(payload.size());
    if (payload.size() > 0xFFFFFFFFu || !Fits(headerSize, payloadSize)) return false;
    uint8_t* p = block_.data() + used_;
    StoreU32(p, uint32_t(type));
    std::memset(p + 4, 0, headerSize - 4);
    for (size_t i = 0; i < fields.size(); ++i) StoreU32(p + 4 + 4 * i, fields[i]);
    if (!payload.empty()) {
        std::memcpy(p + headerSize, payload.data(), payload.size());
    } else if (zeroPayload != 0) {
        std::memset(p + headerSize, 0, zeroPayload);
    }
    used_ += headerSize + payloadSize;
    return true;
}

bool BlockWriter::AppendRead(uint32_t offset, uint32_t size, uint32_t destination) {
    const uint32_t f[] = {offset, size, destination};
    return Append(RecordType::kRead, f, 16, {}, size);
}

bool BlockWriter::AppendWrite(uint32_t offset, std::span<const uint8_t> bytes) {
    const uint32_t f[] = {offset, uint32_t(bytes.size())};
    return Append(RecordType::kWrite, f, 12, bytes, 0);
}

bool BlockWriter::AppendAddressRead(uint32_t address, uint32_t size) {
    const uint32_t f[] = {address, size, 0};
    return Append(RecordType::kAddressRead, f, 16, {}, size);
}

bool BlockWriter::AppendAddressWrite(uint32_t address, std::span<const uint8_t> bytes) {
    const uint32_t f[] = {address, uint32_t(bytes.size())};
    return Append(RecordType::kAddressWrite, f, 12, bytes, 0);
}

bool BlockWriter::AppendVariableRead(uint32_t variableId) {
    const uint32_t f[] = {variableId, 0};
    return Append(RecordType::kVariableRead, f, 12, {}, kVariableValueSize);
}

bool BlockWriter::AppendVariableWrite(uint32_t variableId, const std::array<uint8_t, kVariableValueSize>& value) {
    const uint32_t f[] = {variableId};
    return Append(RecordType::kVariableWrite, f, 8, value, 0);
}

bool BlockWriter::AppendMemorySearch(uint32_t start, uint32_t end, std::span<const uint8_t> pattern) {
    const uint32_t f[] = {start, end, uint32_t(pattern.size())};
    return Append(RecordType::kMemorySearch, f, 16, pattern, 0);
}

void BlockWriter::Terminate() {
    if (uint64_t(used_) + kTerminatorSize <= block_.size()) StoreU32(block_.data() + used_, 0);
}

}  // namespace protocol
