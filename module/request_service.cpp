// Request servicing over a block of bytes, simulator memory and panel services.
//
// Bounds: nothing outside the block is ever read or written. A record whose type word, header or
// payload would run past the block's end, or a memory search whose terminator would, ends the
// batch with answer 0 without being served, like a record of unknown type (but its type word is
// left as it is); the records before it stay served. Every header is read once and the record is
// served from that copy, so a client that rewrites its block meanwhile changes at most what its
// own records do. Module-owned answers are bounded values: a read longer than the value gets zeros
// for the rest of its payload, a write longer than the value is cut at the value's end. Simulator
// ranges are tested whole (and never wrap past the end of the 32-bit address space) and the copy is
// skipped when the test fails; no address a record names may write into the module's own storage.
//
// No heap memory is owned here. The request window serves a batch under a fault frame
// (platform/fault_guard_win32.h): a fault in simulator memory ends the batch by skipping the frames
// of this file without running their destructors, so whatever they owned would be lost with them.
// Everything that serving needs lives on the stack in fixed sizes, or in the module's state
// (ModuleState, SearchScratch), which outlives every batch and is reused by the next; the log's
// opening (LogLines) is closed by the caller when a batch does not finish.
#include "module/request_service.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "module/module_log.h"
#include "module/offset_map.h"
#include "module/side_effects.h"
#include "protocol/records.h"

namespace module {
namespace {

using platform::Access;
using protocol::Record;
using protocol::RecordType;

constexpr uint32_t kVariableValueSize = protocol::kVariableValueSize;

template <size_t N>
inline void Move(uint8_t* target, const uint8_t* source) {
    uint8_t value[N];  // loaded whole before it is stored: source and target may overlap
    std::memcpy(value, source, N);
    std::memcpy(target, value, N);
}

// The sizes of simulator values in one load and one store, any other through memmove.
inline void MoveBytes(uint8_t* target, const uint8_t* source, uint32_t size) {
    switch (size) {
        case 1:
            return Move<1>(target, source);
        case 2:
            return Move<2>(target, source);
        case 4:
            return Move<4>(target, source);
        case 8:
            return Move<8>(target, source);
        default:
            std::memmove(target, source, size);
    }
}

// Simulator bytes into the record's payload, when both can be reached whole.
[[gnu::always_inline]] inline void ReadSimulatorIntoPayload(uint32_t address, const Record& record, RequestBlock& block,
                                                            ModuleContext& context) {
    const uint32_t size = record.payloadSize;
    const uint8_t* source = context.memory.Reach(address, size, Access::kRead);
    if (!source) return;
    uint8_t* target = block.Writable(record.payloadPosition, size);
    if (target) MoveBytes(target, source, size);  // the source may be the block itself
}

// The payload into simulator memory, unless the range is unwritable or belongs to the module.
void WriteToSimulator(uint32_t address, const uint8_t* source, uint32_t size, ModuleContext& context) {
    if (!source || context.own.Touches(address, size)) return;
    uint8_t* target = context.memory.Reach(address, size, Access::kWrite);
    if (target) MoveBytes(target, source, size);
}

void WritePayloadToSimulator(uint32_t address, const Record& record, RequestBlock& block, ModuleContext& context) {
    WriteToSimulator(address, block.Readable(record.payloadPosition, record.payloadSize), record.payloadSize, context);
}

void ServeRead(const Record& record, RequestBlock& block, ModuleContext& context) {
    const Resolved answer = ResolveOffset(record.fields[0], context);
    if (answer.kind == Resolved::Kind::kSimulator) {
        ReadSimulatorIntoPayload(answer.simAddress, record, block, context);
        return;
    }
    uint8_t* target = block.Writable(record.payloadPosition, record.payloadSize);
    if (!target) return;
    const uint32_t count = std::min<uint32_t>(record.payloadSize, uint32_t(answer.bytes.size()));
    std::memcpy(target, answer.bytes.data(), count);
    std::memset(target + count, 0, record.payloadSize - count);
}

void ServeWrite(const Record& record, RequestBlock& block, ModuleContext& context) {
    const Resolved answer = ResolveOffset(record.fields[0], context);
    if (answer.kind == Resolved::Kind::kSimulator) {
        WritePayloadToSimulator(answer.simAddress, record, block, context);
    } else {
        const uint32_t count = std::min<uint32_t>(record.payloadSize, uint32_t(answer.bytes.size()));
        if (const uint8_t* source = block.Readable(record.payloadPosition, count))
            std::memcpy(answer.bytes.data(), source, count);
    }
    RunWriteSideEffects(record.fields[0], context);
}

platform::ModuleVariableRecord LookUp(uint32_t variableId, ModuleContext& context) {
    platform::ModuleVariableRecord variable;  // the id, then 24 zero bytes
    variable.id = variableId;
    context.services.LookupVariable(variable);
    return variable;
}

void ServeVariableRead(const Record& record, RequestBlock& block, ModuleContext& context) {
    const platform::ModuleVariableRecord variable = LookUp(record.fields[0], context);
    block.Write(record.payloadPosition, variable.value, kVariableValueSize);
}

// The value goes only to a storage place that the lookup named and that can be written.
void ServeVariableWrite(const Record& record, RequestBlock& block, ModuleContext& context) {
    const platform::ModuleVariableRecord variable = LookUp(record.fields[0], context);
    if (variable.storage == 0) return;
    WriteToSimulator(variable.storage, block.Readable(record.payloadPosition, kVariableValueSize), kVariableValueSize,
                     context);
}

// The hits of one search record, written to the log as they are found, through one opening of it.
class HitLog {
public:
    explicit HitLog(ModuleLog& log) : log_(log) {}
    void Hit(uint32_t address) {
        if (!lines_) lines_.emplace(log_);
        char line[kHitLineCapacity];
        lines_->Write(std::string_view(line, FormatHitLine(address, line)));
    }

private:
    ModuleLog& log_;
    std::optional<LogLines> lines_;
};

// Searches memory region by region: each region is asked for once, unreadable ones are skipped
// whole, and inside readable ones the bytes are compared directly. A pattern may run on into the
// regions that follow a readable one, as long as they continue it and can be read.
class MemorySearch {
public:
    MemorySearch(platform::SimMemory& memory, std::span<const uint8_t> pattern, std::vector<SearchStretch>& stretches,
                 HitLog& hits)
        : memory_(memory), pattern_(pattern), stretches_(stretches), hits_(hits) {}

