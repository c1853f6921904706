// Result codes of the connection client: 0 for success, 1 to 10 for the kinds of failure, each with
// the words a tool shows for it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace connection {

enum class ResultCode : int32_t {
    kSuccess = 0,
    kNoServer = 1,  // no server window; for queueing and sending: no connection open
    kRegisterFailed = 2,
    kSendFailedWithError = 3,
    kAlreadyOpen = 4,
    kSendFailedNoError = 5,
    kAtomFailed = 6,
    kMappingFailed = 7,  // also: a block of that name existed already
    kViewFailed = 8,
    kBlockFull = 9,
    kNotServed = 10,  // nothing queued, or the server did not answer 1
    kCount
};

struct ResultRow {
    ResultCode code;
    const char* words;
};

inline constexpr std::array<ResultRow, size_t(ResultCode::kCount)> kResultRows = {{
    {ResultCode::kSuccess, "success"},
    {ResultCode::kNoServer, "no server window: is the simulator running with the module loaded?"},
    {ResultCode::kRegisterFailed, "the request message could not be registered"},
    // A server that never answers in time lands here: the system reports a time-out (1460).
    {ResultCode::kSendFailedWithError,
     "the request message was not delivered: the server did not answer in time, or the system refused the message"},
    {ResultCode::kAlreadyOpen, "a connection is open already"},
    {ResultCode::kSendFailedNoError, "the request message was not delivered, and the system gave no reason"},
    {ResultCode::kAtomFailed, "the global atom that names the request block could not be added"},
    {ResultCode::kMappingFailed, "the request block could not be created, or a block of its name exists already"},
    {ResultCode::kViewFailed, "the request block could not be mapped"},
    {ResultCode::kBlockFull, "the records do not fit into the request block"},
    {ResultCode::kNotServed, "the server did not serve the batch (or nothing was queued)"},
}};

constexpr bool RowsInCodeOrder() {
    for (size_t i = 0; i < kResultRows.size(); ++i)
        if (size_t(kResultRows[i].code) != i || kResultRows[i].words == nullptr) return false;
    return true;
}
static_assert(RowsInCodeOrder(), "kResultRows: row i describes code i");

constexpr const char* ResultWords(ResultCode code) {
    const auto i = size_t(code);
    return i < kResultRows.size() ? kResultRows[i].words : "unknown result";
}

}  // namespace connection
