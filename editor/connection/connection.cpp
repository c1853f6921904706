// Connection client: opening and closing, queueing records, sending a batch and copying answers.
#include "editor/connection/connection.h"

#include <cstring>

#include "protocol/rendezvous.h"

namespace connection {
namespace {

bool Fail(ResultCode& result, ResultCode code) {
    result = code;
    return false;
}

bool Succeed(ResultCode& result) {
    result = ResultCode::kSuccess;
    return true;
}

// The destination field carries the low 32 bits of the caller's address (all of it on the
// programs' 32-bit platform); nothing on either side dereferences it.
uint32_t AddressField(const void* destination) { return uint32_t(reinterpret_cast<uintptr_t>(destination)); }

}  // namespace

bool Connection::OpenConnection(ResultCode& result) {
    if (IsOpen()) return Fail(result, ResultCode::kAlreadyOpen);

    serverWindow_ = transport_.FindWindowByClass(protocol::kClientSearchClass);
    if (serverWindow_ == 0) serverWindow_ = transport_.FindWindowByTitle(protocol::kFallbackServerTitle);
    if (serverWindow_ == 0) return Fail(result, ResultCode::kNoServer);

    requestMessage_ = transport_.RegisterMessage(protocol::kRequestMessageName);
    if (requestMessage_ == 0) return Fail(result, ResultCode::kRegisterFailed);

    const std::string name = protocol::BlockName(transport_.CurrentProcessId());
    atom_ = int32_t(int16_t(transport_.AddGlobalAtom(name)));
    if (atom_ == 0) {
        CloseConnection();
        return Fail(result, ResultCode::kAtomFailed);
    }

    platform::CreatedMapping created = transport_.CreateSharedBlock(name, protocol::kBlockSize);
    mapping_ = std::move(created.mapping);
    // A block of this name that exists already may belong to anybody: never share it.
    if (!mapping_ || created.existed) {
        CloseConnection();
        return Fail(result, ResultCode::kMappingFailed);
    }

    view_ = mapping_->MapWritable();
    if (!view_ || view_->Bytes().size() < protocol::kBlockSize) {
        CloseConnection();
        return Fail(result, ResultCode::kViewFailed);
    }

    writer_.emplace(view_->Bytes().first(protocol::kBlockSize));
    queued_.clear();
    return Succeed(result);
}

// A payload larger than the whole block: refused before its size is narrowed to 32 bits.
bool Connection::TooLarge(ResultCode& result) const {
    return Fail(result, IsOpen() ? ResultCode::kBlockFull : ResultCode::kNoServer);
}

template <class Append>
bool Connection::Queue(protocol::RecordType type, uint32_t headerSize, uint32_t payloadSize, void* destination,
                       ResultCode& result, Append append) {
    if (!IsOpen()) return Fail(result, ResultCode::kNoServer);
    if (!writer_->Fits(headerSize, payloadSize)) return Fail(result, ResultCode::kBlockFull);
    const uint32_t position = writer_->Used();
    if (!append(*writer_)) return Fail(result, ResultCode::kBlockFull);
    queued_.push_back({type, position, payloadSize, destination});
    return Succeed(result);
}

bool Connection::QueueRead(uint32_t offset, uint32_t size, void* destination, ResultCode& result) {
    return Queue(protocol::RecordType::kRead, 16, size, destination, result,
                 [&](protocol::BlockWriter& w) { return w.AppendRead(offset, size, AddressField(destination)); });
}

bool Connection::QueueWrite(uint32_t offset, std::span<const uint8_t> bytes, ResultCode& result) {
    if (bytes.size() > protocol::kBlockSize) return TooLarge(result);
    return Queue(protocol::RecordType::kWrite, 12, uint32_t(bytes.size()), nullptr, result,
                 [&](protocol::BlockWriter& w) { return w.AppendWrite(offset, bytes); });
}

bool Connection::QueueAddressRead(uint32_t address, uint32_t size, void* destination, ResultCode& result) {
    return Queue(protocol::RecordType::kAddressRead, 16, size, destination, result,
                 [&](protocol::BlockWriter& w) { return w.AppendAddressRead(address, size); });
}

bool Connection::QueueAddressWrite(uint32_t address, std::span<const uint8_t> bytes, ResultCode& result) {
    if (bytes.size() > protocol::kBlockSize) return TooLarge(result);
    return Queue(protocol::RecordType::kAddressWrite, 12, uint32_t(bytes.size()), nullptr, result,
                 [&](protocol::BlockWriter& w) { return w.AppendAddressWrite(address, bytes); });
}

bool Connection::QueueVariableRead(uint32_t variableId, double* destination, ResultCode& result) {
    return Queue(protocol::RecordType::kVariableRead, 12, protocol::kVariableValueSize, destination, result,
                 [&](protocol::BlockWriter& w) { return w.AppendVariableRead(variableId); });
}

bool Connection::QueueVariableWrite(uint32_t variableId, double value, ResultCode& result) {
    std::array<uint8_t, protocol::kVariableValueSize> bytes;
    std::memcpy(bytes.data(), &value, bytes.size());
    return Queue(protocol::RecordType::kVariableWrite, 8, protocol::kVariableValueSize, nullptr, result,
                 [&](protocol::BlockWriter& w) { return w.AppendVariableWrite(variableId, bytes); });
}

bool Connection::AnswerMatchesBatch(const std::vector<Queued>& batch) {
    // The server may have written anything into the block. The walker stays inside it and looks at
    // the low 16 bits of each type word; every record must still stand where and as it was queued.
    protocol::BlockWalker walker(view_->Bytes().first(protocol::kBlockSize), protocol::TypeMatch::kLow16);
    for (const Queued& queued : batch) {
        protocol::Record record;
        if (walker.Next(record) != protocol::Step::kRecord) return false;
        if (record.type != queued.type || record.position != queued.position ||
            record.payloadSize != queued.payloadSize)
            return false;
    }
    return true;
}

bool Connection::ProcessBatch(ResultCode& result) {
    if (!IsOpen()) return Fail(result, ResultCode::kNoServer);
    if (writer_->Used() == 0) return Fail(result, ResultCode::kNotServed);

    // From here on the queued records are this batch's; the next record starts a new one at byte 0.
    writer_->Terminate();
    writer_->Rewind();
    std::vector<Queued> batch;
    batch.swap(queued_);

    platform::SendOutcome outcome;
    for (int attempt = 0; attempt <= kSendRetries; ++attempt) {
        if (attempt > 0) transport_.Sleep(kRetryPauseMs);
        outcome = transport_.SendWithTimeout(serverWindow_, requestMessage_, uint32_t(atom_), 0, kSendTimeoutMs);
        if (outcome.delivered) break;
    }
    if (!outcome.delivered) {
        lastSendError_ = transport_.LastError();
        return Fail(result, lastSendError_ != 0 ? ResultCode::kSendFailedWithError : ResultCode::kSendFailedNoError);
    }
    if (outcome.returned != 1) return Fail(result, ResultCode::kNotServed);

    // Check the whole answer first, so that a mangled one writes none of the caller's variables.
    if (!AnswerMatchesBatch(batch)) return Fail(result, ResultCode::kNotServed);
    const std::span<const uint8_t> block = view_->Bytes();
    for (const Queued& queued : batch) {
        if (queued.destination == nullptr || queued.payloadSize == 0) continue;
        if (queued.type != protocol::RecordType::kRead && queued.type != protocol::RecordType::kAddressRead &&
            queued.type != protocol::RecordType::kVariableRead)
            continue;
        const uint32_t headerSize = protocol::kRecordShapes[size_t(queued.type)].headerSize;
        std::memcpy(queued.destination, block.data() + queued.position + headerSize, queued.payloadSize);
    }
    return Succeed(result);
}

void Connection::CloseConnection() {
    serverWindow_ = 0;
    requestMessage_ = 0;
    writer_.reset();
    queued_.clear();
    if (atom_ != 0) {
        transport_.DeleteGlobalAtom(uint16_t(atom_));
        atom_ = 0;
    }
    view_.reset();
    mapping_.reset();
}

}  // namespace connection