    // Every address from start to end, both included, rising when start is below end and falling
    // otherwise, is examined once.
    void Run(uint32_t start, uint32_t end) {
        if (pattern_.empty()) return;
        if (start < end)
            Rising(start, end);
        else
            Falling(start, end);
    }

private:
    static constexpr size_t kFallingChunk = 4096;

    // Where the readable bytes that begin in `region` end, looking no further than `wanted`.
    uint64_t ReadableEnd(platform::MemoryRegion region, uint64_t wanted) {
        while (region.end < wanted && region.end < platform::kAddressSpaceEnd) {
            const platform::MemoryRegion next = memory_.Region(uint32_t(region.end));
            if (!next.readable || !region.ContinuesInto(next)) break;
            region = next;
        }
        return region.end;
    }

    // The candidates of `region` from `first` to `last` (both in the region) whose pattern fits in
    // its readable bytes; false when none does.
    bool Fit(const platform::MemoryRegion& region, uint64_t first, uint64_t& last) {
        const uint64_t readableEnd = ReadableEnd(region, last + pattern_.size());
        if (first + pattern_.size() > readableEnd) return false;
        last = std::min(last, readableEnd - pattern_.size());
        return true;
    }

    bool Matches(const uint8_t* at) const { return std::memcmp(at + 1, pattern_.data() + 1, pattern_.size() - 1) == 0; }

    // The candidates from `first` to `last` whose pattern can be read, region by region upward:
    // calls `run(bytes, from, to)` for each stretch of them.
    template <typename Run>
    void ForEachReadableStretch(uint64_t first, uint64_t last, Run run) {
        for (uint64_t address = first;;) {
            const platform::MemoryRegion region = memory_.Region(uint32_t(address));
            uint64_t to = std::min(region.end - 1, last);
            if (region.readable && Fit(region, address, to)) run(region.bytes + (address - region.base), address, to);
            if (region.end > last) return;
            address = region.end;
        }
    }

