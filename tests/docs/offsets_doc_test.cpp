// The offset reference (docs/offsets.md) says what the module does: every row of its tables of
// the data area, the variable-backed offsets, the flag offsets and the control offsets agrees
// with the module's own tables, and no row of those is missing from the reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "module/control_table.h"
#include "module/offset_table.h"
#include "module/variable_table.h"
#include "tests/docs/doc_tables.h"

namespace module {
namespace {

using doctables::Number;
using doctables::Row;
using doctables::Split;
using doctables::TableAfter;

// "T", "low", "raw", "T64", "C16", "C32", "T × k", "R × k".
Source ParseSource(uint32_t id, const std::string& conversion) {
    static const std::map<std::string, Conversion> kPlain = {
        {"T", Conversion::kTruncate},     {"low", Conversion::kLow},       {"raw", Conversion::kRaw},
        {"T64", Conversion::kTruncate64}, {"C16", Conversion::kCelsius16}, {"C32", Conversion::kCelsius32},
    };
    if (auto it = kPlain.find(conversion); it != kPlain.end()) return {id, it->second, 1.0};
    const std::vector<std::string> scaled = Split(conversion, "×");
    EXPECT_EQ(scaled.size(), 2u) << conversion;
    const Conversion kind = scaled.at(0) == "R" ? Conversion::kRoundScaled : Conversion::kTruncateScaled;
    return {id, kind, std::strtod(scaled.at(1).c_str(), nullptr)};
}

void ExpectEntry(uint32_t offset, uint32_t width, const Source& normal, const Source* selected) {
    SCOPED_TRACE(testing::Message() << "offset 0x" << std::hex << offset);
    const VariableEntry* entry = FindVariableEntry(offset);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, EntryKind::kPlain);
    EXPECT_EQ(entry->width, width);
    EXPECT_EQ(entry->normal.id, normal.id);
    EXPECT_EQ(entry->normal.conversion, normal.conversion);
    if (normal.conversion == Conversion::kRoundScaled || normal.conversion == Conversion::kTruncateScaled) {
        EXPECT_EQ(entry->normal.factor, normal.factor);
    }
    ASSERT_EQ(entry->hasSelected, selected != nullptr);
    if (selected) {
        EXPECT_EQ(entry->selected.id, selected->id);
        EXPECT_EQ(entry->selected.conversion, selected->conversion);
        if (selected->conversion == Conversion::kRoundScaled) {
            EXPECT_EQ(entry->selected.factor, selected->factor);
        }
    }
}

class OffsetsDocument : public testing::Test {
protected:
    void SetUp() override { ASSERT_GT(lines_.size(), 100u) << "docs/offsets.md was not read"; }
    std::vector<std::string> lines_ = doctables::DocumentLines("offsets.md");
};

TEST_F(OffsetsDocument, DataAreaTableIsTheModules) {
    const std::vector<Row> rows = TableAfter(lines_, "## The simulator data area");
    ASSERT_EQ(rows.size(), std::size(kDataAreaTable));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const AreaRange& range = kDataAreaTable[i];
        SCOPED_TRACE(row.at(0));
        const bool marked = row[0].find("(read)") != std::string::npos;
        const std::vector<std::string> ends = Split(Split(row[0], " ")[0], "-");
        EXPECT_EQ(range.first, Number(ends.front()));
        EXPECT_EQ(range.last, Number(ends.back()));
        EXPECT_EQ(range.cellOnWrite, marked);
        const std::string& where = row.at(2);
        uint32_t position = range.first;
        if (where.rfind("offset + ", 0) == 0)
            position += Number(where.substr(9));
        else if (where.rfind("offset - ", 0) == 0)
            position -= Number(where.substr(9));
        else if (where != "the offset itself")
            position = Number(where);
        EXPECT_EQ(range.Position(range.first), position);
    }
}

TEST_F(OffsetsDocument, VariableBackedTablesAreTheModulesAndComplete) {
    size_t documented = 0;
    for (const Row& row : TableAfter(lines_, "### Plain entries")) {
        ExpectEntry(Number(row.at(0)), Number(row.at(1)), ParseSource(Number(row.at(2)), row.at(3)), nullptr);
        ++documented;
    }
    for (const Row& row : TableAfter(lines_, "Scaled:")) {
        ExpectEntry(Number(row.at(0)), Number(row.at(1)), ParseSource(Number(row.at(2)), row.at(3)), nullptr);
        ++documented;
    }
    for (const Row& row : TableAfter(lines_, "### The four blocks")) {
        const std::vector<std::string> offsets = Split(row.at(1), ",");
        const std::vector<std::string> ids = Split(row.at(3), ",");
        const std::vector<std::string> selectedIds = Split(row.at(5), ",");
        ASSERT_EQ(offsets.size(), 4u);
        for (size_t block = 0; block < 4; ++block) {
            const Source normal = ParseSource(Number(ids.at(block)), row.at(4));
            if (row.at(5) == "-") {
                ExpectEntry(Number(offsets[block]), Number(row.at(2)), normal, nullptr);
            } else {
                const Source selected = ParseSource(Number(selectedIds.at(block)), row.at(6));
                ExpectEntry(Number(offsets[block]), Number(row.at(2)), normal, &selected);
            }
            ++documented;
        }
    }
    size_t plainInModule = 0;
    for (const VariableEntry& entry : kVariableEntries) plainInModule += entry.kind == EntryKind::kPlain;
    EXPECT_EQ(documented, plainInModule);
}

