// Win32FileSystem against real files under Wine, and the scenery file saver on top of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/scenery/scenery_saver.h"
#include "platform/dialogs_fake.h"
#include "platform/file_system_win32.h"
#include "platform/handle_win32.h"
#include "platform/wide_text_win32.h"

namespace {

using platform::FileErrorKind;
using platform::FileStatus;
using platform::Win32FileSystem;
using Create = platform::FileSystem::Create;

// A fresh folder under the temporary folder whose name holds Latin-1, a dash beyond Latin-1 and
// CJK characters; removed with everything in it afterwards.
class Win32FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folderW_ = std::wstring(temp) + L"zv_fs \u00C4rger \u2013 \u65E5\u672C " + platform::Widen(info->name());
        Clean();
        ASSERT_TRUE(CreateDirectoryW(folderW_.c_str(), nullptr)) << GetLastError();
        folder_ = platform::Narrow(folderW_);
    }
    void TearDown() override { Clean(); }

    void Clean() {
        std::error_code ec;
        const std::filesystem::path root(folderW_);
        for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
            SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(root, ec);
    }

    std::string In(const std::string& name) const { return folder_ + "\\" + name; }
    std::wstring InW(const std::wstring& name) const { return folderW_ + L"\\" + name; }

    std::string Read(const std::string& path) {
        std::string bytes;
        const FileStatus s = fs_.ReadAll(path, bytes);
        EXPECT_TRUE(s.ok()) << s.reason;
        return bytes;
    }
    static bool ExistsW(const std::wstring& path) {
        return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::wstring folderW_;
    std::string folder_;
    Win32FileSystem fs_;
};

const std::string kAllBytes = [] {
    std::string s = "[Area.001]\r\nTitle=\xC4rger\r\n";
    for (int b = 0; b < 256; ++b) s.push_back(char(b));
    return s;
}();

TEST_F(Win32FileSystemTest, BytesPassUnchangedInAFolderBeyondAscii) {
    ASSERT_TRUE(fs_.WriteAll(In("SCENERY.CFG"), kAllBytes, Create::kNew).ok());
    EXPECT_TRUE(ExistsW(InW(L"SCENERY.CFG")));
    EXPECT_EQ(Read(In("scenery.cfg")), kAllBytes);
    bool exists = false;
    ASSERT_TRUE(fs_.Exists(In("Scenery.Cfg"), exists).ok());
    EXPECT_TRUE(exists);
    ASSERT_TRUE(fs_.Exists(In("SCENERY_Vornalk.CFG"), exists).ok());
    EXPECT_FALSE(exists);
}

TEST_F(Win32FileSystemTest, PathInTheSystemCodePageWorksToo) {
    // A path as the registry's A functions give it: "\xC4rger" is not UTF-8, and in the system code
    // page it spells the file's name.
    const std::wstring pathW = InW(L"plain");
    ASSERT_TRUE(CreateDirectoryW(pathW.c_str(), nullptr));
    const std::wstring fileW = pathW + L"\\\u00C4rger.cfg";
    // The test folder's own name is beyond any code page; its short name is plain ASCII.
    wchar_t shortW[MAX_PATH];
    const DWORD n = GetShortPathNameW(pathW.c_str(), shortW, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) GTEST_SKIP() << "no short name";
    const std::wstring ansiFileW = std::wstring(shortW) + L"\\\u00C4rger.cfg";
    char ansi[MAX_PATH * 2];
    BOOL lossy = FALSE;
    const int len = WideCharToMultiByte(CP_ACP, 0, ansiFileW.c_str(), -1, ansi, sizeof ansi, nullptr, &lossy);
    if (len <= 0 || lossy) GTEST_SKIP() << "the system code page has no A with diaeresis";
    ASSERT_EQ(platform::Narrow(platform::Widen(ansi)) == ansi, false) << "the path must not read as UTF-8";
    ASSERT_TRUE(fs_.WriteAll(ansi, "x", Create::kNew).ok());
    EXPECT_TRUE(ExistsW(fileW));
    EXPECT_EQ(Read(platform::Narrow(fileW)), "x");
}