    void Rising(uint64_t start, uint64_t end) {
        ForEachReadableStretch(start, end, [&](const uint8_t* base, uint64_t from, uint64_t to) {
            const uint8_t* p = base;
            const uint8_t* const stop = base + (to - from + 1);
            while (p < stop && (p = static_cast<const uint8_t*>(std::memchr(p, pattern_[0], size_t(stop - p))))) {
                if (Matches(p)) hits_.Hit(uint32_t(from + uint64_t(p - base)));
                ++p;
            }
        });
    }

    // The memory manager tells where a run of pages ends, not where it began: the walk goes upward
    // and the stretches are then searched from the top.
    void Falling(uint64_t start, uint64_t end) {
        stretches_.clear();
        ForEachReadableStretch(end, start, [&](const uint8_t* base, uint64_t from, uint64_t to) {
            stretches_.push_back({base, from, to});
        });
        for (auto it = stretches_.rbegin(); it != stretches_.rend(); ++it) ScanDown(it->bytes, it->from, it->to);
        stretches_.clear();
    }

    // Hits among the candidates first..last in falling order: each chunk from the top is searched
    // upward and its hits reported backward.
    void ScanDown(const uint8_t* base, uint64_t first, uint64_t last) {
        uint32_t found[kFallingChunk];
        uint64_t chunkEnd = last + 1;
        while (chunkEnd > first) {
            const uint64_t chunkStart = chunkEnd - std::min<uint64_t>(kFallingChunk, chunkEnd - first);
            const uint8_t* p = base + (chunkStart - first);
            const uint8_t* const stop = base + (chunkEnd - first);
            size_t count = 0;
            while (p < stop && (p = static_cast<const uint8_t*>(std::memchr(p, pattern_[0], size_t(stop - p))))) {
                if (Matches(p)) found[count++] = uint32_t(first + uint64_t(p - base));
                ++p;
            }
            while (count > 0) hits_.Hit(found[--count]);
            chunkEnd = chunkStart;
        }
    }

    platform::SimMemory& memory_;
    std::span<const uint8_t> pattern_;
    std::vector<SearchStretch>& stretches_;
    HitLog& hits_;
};

// Answers false when the batch ends with this record.
bool ServeMemorySearch(const Record& record, RequestBlock& block, ModuleContext& context) {
    const uint32_t terminatorPosition = record.Next();
    if (block.Size() - terminatorPosition < protocol::kTerminatorSize) return false;
    // A copy: the search may read the block itself, and its client may change it meanwhile. It
    // fits, as the payload lies inside the block.
    const uint8_t* source = block.Readable(record.payloadPosition, record.payloadSize);
    SearchScratch& scratch = context.state.search;
    if (!source || record.payloadSize > scratch.pattern.size()) return false;
    std::memcpy(scratch.pattern.data(), source, record.payloadSize);
    const std::span<const uint8_t> pattern(scratch.pattern.data(), record.payloadSize);
    HitLog hits(context.log);
    MemorySearch(context.memory, pattern, scratch.stretches, hits).Run(record.fields[0], record.fields[1]);
    std::memset(scratch.pattern.data(), 0, record.payloadSize);  // not to be found by a later search
    const uint32_t zero = 0;
    block.Write(terminatorPosition, &zero, protocol::kTerminatorSize);
    return false;
}

// The operation kind that each record type sets, in type order.
constexpr OperationKind kOperationKinds[] = {
    OperationKind::kNone,          // terminator: never served
    OperationKind::kRead,          // read record
    OperationKind::kWrite,         // write record
    OperationKind::kRead,          // address read record
    OperationKind::kWrite,         // address write record
    OperationKind::kRead,          // variable read record
    OperationKind::kWrite,         // variable write record
    OperationKind::kMemorySearch,  // memory search record
};
static_assert(std::size(kOperationKinds) == size_t(RecordType::kCount), "one operation kind per record type");

// Serves one complete record; answers whether the batch goes on.
bool ServeRecord(const Record& record, RequestBlock& block, ModuleContext& context) {
    context.state.operationKind = kOperationKinds[size_t(record.type)];
    switch (record.type) {
        case RecordType::kRead:
            if (record.payloadSize != 0) ServeRead(record, block, context);
            return true;
        case RecordType::kWrite:
            if (record.payloadSize != 0) ServeWrite(record, block, context);
            return true;
        case RecordType::kAddressRead:
            if (record.payloadSize != 0) ReadSimulatorIntoPayload(record.fields[0], record, block, context);
            return true;
        case RecordType::kAddressWrite:
            if (record.payloadSize != 0) WritePayloadToSimulator(record.fields[0], record, block, context);
            return true;
        case RecordType::kVariableRead:
            ServeVariableRead(record, block, context);
            return true;
        case RecordType::kVariableWrite:
            ServeVariableWrite(record, block, context);
            return true;
        case RecordType::kMemorySearch:
            return ServeMemorySearch(record, block, context);
        default:
            return false;
    }
}

constexpr uint32_t kReadHeaderSize = protocol::kRecordShapes[size_t(RecordType::kRead)].headerSize;
static_assert(kReadHeaderSize == 16 && protocol::kRecordShapes[size_t(RecordType::kRead)].sizeField == 2,
              "a read record: type, offset, size, destination, then the payload");

// How far the data area's bytes can be read as one run from its first byte: the regions from
// there are asked for as the batch's reads need them, and kept for the batch (a batch changes the
// protection of nothing it reaches).
class AreaBytes {
public:
    // As far as a read of up to 8 bytes at the last data area position reaches.
    static constexpr uint32_t kSpan = kLowOffsetLast + 8;

