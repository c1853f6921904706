// The protocol reference (docs/protocol.md) names what the code uses: the rendezvous names and
// numbers, the record types with their header sizes, the block names of its examples, and the
// reasons zprobe prints for each result code of the connection client.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/connection/result_codes.h"
#include "protocol/records.h"
#include "protocol/rendezvous.h"
#include "tests/docs/doc_tables.h"

namespace protocol {
namespace {

using doctables::Number;
using doctables::Row;
using doctables::Split;
using doctables::TableAfter;

class ProtocolDocument : public testing::Test {
protected:
    void SetUp() override { ASSERT_GT(lines_.size(), 50u) << "docs/protocol.md was not read"; }
    std::vector<std::string> lines_ = doctables::DocumentLines("protocol.md");
};

// The first quoted text of a cell, or its first number.
std::string Quoted(const std::string& cell) { return Split(cell, "\"").at(1); }

TEST_F(ProtocolDocument, RendezvousIsTheCodes) {
    const std::vector<Row> rows = TableAfter(lines_, "## Rendezvous");
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(Quoted(rows[0].at(1)), kServerClassName);
    EXPECT_EQ(Quoted(rows[1].at(1)), kServerWindowTitle);
    EXPECT_EQ(Quoted(rows[2].at(1)), kClientSearchClass);
    EXPECT_EQ(Quoted(rows[3].at(1)), kFallbackServerTitle);
    EXPECT_EQ(Quoted(rows[4].at(1)), kRequestMessageName);
    EXPECT_EQ(Number(Split(rows[5].at(1), "number ").at(1)), kDirectRequestMessage);
    EXPECT_EQ(Number(rows[6].at(1)), kBlockSize);
    EXPECT_EQ(Number(rows[7].at(1)), kFillLimit);
}

TEST_F(ProtocolDocument, RecordTypesHaveTheCodesHeaderSizes) {
    const std::vector<Row> rows = TableAfter(lines_, "| Type | Record |");
    ASSERT_EQ(rows.size(), kRecordShapes.size() - 1);  // all but the terminator
    for (const Row& row : rows) {
        const uint32_t type = Number(row.at(0));
        ASSERT_LT(type, kRecordShapes.size());
        EXPECT_EQ(kRecordShapes[type].headerSize, Number(row.at(3))) << row.at(1);
    }
}

TEST_F(ProtocolDocument, BlockNameExamplesAreWhatTheClientComposes) {
    const std::vector<Row> rows = TableAfter(lines_, "### The block's name");
    ASSERT_EQ(rows.size(), 4u);
    for (const Row& row : rows) {
        EXPECT_EQ(BlockName(Number(row.at(0))), Split(row.at(1), " ").at(0)) << row.at(0);
    }
}

TEST_F(ProtocolDocument, ResultCodeReasonsAreWhatZprobePrints) {
    const std::vector<Row> rows = TableAfter(lines_, "| Code | Reason printed |");
    ASSERT_EQ(rows.size(), size_t(connection::ResultCode::kCount) - 1);  // every failure
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto code = connection::ResultCode(Number(rows[i].at(0)));
        EXPECT_EQ(size_t(code), i + 1);
        EXPECT_EQ(Quoted(rows[i].at(1)), connection::ResultWords(code)) << rows[i].at(0);
    }
}

}  // namespace
}  // namespace protocol
