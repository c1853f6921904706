// Byte layout of the request block: records back to back from byte 0, no gaps, no alignment,
// little-endian 32-bit header fields, ended by a type word of 0.
//
//   type 1 read           | type | offset  | size | destination | payload[size]    |
//   type 2 write          | type | offset  | size | payload[size]                  |
//   type 3 address read   | type | address | size | (ignored)   | payload[size]    |
//   type 4 address write  | type | address | size | payload[size]                  |
//   type 5 variable read  | type | var id  | (ignored) | value[8]                  |
//   type 6 variable write | type | var id  | value[8]                              |
//   type 7 memory search  | type | start   | end  | n           | pattern[n] | (module writes 0)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "protocol/rendezvous.h"

namespace protocol {

enum class RecordType : uint32_t {
    kTerminator = 0,
    kRead = 1,
    kWrite = 2,
    kAddressRead = 3,
    kAddressWrite = 4,
    kVariableRead = 5,
    kVariableWrite = 6,
    kMemorySearch = 7,
    kCount
};

inline constexpr uint32_t kTerminatorSize = 4;
inline constexpr uint32_t kVariableValueSize = 8;

// One row per record type. sizeField is the header word (1 = first word after the type word)
// that holds the payload length, or 0 when the payload has the fixed length fixedPayload.
struct RecordShape {
    RecordType type;
    uint32_t headerSize;
    uint32_t sizeField;
    uint32_t fixedPayload;
};

inline constexpr std::array<RecordShape, size_t(RecordType::kCount)> kRecordShapes = {{
    {RecordType::kTerminator, 4, 0, 0},
    {RecordType::kRead, 16, 2, 0},
    {RecordType::kWrite, 12, 2, 0},
    {RecordType::kAddressRead, 16, 2, 0},
    {RecordType::kAddressWrite, 12, 2, 0},
    {RecordType::kVariableRead, 12, 0, kVariableValueSize},
    {RecordType::kVariableWrite, 8, 0, kVariableValueSize},
    {RecordType::kMemorySearch, 16, 3, 0},
}};

constexpr bool ShapesInTypeOrder() {
    for (size_t i = 0; i < kRecordShapes.size(); ++i) {
        if (size_t(kRecordShapes[i].type) != i) return false;
        if (kRecordShapes[i].sizeField * 4 >= kRecordShapes[i].headerSize && kRecordShapes[i].sizeField != 0)
            return false;
    }
    return true;
}
static_assert(ShapesInTypeOrder(), "kRecordShapes: row i describes type i; the size word lies in the header");

// A record as found in a block. Positions are byte indices from the block start.
struct Record {
    uint32_t typeWord = 0;  // the whole first word as stored
    RecordType type = RecordType::kTerminator;
    uint32_t position = 0;             // where the type word starts
    std::array<uint32_t, 3> fields{};  // the header words after the type word (unused ones 0)
    uint32_t payloadPosition = 0;
    uint32_t payloadSize = 0;

