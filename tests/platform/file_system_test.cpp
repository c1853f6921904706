// The host file system and the in-memory fake keep the same contract; the fake's faults.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/file_system_fake.h"
#include "platform/file_system_host.h"

namespace {

using platform::FakeFileSystem;
using platform::FileErrorKind;
using platform::FileStatus;
using platform::FileSystem;
using Create = FileSystem::Create;

// One implementation with a folder to work in and a way to make a file read-only.
class Subject {
public:
    virtual ~Subject() = default;
    virtual FileSystem& Fs() = 0;
    virtual std::string Folder() = 0;  // with "\" separators, no trailing one
    virtual void MakeReadOnly(const std::string& path) = 0;
};

class HostSubject : public Subject {
public:
    HostSubject() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("zv_fs_") + info->name() + "_" + std::to_string(counter_++);
        for (char& c : name) c = c == '/' ? '_' : c;  // parameterised tests are named "Test/Param"
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~HostSubject() override {
        std::error_code ec;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    FileSystem& Fs() override { return fs_; }
    std::string Folder() override { return dir_.string(); }
    void MakeReadOnly(const std::string& path) override {
        std::filesystem::permissions(platform::HostFileSystem::HostPath(path),
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
    platform::HostFileSystem fs_;
};

class FakeSubject : public Subject {
public:
    FakeSubject() { fs_.AddFolder(Folder()); }
    FileSystem& Fs() override { return fs_; }
    std::string Folder() override { return "C:\\Games\\FS9"; }
    void MakeReadOnly(const std::string& path) override { fs_.SetReadOnly(path, true); }

private:
    FakeFileSystem fs_;
};

class FileSystemContract : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam())
            subject_ = std::make_unique<HostSubject>();
        else
            subject_ = std::make_unique<FakeSubject>();
    }
    FileSystem& fs() { return subject_->Fs(); }
    std::string In(const std::string& name) { return subject_->Folder() + "\\" + name; }
    std::string Read(const std::string& path) {
        std::string bytes;
        const FileStatus s = fs().ReadAll(path, bytes);
        EXPECT_TRUE(s.ok()) << path << ": " << s.reason;
        return bytes;
    }
    bool Exists(const std::string& path) {
        bool exists = true;
        EXPECT_TRUE(fs().Exists(path, exists).ok());
        return exists;
    }

    std::unique_ptr<Subject> subject_;
};

// Every byte value, lone CR and LF, and no line end at the end.
const std::string kOddBytes = [] {
    std::string s = "[Area.001]\r\nTitle=\xC4rger\nLayer=1\r\r\n";
    for (int b = 0; b < 256; ++b) s.push_back(char(b));
    return s + "Exclude=";
}();

TEST_P(FileSystemContract, WritesAndReadsEveryByteAsItIs) {
    const std::string path = In("SCENERY.CFG");
    ASSERT_TRUE(fs().WriteAll(path, kOddBytes, Create::kNew).ok());
    EXPECT_EQ(Read(path), kOddBytes);
    ASSERT_TRUE(fs().WriteAll(path, "short", Create::kReplace).ok());
    EXPECT_EQ(Read(path), "short");
    ASSERT_TRUE(fs().WriteAll(path, "", Create::kReplace).ok());
    EXPECT_EQ(Read(path), "");
}

TEST_P(FileSystemContract, NamesCompareWithoutRegardToCase) {
    ASSERT_TRUE(fs().WriteAll(In("scenery.cfg"), "abc", Create::kNew).ok());
    EXPECT_TRUE(Exists(In("SCENERY.CFG")));
    EXPECT_EQ(Read(In("Scenery.Cfg")), "abc");
    EXPECT_EQ(fs().WriteAll(In("SCENERY.CFG"), "x", Create::kNew).kind, FileErrorKind::kExists);
}

TEST_P(FileSystemContract, NewFileNeverOverwrites) {
    const std::string path = In("SCENERY_Vornalk.CFG");
    ASSERT_TRUE(fs().WriteAll(path, "old", Create::kNew).ok());
    const FileStatus s = fs().WriteAll(path, "new", Create::kNew);
    EXPECT_EQ(s.kind, FileErrorKind::kExists);
    EXPECT_FALSE(s.reason.empty());
    EXPECT_EQ(Read(path), "old");
}

TEST_P(FileSystemContract, MissingFileAndMissingFolderAreToldApart) {
    std::string bytes = "left over";
    EXPECT_EQ(fs().ReadAll(In("nothing.cfg"), bytes).kind, FileErrorKind::kNotFound);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(fs().ReadAll(In("gone\\SCENERY.CFG"), bytes).kind, FileErrorKind::kFolderNotFound);
    EXPECT_EQ(fs().WriteAll(In("gone\\SCENERY.CFG"), "x", Create::kReplace).kind, FileErrorKind::kFolderNotFound);
    EXPECT_EQ(fs().Remove(In("nothing.cfg")).kind, FileErrorKind::kNotFound);
    EXPECT_FALSE(Exists(In("nothing.cfg")));
    EXPECT_TRUE(Exists(subject_->Folder()));
}

TEST_P(FileSystemContract, ReplacePutsTheNewFileInPlaceAndTheSourceIsGone) {
    ASSERT_TRUE(fs().WriteAll(In("SCENERY.CFG"), "old", Create::kNew).ok());
    ASSERT_TRUE(fs().WriteAll(In("~Vornalk~"), "new", Create::kReplace).ok());
    ASSERT_TRUE(fs().Replace(In("~Vornalk~"), In("scenery.cfg")).ok());
    EXPECT_EQ(Read(In("SCENERY.CFG")), "new");
    EXPECT_FALSE(Exists(In("~Vornalk~")));
}

TEST_P(FileSystemContract, ReadOnlyFileIsNotReplacedOverwrittenOrRemoved) {
    const std::string path = In("SCENERY.CFG");
    ASSERT_TRUE(fs().WriteAll(path, "old", Create::kNew).ok());
    ASSERT_TRUE(fs().WriteAll(In("~Vornalk~"), "new", Create::kReplace).ok());
    subject_->MakeReadOnly(path);
    EXPECT_EQ(fs().Replace(In("~Vornalk~"), path).kind, FileErrorKind::kReadOnly);
    EXPECT_EQ(fs().WriteAll(path, "new", Create::kReplace).kind, FileErrorKind::kReadOnly);
    EXPECT_EQ(fs().Remove(path).kind, FileErrorKind::kReadOnly);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Read(In("~Vornalk~")), "new");
}