TEST_F(Win32FileSystemTest, NewFileNeverOverwrites) {
    ASSERT_TRUE(fs_.WriteAll(In("SCENERY_Vornalk.CFG"), "old", Create::kNew).ok());
    const FileStatus s = fs_.WriteAll(In("SCENERY_Vornalk.CFG"), "new", Create::kNew);
    EXPECT_EQ(s.kind, FileErrorKind::kExists);
    EXPECT_EQ(s.code, uint32_t(ERROR_FILE_EXISTS));
    EXPECT_FALSE(s.reason.empty());
    EXPECT_EQ(Read(In("SCENERY_Vornalk.CFG")), "old");
}

TEST_F(Win32FileSystemTest, ReadOnlyFileStaysAsItWas) {
    ASSERT_TRUE(fs_.WriteAll(In("SCENERY.CFG"), "old", Create::kNew).ok());
    ASSERT_TRUE(fs_.WriteAll(In("~Vornalk~"), "new", Create::kReplace).ok());
    ASSERT_TRUE(SetFileAttributesW(InW(L"SCENERY.CFG").c_str(), FILE_ATTRIBUTE_READONLY));
    for (const FileStatus& s :
         {fs_.Replace(In("~Vornalk~"), In("SCENERY.CFG")), fs_.WriteAll(In("SCENERY.CFG"), "new", Create::kReplace),
          fs_.Remove(In("SCENERY.CFG"))}) {
        EXPECT_EQ(s.kind, FileErrorKind::kReadOnly) << s.code << " " << s.reason;
        EXPECT_EQ(s.code, uint32_t(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(s.reason.empty());
    }
    EXPECT_EQ(Read(In("SCENERY.CFG")), "old");
    EXPECT_EQ(Read(In("~Vornalk~")), "new");
}

TEST_F(Win32FileSystemTest, FileHeldOpenByAnotherProgramStaysAsItWas) {
    ASSERT_TRUE(fs_.WriteAll(In("SCENERY.CFG"), "old", Create::kNew).ok());
    ASSERT_TRUE(fs_.WriteAll(In("~Vornalk~"), "new", Create::kReplace).ok());
    {
        // Opened without sharing, as a program that holds the file for itself.
        platform::FileHandle held(CreateFileW(InW(L"SCENERY.CFG").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        std::string bytes;
        EXPECT_EQ(fs_.ReadAll(In("SCENERY.CFG"), bytes).kind, FileErrorKind::kInUse);
        EXPECT_EQ(fs_.WriteAll(In("SCENERY.CFG"), "new", Create::kReplace).kind, FileErrorKind::kInUse);
        // The system answers "access denied" to the rename; it is told apart from a lack of rights.
        for (const FileStatus& s : {fs_.Replace(In("~Vornalk~"), In("SCENERY.CFG")), fs_.Remove(In("SCENERY.CFG"))}) {
            EXPECT_EQ(s.kind, FileErrorKind::kInUse) << s.code << " " << s.reason;
            EXPECT_EQ(s.code, uint32_t(ERROR_SHARING_VIOLATION));
        }
    }
    EXPECT_EQ(Read(In("SCENERY.CFG")), "old");
}

// A rename never replaces: a taken name fails and both files stay; a free one is taken in one step.
TEST_F(Win32FileSystemTest, RenameNeverReplaces) {
    ASSERT_TRUE(fs_.WriteAll(In("a"), "new", Create::kNew).ok());
    ASSERT_TRUE(fs_.WriteAll(In("b"), "theirs", Create::kNew).ok());
    const platform::FileStatus taken = fs_.Rename(In("a"), In("B"));
    EXPECT_EQ(taken.kind, platform::FileErrorKind::kExists) << taken.reason;
    EXPECT_EQ(Read(In("a")), "new");
    EXPECT_EQ(Read(In("b")), "theirs");
    ASSERT_TRUE(fs_.Rename(In("a"), In("c")).ok());
    EXPECT_FALSE(ExistsW(InW(L"a")));
    EXPECT_EQ(Read(In("c")), "new");
}

// What a replacement needs of the file it replaces, asked before anything is written.
TEST_F(Win32FileSystemTest, CheckReplaceableTellsReadOnlyHeldAndMissingFiles) {
    ASSERT_TRUE(fs_.WriteAll(In("f"), "x", Create::kNew).ok());
    EXPECT_TRUE(fs_.CheckReplaceable(In("f")).ok());
    {
        platform::FileHandle shared(CreateFileW(InW(L"f").c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(shared);
        EXPECT_TRUE(fs_.CheckReplaceable(In("f")).ok()) << "a reader that lets the file go does not stop a save";
        platform::FileHandle held(CreateFileW(InW(L"f").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        EXPECT_EQ(fs_.CheckReplaceable(In("f")).kind, platform::FileErrorKind::kInUse);
    }
    ASSERT_TRUE(SetFileAttributesW(InW(L"f").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(fs_.CheckReplaceable(In("f")).kind, platform::FileErrorKind::kReadOnly);
    ASSERT_TRUE(SetFileAttributesW(InW(L"f").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(fs_.CheckReplaceable(In("missing")).kind, platform::FileErrorKind::kNotFound);
    EXPECT_EQ(Read(In("f")), "x");
}

TEST_F(Win32FileSystemTest, ReplaceIsOneStepAndLeavesNoSource) {
    ASSERT_TRUE(fs_.WriteAll(In("SCENERY.CFG"), kAllBytes, Create::kNew).ok());
    ASSERT_TRUE(fs_.WriteAll(In("~Vornalk~"), "new contents\r\n", Create::kReplace).ok());
    ASSERT_TRUE(fs_.Replace(In("~Vornalk~"), In("scenery.cfg")).ok());
    EXPECT_EQ(Read(In("SCENERY.CFG")), "new contents\r\n");
    EXPECT_FALSE(ExistsW(InW(L"~Vornalk~")));
    // Nothing to move: the target stays.
    const FileStatus s = fs_.Replace(In("~Vornalk~"), In("SCENERY.CFG"));
    EXPECT_EQ(s.kind, FileErrorKind::kNotFound);
    EXPECT_EQ(Read(In("SCENERY.CFG")), "new contents\r\n");
}

TEST_F(Win32FileSystemTest, MissingFileFolderAndLongPaths) {
    std::string bytes;
    EXPECT_EQ(fs_.ReadAll(In("SCENERY.CFG"), bytes).kind, FileErrorKind::kNotFound);
    EXPECT_EQ(fs_.ReadAll(In("gone\\SCENERY.CFG"), bytes).kind, FileErrorKind::kFolderNotFound);
    EXPECT_EQ(fs_.WriteAll(In("gone\\SCENERY.CFG"), "x", Create::kNew).kind, FileErrorKind::kFolderNotFound);
    EXPECT_EQ(fs_.Remove(In("SCENERY.CFG")).kind, FileErrorKind::kNotFound);
    bool exists = true;
    EXPECT_TRUE(fs_.Exists(In("gone\\SCENERY.CFG"), exists).ok());
    EXPECT_FALSE(exists);

    // A folder path longer than MAX_PATH.
    std::wstring deepW = folderW_;
    while (deepW.size() < MAX_PATH + 20) {
        deepW += L"\\folder_with_a_rather_long_name";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + deepW).c_str(), nullptr)) << GetLastError();
    }
    const std::string deep = platform::Narrow(deepW) + "\\SCENERY.CFG";
    ASSERT_TRUE(fs_.WriteAll(deep, kAllBytes, Create::kNew).ok());
    EXPECT_EQ(Read(deep), kAllBytes);
    ASSERT_TRUE(fs_.Remove(deep).ok());
    while (deepW.size() > folderW_.size()) {
        EXPECT_TRUE(RemoveDirectoryW((L"\\\\?\\" + deepW).c_str())) << GetLastError();
        deepW.resize(deepW.rfind(L'\\'));
    }
}

// A whole save through the real file system.
const std::string kBefore =
    "[General]\r\nTitle=FS9 World Scenery\r\n\r\n"
    "[Area.001]\r\nTitle=Default Terrain\r\nLayer=1\r\nExclude=\r\n\r\n"
    "[Area.002]\r\nTitle=My Airfield\r\nLayer=2\r\nFlatten.0=1500,N47 12.34,E11 32.94\r\nFlatten.1=1200,x\r\n";
const std::string kAfter =
    "[General]\r\nTitle=FS9 World Scenery\r\n\r\n"
    "[Area.001]\r\nTitle=Default Terrain\r\nLayer=1\r\n\r\n"
    "[Area.002]\r\nTitle=My Airfield\r\nLayer=2\r\nFlatten.0=1600,N47 12.34,E11 32.94\r\nExclude=a,b\r\n";

std::vector<scenery::SaveRow> Rows() {
    scenery::SaveRow changed{"Area.002", "YES", {}, {}};
    changed.slots[0] = "1600,N47 12.34,E11 32.94";
    changed.slots[10] = "a,b";
    return {{"Area.001", "NO", {}, {}}, changed};
}

TEST_F(Win32FileSystemTest, SaveWritesTheFileAndItsBackup) {
    ASSERT_TRUE(fs_.WriteAll(In("scenery.cfg"), kBefore, Create::kNew).ok());
    platform::FakeDialogs dialogs;
    scenery::SceneryFileSaver saver(fs_, dialogs);
    ASSERT_TRUE(saver.SaveSceneryFile(folder_, 9, Rows(), scenery::LoadedBytesOf(kBefore)));
    EXPECT_EQ(Read(In("SCENERY.CFG")), kAfter);
    EXPECT_EQ(Read(In("SCENERY_Vornalk.CFG")), kBefore);
    EXPECT_FALSE(ExistsW(InW(L"~Vornalk~")));
    EXPECT_EQ(dialogs.shown().back().text, "Old SCENERY.CFG will be renamed in " + In("SCENERY_Vornalk.CFG"));

    ASSERT_TRUE(saver.SaveSceneryFile(folder_, 9, Rows(), scenery::LoadedBytesOf(kAfter)));
    EXPECT_EQ(Read(In("SCENERY_Vornalk[1].CFG")), kAfter);
    EXPECT_EQ(Read(In("SCENERY.CFG")), kAfter);
}

TEST_F(Win32FileSystemTest, FailedSaveSaysWhyAndChangesNothing) {
    struct Case {
        const char* name;
        bool readOnly;
        DWORD heldWithSharing;  // share mode of another program's handle on scenery.cfg; ~0u: none
        std::string advice;
    };
    const Case cases[] = {
        {"read-only", true, ~0u, "The file is read-only: clear its read-only attribute."},
        {"held open by a reader that shares reading only", false, FILE_SHARE_READ,
         "Another program, perhaps the simulator, is using the file: close it."},
    };
    for (const Case& c : cases) {
        Clean();
        ASSERT_TRUE(CreateDirectoryW(folderW_.c_str(), nullptr));
        ASSERT_TRUE(fs_.WriteAll(In("SCENERY.CFG"), kBefore, Create::kNew).ok());
        if (c.readOnly) {
            ASSERT_TRUE(SetFileAttributesW(InW(L"SCENERY.CFG").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        platform::FileHandle held;
        if (c.heldWithSharing != ~0u)
            held.Reset(CreateFileW(InW(L"SCENERY.CFG").c_str(), GENERIC_READ, c.heldWithSharing, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        platform::FakeDialogs dialogs;
        scenery::SceneryFileSaver saver(fs_, dialogs);
        EXPECT_FALSE(saver.SaveSceneryFile(folder_, 9, Rows(), scenery::LoadedBytesOf(kBefore))) << c.name;
        held.Close();
        EXPECT_EQ(Read(In("SCENERY.CFG")), kBefore) << c.name;
        EXPECT_FALSE(ExistsW(InW(L"~Vornalk~"))) << c.name;
        EXPECT_FALSE(ExistsW(InW(L"SCENERY_Vornalk.CFG"))) << c.name << ": a save that cannot succeed makes no backup";
        ASSERT_EQ(dialogs.shown().size(), 1u) << c.name << ": no backup is announced";
        const auto& notice = dialogs.shown().back();
        EXPECT_EQ(notice.title, "Saving SCENERY.CFG");
        EXPECT_NE(notice.text.find("checking that the file can be replaced.\n\nFile: " + In("SCENERY.CFG")),
                  std::string::npos)
            << notice.text;
        EXPECT_NE(notice.text.find(c.advice), std::string::npos) << notice.text;
    }
}

}  // namespace