    uint32_t Next() const { return payloadPosition + payloadSize; }
};

enum class Step {
    kRecord,       // a complete record of a known type, header and payload inside the block
    kTerminator,   // a type word of 0
    kUnknownType,  // a type word outside 1 to 7 (out.position and out.typeWord are set)
    kTruncated,    // the type word, the header or the payload would run past the block's end
};

// How the type word is matched: the module looks at the whole word, the client's answer walk at
// its low 16 bits only.
enum class TypeMatch { kWholeWord, kLow16 };

inline uint32_t LoadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);  // i686 and x86-64 are little-endian, as the block is
    return v;
}
inline void StoreU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Decodes the record at `position` of a block of `blockSize` bytes. Source must offer
//   bool Read(uint32_t position, void* destination, uint32_t count)
// which fails instead of reading outside what it may read. Nothing past blockSize is read.
template <class Source>
Step DecodeRecord(Source& source, uint32_t position, uint32_t blockSize, TypeMatch match, Record& out) {
    out = Record{};
    out.position = position;
    if (position > blockSize || blockSize - position < 4) return Step::kTruncated;
    if (!source.Read(position, &out.typeWord, 4)) return Step::kTruncated;
    const uint32_t type = match == TypeMatch::kLow16 ? (out.typeWord & 0xFFFF) : out.typeWord;
    if (type == 0) return Step::kTerminator;
    if (type >= uint32_t(RecordType::kCount)) return Step::kUnknownType;
    const RecordShape& shape = kRecordShapes[type];
    out.type = shape.type;
    if (blockSize - position < shape.headerSize) return Step::kTruncated;
    // Word by word straight into the record (the block is little-endian, as are i686 and x86-64).
    for (uint32_t i = 0; i * 4 + 8 <= shape.headerSize; ++i)
        if (!source.Read(position + 4 + i * 4, &out.fields[i], 4)) return Step::kTruncated;
    out.payloadPosition = position + shape.headerSize;
    out.payloadSize = shape.sizeField != 0 ? out.fields[shape.sizeField - 1] : shape.fixedPayload;
    if (out.payloadSize > blockSize - out.payloadPosition) return Step::kTruncated;
    return Step::kRecord;
}

// A plain in-memory block.
struct SpanSource {
    std::span<const uint8_t> bytes;
    bool Read(uint32_t position, void* destination, uint32_t count) const {
        if (position > bytes.size() || bytes.size() - position < count) return false;
        std::memcpy(destination, bytes.data() + position, count);
        return true;
    }
};

// Steps through a block of known length from byte 0; never reads past its end.
class BlockWalker {
public:
    explicit BlockWalker(std::span<const uint8_t> block, TypeMatch match = TypeMatch::kWholeWord)
        : source_{block}, match_(match) {}

    // Decodes the record at the cursor. On kRecord the cursor moves to the record's end; on any
    // other step it stays where it is.
    Step Next(Record& out) {
        Step step = DecodeRecord(source_, cursor_, uint32_t(source_.bytes.size()), match_, out);
        if (step == Step::kRecord) cursor_ = out.Next();
        return step;
    }
    uint32_t Cursor() const { return cursor_; }

private:
    SpanSource source_;
    TypeMatch match_;
    uint32_t cursor_ = 0;
};

// Appends records from byte 0 while keeping every record and the terminator that must follow it
// below the fill limit. A refused append leaves the block and the cursor unchanged.
class BlockWriter {
public:
    explicit BlockWriter(std::span<uint8_t> block, uint32_t fillLimit = kFillLimit);

    bool AppendRead(uint32_t offset, uint32_t size, uint32_t destination);
    bool AppendWrite(uint32_t offset, std::span<const uint8_t> bytes);
    bool AppendAddressRead(uint32_t address, uint32_t size);
    bool AppendAddressWrite(uint32_t address, std::span<const uint8_t> bytes);
    bool AppendVariableRead(uint32_t variableId);
    bool AppendVariableWrite(uint32_t variableId, const std::array<uint8_t, kVariableValueSize>& value);
    bool AppendMemorySearch(uint32_t start, uint32_t end, std::span<const uint8_t> pattern);

    // Writes the four zero bytes of the terminator at the cursor; the cursor does not move.
    void Terminate();
    // Back to byte 0 for the next batch.
    void Rewind() { used_ = 0; }
    uint32_t Used() const { return used_; }
    // Whether a record of this header and payload size, plus the terminator, still fits.
    bool Fits(uint32_t headerSize, uint32_t payloadSize) const;

private:
    bool Append(RecordType type, std::span<const uint32_t> fields, uint32_t headerSize,
                std::span<const uint8_t> payload, uint32_t zeroPayload);

    std::span<uint8_t> block_;
    uint32_t limit_;
    uint32_t used_ = 0;
};

}  // namespace protocol
