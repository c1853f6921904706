// The module log: bursts that create or append, nothing written when the file cannot be opened,
// and the load address lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "module/module_log.h"

namespace module {
namespace {

class ModuleLogFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("zv_module_log_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "Zandrovelmist.out").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
    std::string path_;
};

void AppendLines(const std::string& path, std::initializer_list<std::string_view> lines) {
    FileModuleLog log(path.c_str());
    LogLines burst(log);
    for (std::string_view line : lines) burst.Write(line);
}

TEST_F(ModuleLogFile, CreateEmptiesAndAppendAddsLinesEndingInCrLf) {
    {
        LogBurst first(path_.c_str(), LogBurst::Mode::kCreate);
        first.Write(kInitLine);
        first.Write(kWindowLine);
    }
    AppendLines(path_, {"value found at -4\n"});
    {
        LogBurst second(path_.c_str(), LogBurst::Mode::kCreate);  // a second start: only its lines remain
        second.Write(kInitLine);
    }
    AppendLines(path_, {"value found at 12\n", "value found at 13\n"});
    {
        LogBurst shutdown(path_.c_str(), LogBurst::Mode::kAppend);
        shutdown.Write(kDeinitLine);
    }
    EXPECT_EQ(Contents(),
              "Zandrovelmist init OK!\r\nvalue found at 12\r\nvalue found at 13\r\nZandrovelmist deinit OK!\r\n");
}

// Between Open and Close the file is one burst; writes outside a burst go nowhere.
TEST_F(ModuleLogFile, FileLogWritesOnlyWhileOpen) {
    FileModuleLog log(path_.c_str());
    log.Write("lost\n");
    EXPECT_FALSE(std::filesystem::exists(path_));
    log.Open();
    log.Write("value found at 1\n");
    log.Write("value found at 2\n");
    log.Close();
    log.Write("lost\n");
    EXPECT_EQ(Contents(), "value found at 1\r\nvalue found at 2\r\n");
}

TEST_F(ModuleLogFile, MissingFolderWritesNothingAndDoesNotFail) {
    const std::string missing = (dir_ / "no such folder" / "Zandrovelmist.out").string();
    LogBurst burst(missing.c_str(), LogBurst::Mode::kCreate);
    EXPECT_FALSE(burst.IsOpen());
    burst.Write(kInitLine);
    AppendLines(missing, {kDeinitLine});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no such folder"));
}

TEST_F(ModuleLogFile, ManyLinesInOneWriteAndLinesLongerThanAPiece) {
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "value found at " + std::to_string(i) + "\n";
    const std::string longLine(20000, 'x');
    {
        LogBurst burst(path_.c_str(), LogBurst::Mode::kCreate);
        burst.Write(many);
        burst.Write(longLine + "\n");
        burst.Write("no line end");
    }
    std::string expected;
    for (int i = 0; i < 2000; ++i) expected += "value found at " + std::to_string(i) + "\r\n";
    expected += longLine + "\r\nno line end";
    EXPECT_EQ(Contents(), expected);
}

TEST(ModuleLogLines, HitLinesPrintTheAddressAsASignedDecimal) {
    const std::pair<uint32_t, std::string> cases[] = {
        {0, "value found at 0\n"},
        {1234, "value found at 1234\n"},
        {0x7FFFFFFF, "value found at 2147483647\n"},
        {0x80000000, "value found at -2147483648\n"},
        {0x90000010, "value found at -1879048176\n"},
        {0xFFFFFFFF, "value found at -1\n"},
    };
    for (const auto& [address, text] : cases) {
        char line[kHitLineCapacity];
        EXPECT_EQ(std::string(line, FormatHitLine(address, line)), text);
    }
}

TEST(ModuleLogLines, LoadAddressesInEightLowerCaseDigits) {
    EXPECT_EQ(FoundLine("Global", 0x1000ABCD), "Global found at 0x1000abcd\n");
    EXPECT_EQ(FoundLine("Traffic", 0), "Traffic found at 0x00000000\n");
    EXPECT_EQ(FoundLine("Sim1", 0x400000), "Sim1 found at 0x00400000\n");
}

}  // namespace
}  // namespace module