    // Whether the first `needed` bytes (at most kSpan) can be read; Readable() tells how many can.
    bool Cover(platform::SimMemory& memory, uint32_t needed) {
        while (readable_ < needed && !ended_) {
            const uint64_t at = started_ ? region_.end : kSimulatorDataArea;
            const platform::MemoryRegion next = memory.Region(uint32_t(at));
            if (!next.readable || (started_ && !region_.ContinuesInto(next))) {
                ended_ = true;
                break;
            }
            if (!started_) bytes_ = next.bytes + (kSimulatorDataArea - next.base);
            started_ = true;
            region_ = next;
            readable_ = uint32_t(std::min<uint64_t>(region_.end - kSimulatorDataArea, kSpan));
            ended_ = readable_ == kSpan || region_.end >= platform::kAddressSpaceEnd;
        }
        return readable_ >= needed;
    }
    const uint8_t* Bytes() const { return bytes_; }
    uint32_t Readable() const { return readable_; }

private:
    platform::MemoryRegion region_;   // the last region of the run so far
    const uint8_t* bytes_ = nullptr;  // area position 0
    uint32_t readable_ = 0;
    bool started_ = false;
    bool ended_ = false;
};
static_assert(kNoAreaPosition > AreaBytes::kSpan, "no area position of a read reaches the marker");

// One read record of N bytes, whose payload is inside the block and whose bytes are at `from`:
// the bytes moved into the payload and the record passed.
template <uint32_t N>
inline void MoveAreaRead(uint8_t*& record, const uint8_t* from) {
    Move<N>(record + kReadHeaderSize, from);
    record += kReadHeaderSize + N;
}

// Serves the read records of 1, 2, 4 or 8 bytes of data area offsets that follow one another from
// `cursor`: each header is read straight from the block once its 16 bytes are known to be inside
// it, the offset's area position looked up in one step, and the bytes moved as one load and one
// store; each size steps on by its own constant, so the next header's place does not wait for the
// load of this one's size. Answers where the first record begins that it leaves to the general
// path (any other record, or one whose payload or source cannot be reached whole), which serves it
// exactly as it serves every record. Kept out of line: its few values then stay in registers. It
// begins on a cache line, so that its loop lies the same way whatever code comes before it (its
// speed under Wine moved by a fifth with the layout of the code around it).
[[gnu::noinline, gnu::aligned(64)]] uint32_t ServeAreaReads(RequestBlock& block, uint32_t cursor, AreaBytes& area,
                                                            ModuleContext& context) {
    uint8_t* const bytes = block.Bytes();
    const uint8_t* const end = bytes + block.WritableSize();
    uint8_t* record = bytes + cursor;
    const uint8_t* source = area.Bytes();
    uint32_t readable = area.Readable();
    for (;;) {
        // Most of a block: 8 payload bytes left in the block and 8 area bytes readable from the
        // record's position, so that only its type, offset and size need a look. Any other record
        // goes on below.
        const int32_t roomy = int32_t(readable) - 8;  // the last position with 8 bytes readable
        while (end - record >= ptrdiff_t(kReadHeaderSize + 8)) {
            const uint32_t offset = protocol::LoadU32(record + 4);
            if (protocol::LoadU32(record) != uint32_t(RecordType::kRead) || offset > kLowOffsetLast) goto done;
            const uint32_t position = kAreaReadPositions[offset];  // kNoAreaPosition is beyond any
            if (int32_t(position) > roomy) {
                if (position == kNoAreaPosition) goto done;
                break;
            }
            const uint8_t* from = source + position;
            const uint32_t size = protocol::LoadU32(record + 8);
            if (size == 4) {
                MoveAreaRead<4>(record, from);
            } else if (size == 1) {
                MoveAreaRead<1>(record, from);
            } else if (size == 2) {
                MoveAreaRead<2>(record, from);
            } else if (size == 8) {
                MoveAreaRead<8>(record, from);
            } else {
                goto done;
            }
        }
        // One record near the block's end, or while the area's bytes known so far end too soon.
        const ptrdiff_t room = end - record - ptrdiff_t(kReadHeaderSize);  // for the payload
        if (room < 0) break;
        const uint32_t offset = protocol::LoadU32(record + 4);
        if (protocol::LoadU32(record) != uint32_t(RecordType::kRead) || offset > kLowOffsetLast) break;
        const uint32_t position = kAreaReadPositions[offset];  // kNoAreaPosition is beyond every extent
        const uint32_t size = protocol::LoadU32(record + 8);
        if (size - 1 >= 8 || (size & (size - 1)) != 0 || room < ptrdiff_t(size)) break;
        if (position + size > readable) {
            if (position == kNoAreaPosition || !area.Cover(context.memory, position + size)) break;
            source = area.Bytes();
            readable = area.Readable();
        }
        switch (size) {
            case 1:
                MoveAreaRead<1>(record, source + position);
                break;
            case 2:
                MoveAreaRead<2>(record, source + position);
                break;
            case 4:
                MoveAreaRead<4>(record, source + position);
                break;
            default:
                MoveAreaRead<8>(record, source + position);
                break;
        }
    }
done:
    const uint32_t next = uint32_t(record - bytes);
    if (next != cursor) context.state.operationKind = OperationKind::kRead;
    return next;
}

// Whether the record at `cursor` is a read record of a data area offset: the calls of the in-line
// path that would serve nothing are left out for every other record.
inline bool StartsAreaRead(const RequestBlock& block, uint32_t cursor) {
    const uint8_t* head = block.Readable(cursor, 8);
    if (!head || protocol::LoadU32(head) != uint32_t(RecordType::kRead)) return false;
    const uint32_t offset = protocol::LoadU32(head + 4);
    return offset <= kLowOffsetLast && kAreaReadPositions[offset] != kNoAreaPosition;
}

}  // namespace

uint32_t ServeBlock(RequestBlock& block, ModuleContext& context, ReadPath path) {
    const platform::SimMemory::Batch batch(context.memory);
    const uint32_t blockSize = block.Size();
    AreaBytes area;
    uint32_t cursor = 0;
    for (;;) {
        if (path == ReadPath::kInLine && StartsAreaRead(block, cursor))
            cursor = ServeAreaReads(block, cursor, area, context);
        Record record;
        switch (protocol::DecodeRecord(block, cursor, blockSize, protocol::TypeMatch::kWholeWord, record)) {
            case protocol::Step::kTerminator:
                return 1;
            case protocol::Step::kUnknownType: {
                const uint32_t zero = 0;
                block.Write(cursor, &zero, sizeof zero);
                return 0;
            }
            case protocol::Step::kTruncated:
                return 0;
            case protocol::Step::kRecord:
                break;
        }
        if (!ServeRecord(record, block, context)) return 0;
        cursor = record.Next();
    }
}

uint32_t ServeBlockAt(uint32_t address, ModuleContext& context, ReadPath path) {
    if (address == 0) return 0;
    platform::SimMemory& memory = context.memory;
    const platform::SimMemory::Batch batch(memory);
    const uint32_t readable = memory.Extent(address, protocol::kBlockSize, Access::kRead);
    if (readable == 0 || context.own.Touches(address, readable)) return 0;
    RequestBlock block(memory.Reach(address, readable, Access::kRead), protocol::kBlockSize, readable,
                       memory.Extent(address, readable, Access::kWrite));
    return ServeBlock(block, context, path);
}

}  // namespace module
