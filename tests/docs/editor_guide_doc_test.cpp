// The editor's user guide (docs/editor-guide.md) quotes the editor's messages and their titles as
// the editor shows them: every text of its Messages table is a text of the editor's sources, and
// every picture it shows is in docs/images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docs/doc_tables.h"

namespace {

using doctables::Row;
using doctables::Split;
using doctables::TableAfter;

// A folder of the source tree, found from this file's path; under Wine the Unix root is drive Z:.
std::filesystem::path SourceFolder(const std::string& name) {
    std::string path = __FILE__;
    path = path.substr(0, path.rfind("tests/docs/")) + name;
    if (std::filesystem::exists(path)) return path;
    return "Z:" + path;
}

// The editor's sources, all in one text.
std::string EditorSources() {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceFolder("editor"))) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}

class EditorGuide : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(lines_.size(), 50u) << "docs/editor-guide.md was not read";
        ASSERT_GT(sources_.size(), 10000u) << "the editor's sources were not read";
    }
    // Whether the sources hold `text` as a string literal; `whole` false: as the start of one.
    bool Literal(const std::string& text, bool whole) const {
        return sources_.find("\"" + text + (whole ? "\"" : "")) != std::string::npos;
    }
    std::vector<std::string> lines_ = doctables::DocumentLines("editor-guide.md");
    std::string sources_ = EditorSources();
};

// A row names one message or several ("Too North / Too South"); a message that goes on with a
// name or a reason ends in "...".
TEST_F(EditorGuide, MessagesAreTheEditorsOwnTexts) {
    const std::vector<Row> rows = TableAfter(lines_, "## Messages");
    ASSERT_GE(rows.size(), 15u);
    for (const Row& row : rows) {
        ASSERT_GE(row.size(), 3u);
        EXPECT_TRUE(Literal(row[1], true)) << "title \"" << row[1] << "\"";
        for (std::string message : Split(row[0], " / ")) {
            const bool goesOn = message.size() > 3 && message.compare(message.size() - 3, 3, "...") == 0;
            if (goesOn) message = doctables::Trim(message.substr(0, message.size() - 3));
            EXPECT_TRUE(Literal(goesOn ? message + " " : message, !goesOn)) << "message \"" << message << "\"";
        }
    }
}

TEST_F(EditorGuide, PicturesAreInDocsImages) {
    int pictures = 0;
    for (const std::string& line : lines_) {
        const size_t open = line.find("](images/");
        if (line.rfind("![", 0) != 0 || open == std::string::npos) continue;
        const std::string name = line.substr(open + 2, line.find(')', open) - open - 2);
        EXPECT_TRUE(std::filesystem::exists(SourceFolder("docs") / name)) << name;
        ++pictures;
    }
    EXPECT_GE(pictures, 8);
}

}  // namespace
