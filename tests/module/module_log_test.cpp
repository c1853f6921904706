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

TEST_F(ModuleLogFile, CreateEmptiesAndAppendAddsWithBareLineFeeds) {
    {
        LogBurst first(path_.c_str(), LogBurst::Mode::kCreate);
        first.Write(kInitLine);
        first.Write(kWindowLine);
    }
    FileModuleLog(path_.c_str()).Append("value found at -4\n");
    {
        LogBurst second(path_.c_str(), LogBurst::Mode::kCreate);  // a second start: only its lines remain
        second.Write(kInitLine);
    }
    FileModuleLog log(path_.c_str());
    log.Append("value found at 12\n");
    {
        LogBurst shutdown(path_.c_str(), LogBurst::Mode::kAppend);
        shutdown.Write(kDeinitLine);
    }
    EXPECT_EQ(Contents(), "Zandrovelmist init OK!\nvalue found at 12\nZandrovelmist deinit OK!\n");
}

TEST_F(ModuleLogFile, MissingFolderWritesNothingAndDoesNotFail) {
    const std::string missing = (dir_ / "no such folder" / "Zandrovelmist.out").string();
    LogBurst burst(missing.c_str(), LogBurst::Mode::kCreate);
    EXPECT_FALSE(burst.IsOpen());
    burst.Write(kInitLine);
    FileModuleLog(missing.c_str()).Append(kDeinitLine);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no such folder"));
}

TEST(ModuleLogLines, LoadAddressesInEightLowerCaseDigits) {
    EXPECT_EQ(FoundLine("Global", 0x1000ABCD), "Global found at 0x1000abcd\n");
    EXPECT_EQ(FoundLine("Traffic", 0), "Traffic found at 0x00000000\n");
    EXPECT_EQ(FoundLine("Sim1", 0x400000), "Sim1 found at 0x00400000\n");
}

}  // namespace
}  // namespace module