TEST_F(OffsetsDocument, FlagTableIsTheModules) {
    const std::vector<Row> rows = TableAfter(lines_, "### Flag offsets");
    ASSERT_EQ(rows.size(), 4u);
    std::vector<uint32_t> flagOffsets;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at(0));
        std::vector<uint32_t> ids;
        for (const std::string& id : Split(row.at(2), ",")) ids.push_back(Number(id));
        for (const std::string& text : Split(row.at(0), ",")) {
            const uint32_t offset = Number(text);
            flagOffsets.push_back(offset);
            const VariableEntry* entry = FindVariableEntry(offset);
            ASSERT_NE(entry, nullptr) << text;
            EXPECT_EQ(entry->width, Number(row.at(1)));
            switch (entry->kind) {
                case EntryKind::kEquals: {
                    // "1 when v equals 3.0 (0x0BAC), 2.0 (0x0BAE) or 1.0 (0x0BB0), else 0"
                    const std::string& cell = row.at(3);
                    const size_t mark = cell.find(" (" + text + ")");
                    ASSERT_NE(mark, std::string::npos);
                    const size_t start = cell.rfind(' ', mark - 1) + 1;
                    EXPECT_EQ(entry->constant, std::strtod(cell.substr(start, mark - start).c_str(), nullptr));
                    EXPECT_EQ(ids, std::vector<uint32_t>{entry->normal.id});
                    break;
                }
                case EntryKind::kFlagBits: {
                    // "0x80 when variable 874 is 1.0, 0x40 for 875, ...": the bit each variable sets.
                    std::map<uint32_t, uint32_t> documented;
                    for (const std::string& part : Split(row.at(3), ",")) {
                        const std::vector<std::string> words = Split(part, " ");
                        documented[Number(words.at(words.at(1) == "when" ? 3 : 2))] = Number(words.at(0));
                    }
                    std::vector<uint32_t> order;
                    std::map<uint32_t, uint32_t> bits;
                    for (const FlagBit& bit : entry->bits) {
                        order.push_back(bit.id);
                        bits[bit.id] = bit.bit;
                    }
                    EXPECT_EQ(ids, order);
                    EXPECT_EQ(documented, bits);
                    break;
                }
                case EntryKind::kTextFlags:
                    EXPECT_EQ(
                        ids, std::vector<uint32_t>(std::begin(kTextFlagsLookupOrder), std::end(kTextFlagsLookupOrder)));
                    break;
                default:
                    ADD_FAILURE() << "not a flag offset";
            }
        }
    }
    size_t flagsInModule = 0;
    for (const VariableEntry& entry : kVariableEntries) {
        flagsInModule += entry.kind == EntryKind::kEquals || entry.kind == EntryKind::kFlagBits ||
                         entry.kind == EntryKind::kTextFlags;
    }
    EXPECT_EQ(flagOffsets.size(), flagsInModule);
}

TEST_F(OffsetsDocument, ControlTableIsTheModulesAndComplete) {
    static const std::map<std::string, ControlRule> kRules = {
        {"on/off", ControlRule::kOnOff},
        {"equals 1", ControlRule::kEqualsOne},
        {"toggle", ControlRule::kToggle},
        {"value", ControlRule::kValue},
        {"negated value", ControlRule::kNegatedValue},
        {"scaled", ControlRule::kScaled},
        {"flags", ControlRule::kFlagBits},
        {"flag variables", ControlRule::kFlagVariables},
    };
    const std::vector<Row> rows = TableAfter(lines_, "| Offset | Cell | Rule |");
    ASSERT_EQ(rows.size(), std::size(kControlOffsets));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at(0));
        const ControlOffset* control = FindControlOffset(Number(Split(row.at(0), " ")[0]));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->cellWidth * 8u, Number(row.at(1)));  // "16-bit" reads as 16
        const std::string rule = Split(row.at(2), ",")[0];
        ASSERT_TRUE(kRules.count(rule)) << rule;
        EXPECT_EQ(control->rule, kRules.at(rule));
        if (control->rule == ControlRule::kToggle) {
            EXPECT_EQ(control->variable, Number(Split(row[2], "variable ").at(1)));
        }
        if (control->rule == ControlRule::kFlagBits || control->rule == ControlRule::kFlagVariables) continue;
        const std::vector<std::string> events = Split(row.at(3), ";");
        EXPECT_EQ(control->event, Number(events.at(0)));
        if (events.size() > 1) {
            EXPECT_EQ(control->otherEvent, Number(events[1]));
        }
    }
}

}  // namespace
}  // namespace module
