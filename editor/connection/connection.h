// The client side of the request protocol: one connection to a server window, a batch of records
// in the shared block, the send with its retries, and the copy of the answers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "editor/connection/result_codes.h"
#include "platform/transport.h"
#include "protocol/records.h"

namespace connection {

inline constexpr uint32_t kSendTimeoutMs = 2000;
inline constexpr int kSendRetries = 10;  // so at most 11 sends
inline constexpr uint32_t kRetryPauseMs = 100;

// Every operation but CloseConnection reports a result code and returns true on success.
// Calling order: OpenConnection, Queue... one or more times, ProcessBatch; further rounds of
// queueing and processing may follow; CloseConnection ends it (also at destruction).
class Connection {
public:
    explicit Connection(platform::Transport& transport) : transport_(transport) {}
    ~Connection() { CloseConnection(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool OpenConnection(ResultCode& result);

    // `destination` receives `size` bytes when the batch is served; it must stay valid until
    // ProcessBatch returns. Null (or size 0) keeps no copy.
    bool QueueRead(uint32_t offset, uint32_t size, void* destination, ResultCode& result);
    bool QueueWrite(uint32_t offset, std::span<const uint8_t> bytes, ResultCode& result);
    bool QueueAddressRead(uint32_t address, uint32_t size, void* destination, ResultCode& result);
    bool QueueAddressWrite(uint32_t address, std::span<const uint8_t> bytes, ResultCode& result);
    bool QueueVariableRead(uint32_t variableId, double* destination, ResultCode& result);
    bool QueueVariableWrite(uint32_t variableId, double value, ResultCode& result);

    bool ProcessBatch(ResultCode& result);

    void CloseConnection();

    bool IsOpen() const { return view_ != nullptr; }
    // Bytes queued so far in the current batch (the cursor, counted from the block start).
    uint32_t Used() const { return writer_ ? writer_->Used() : 0; }
    platform::WindowRef ServerWindow() const { return serverWindow_; }
    uint32_t RequestMessage() const { return requestMessage_; }
    int32_t Atom() const { return atom_; }
    // The system's error code after the last failed delivery (codes 3 and 5).
    uint32_t LastSendError() const { return lastSendError_; }

private:
    // What the client queued, kept on its own side: the answer walk copies only to these
    // destinations, never to an address read back from the shared block.
    struct Queued {
        protocol::RecordType type;
        uint32_t position;
        uint32_t payloadSize;
        void* destination;
    };

    // Checks open and appends; on success remembers the record for the answer walk.
    template <class Append>
    bool Queue(protocol::RecordType type, uint32_t headerSize, uint32_t payloadSize, void* destination,
               ResultCode& result, Append append);
    bool TooLarge(ResultCode& result) const;
    bool AnswerMatchesBatch(const std::vector<Queued>& batch);

    platform::Transport& transport_;
    platform::WindowRef serverWindow_ = 0;
    uint32_t requestMessage_ = 0;
    int32_t atom_ = 0;  // the 16-bit atom, sign-extended
    std::unique_ptr<platform::SharedMapping> mapping_;
    std::unique_ptr<platform::SharedView> view_;
    std::optional<protocol::BlockWriter> writer_;
    std::vector<Queued> queued_;
    uint32_t lastSendError_ = 0;
};

}  // namespace connection
