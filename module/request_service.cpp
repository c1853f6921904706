// Request servicing over an abstract block, simulator memory and panel services.
//
// Bounds: nothing outside the block is ever read or written. A record whose type word, header or
// payload would run past the block's end, or a memory search whose terminator would, ends the
// batch with answer 0 without being served, like a record of unknown type (but its type word is
// left as it is); the records before it stay served. Module-owned answers are bounded values: a
// read longer than the value gets zeros for the rest of its payload, a write longer than the value
// is cut at the value's end. Simulator ranges are tested whole (CanRead / CanWrite, and never
// wrapping past the end of the 32-bit address space) and the copy is skipped when the test fails.
#include "module/request_service.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "module/offset_map.h"
#include "module/side_effects.h"
#include "protocol/records.h"

namespace module {
namespace {

using protocol::Record;
using protocol::RecordType;

constexpr uint32_t kVariableValueSize = protocol::kVariableValueSize;

bool InsideAddressSpace(uint32_t address, uint32_t size) { return uint64_t(address) + size <= 0x100000000ull; }

// Holds a copy on its way between the block and simulator memory, so that a copy happens whole or
// not at all. Small copies (nearly all of them) stay on the stack.
class CopyBuffer {
public:
    explicit CopyBuffer(uint32_t size) : size_(size) {
        if (size > small_.size()) large_.resize(size);
    }
    uint8_t* Data() { return size_ > small_.size() ? large_.data() : small_.data(); }

private:
    uint32_t size_;
    std::array<uint8_t, 256> small_;
    std::vector<uint8_t> large_;
};

void ZeroFill(RequestBlock& block, uint32_t position, uint32_t count) {
    static constexpr std::array<uint8_t, 256> kZeros{};
    while (count > 0) {
        const uint32_t chunk = std::min<uint32_t>(count, kZeros.size());
        if (!block.Write(position, kZeros.data(), chunk)) return;
        position += chunk;
        count -= chunk;
    }
}

void ReadSimulatorIntoPayload(uint32_t address, const Record& record, RequestBlock& block, ModuleContext& context) {
    const uint32_t size = record.payloadSize;
    if (!InsideAddressSpace(address, size) || !context.memory.CanRead(address, size)) return;
    CopyBuffer buffer(size);
    if (!context.memory.Read(address, buffer.Data(), size)) return;
    block.Write(record.payloadPosition, buffer.Data(), size);
}

void WritePayloadToSimulator(uint32_t address, const Record& record, RequestBlock& block, ModuleContext& context) {
    const uint32_t size = record.payloadSize;
    if (!InsideAddressSpace(address, size) || !context.memory.CanWrite(address, size)) return;
    CopyBuffer buffer(size);
    if (!block.Read(record.payloadPosition, buffer.Data(), size)) return;
    context.memory.Write(address, buffer.Data(), size);
}

void ServeRead(const Record& record, RequestBlock& block, ModuleContext& context) {
    const Resolved answer = ResolveOffset(record.fields[0], context);
    if (answer.kind == Resolved::Kind::kSimulator) {
        ReadSimulatorIntoPayload(answer.simAddress, record, block, context);
        return;
    }
    const uint32_t count = std::min<uint32_t>(record.payloadSize, uint32_t(answer.bytes.size()));
    block.Write(record.payloadPosition, answer.bytes.data(), count);
    ZeroFill(block, record.payloadPosition + count, record.payloadSize - count);
}

void ServeWrite(const Record& record, RequestBlock& block, ModuleContext& context) {
    const Resolved answer = ResolveOffset(record.fields[0], context);
    if (answer.kind == Resolved::Kind::kSimulator) {
        WritePayloadToSimulator(answer.simAddress, record, block, context);
    } else {
        const uint32_t count = std::min<uint32_t>(record.payloadSize, uint32_t(answer.bytes.size()));
        CopyBuffer buffer(count);
        if (block.Read(record.payloadPosition, buffer.Data(), count))
            std::memcpy(answer.bytes.data(), buffer.Data(), count);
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
    uint8_t value[kVariableValueSize];
    if (!block.Read(record.payloadPosition, value, kVariableValueSize)) return;
    const uint32_t storage = variable.storage;
    if (storage == 0 || !InsideAddressSpace(storage, kVariableValueSize) ||
        !context.memory.CanWrite(storage, kVariableValueSize))
        return;
    context.memory.Write(storage, value, kVariableValueSize);
}

bool PatternAt(uint32_t address, const std::vector<uint8_t>& pattern, std::vector<uint8_t>& scratch,
               platform::SimMemory& memory) {
    const uint32_t n = uint32_t(pattern.size());
    if (!InsideAddressSpace(address, n) || !memory.CanRead(address, n)) return false;
    uint8_t first = 0;
    if (!memory.Read(address, &first, 1) || first != pattern[0]) return false;
    return memory.Read(address, scratch.data(), n) && std::memcmp(scratch.data(), pattern.data(), n) == 0;
}

// Examines every address from start to end, both included, rising when start is below end and
// falling otherwise; each hit is one log line.
void SearchMemory(uint32_t start, uint32_t end, const std::vector<uint8_t>& pattern, ModuleContext& context) {
    if (pattern.empty()) return;
    std::vector<uint8_t> scratch(pattern.size());
    const uint32_t step = start < end ? 1u : uint32_t(-1);
    for (uint32_t address = start;; address += step) {
        if (PatternAt(address, pattern, scratch, context.memory)) {
            char line[48];
            std::snprintf(line, sizeof line, "value found at %d\n", int32_t(address));
            context.log.Append(line);
        }
        if (address == end) break;
    }
}

// Answers false when the batch ends with this record.
bool ServeMemorySearch(const Record& record, RequestBlock& block, ModuleContext& context) {
    const uint32_t terminatorPosition = record.Next();
    if (block.Size() - terminatorPosition < protocol::kTerminatorSize) return false;
    std::vector<uint8_t> pattern(record.payloadSize);
    if (!block.Read(record.payloadPosition, pattern.data(), record.payloadSize)) return false;
    SearchMemory(record.fields[0], record.fields[1], pattern, context);
    const uint32_t zero = 0;
    block.Write(terminatorPosition, &zero, protocol::kTerminatorSize);
    return false;
}

OperationKind KindOf(RecordType type) {
    switch (type) {
        case RecordType::kWrite:
        case RecordType::kAddressWrite:
        case RecordType::kVariableWrite:
            return OperationKind::kWrite;
        case RecordType::kMemorySearch:
            return OperationKind::kMemorySearch;
        default:
            return OperationKind::kRead;
    }
}

// Serves one complete record; answers whether the batch goes on.
bool ServeRecord(const Record& record, RequestBlock& block, ModuleContext& context) {
    context.state.operationKind = KindOf(record.type);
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

}  // namespace

uint32_t ServeBlock(RequestBlock& block, ModuleContext& context) {
    const uint32_t blockSize = block.Size();
    uint32_t cursor = 0;
    for (;;) {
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

}  // namespace module