INSTANTIATE_TEST_SUITE_P(HostAndFake, FileSystemContract, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Host" : "Fake"; });

// Faults only the fake can give.
class FakeFaults : public testing::Test {
protected:
    void SetUp() override { fs_.PutFile(kPath, "old"); }
    static constexpr const char* kPath = "C:\\FS9\\SCENERY.CFG";
    FakeFileSystem fs_;
};

TEST_F(FakeFaults, AnInjectedFaultChangesNothingAndIsRecorded) {
    fs_.FailCall(1, FileErrorKind::kOther);
    EXPECT_TRUE(fs_.WriteAll("C:\\FS9\\a", "a", Create::kNew).ok());
    const FileStatus s = fs_.WriteAll(kPath, "new", Create::kReplace);
    EXPECT_EQ(s.kind, FileErrorKind::kOther);
    EXPECT_EQ(s.code, 1117u);
    EXPECT_EQ(*fs_.File(kPath), "old");
    EXPECT_TRUE(fs_.WriteAll(kPath, "new", Create::kReplace).ok());  // one call only
    ASSERT_EQ(fs_.CallCount(), 3u);
    EXPECT_EQ(fs_.calls()[1], (FakeFileSystem::Call{FakeFileSystem::Op::kWriteAll, kPath, "", FileErrorKind::kOther}));
}

TEST_F(FakeFaults, DiskRunningFullKeepsThePartThatFit) {
    fs_.SetFreeBytes(4);
    const FileStatus s = fs_.WriteAll("C:\\FS9\\~Vornalk~", "0123456789", Create::kReplace);
    EXPECT_EQ(s.kind, FileErrorKind::kDiskFull);
    EXPECT_EQ(s.reason, "There is not enough space on the disk.");
    EXPECT_EQ(*fs_.File("C:\\FS9\\~Vornalk~"), "0123");
    ASSERT_TRUE(fs_.Remove("C:\\FS9\\~Vornalk~").ok());
    EXPECT_TRUE(fs_.WriteAll(kPath, "abcdefg", Create::kReplace).ok());  // 3 old + 4 free
}

TEST_F(FakeFaults, InUseProtectedAndGoneFolders) {
    fs_.SetInUse(kPath, true);
    std::string bytes;
    EXPECT_TRUE(fs_.ReadAll(kPath, bytes).ok());
    EXPECT_EQ(fs_.WriteAll(kPath, "x", Create::kReplace).kind, FileErrorKind::kInUse);
    fs_.SetInUse(kPath, true, true);
    EXPECT_EQ(fs_.ReadAll(kPath, bytes).kind, FileErrorKind::kInUse);
    fs_.SetInUse(kPath, false);

    fs_.SetProtected("C:\\FS9", true);
    EXPECT_EQ(fs_.WriteAll("C:\\FS9\\new", "x", Create::kNew).kind, FileErrorKind::kAccessDenied);
    EXPECT_TRUE(fs_.ReadAll(kPath, bytes).ok());

    fs_.RemoveFolder("C:\\FS9");
    EXPECT_EQ(fs_.ReadAll(kPath, bytes).kind, FileErrorKind::kFolderNotFound);
    EXPECT_TRUE(fs_.FilesIn("C:\\FS9").empty());
}

}  // namespace
