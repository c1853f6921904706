// Files that no real scenery.cfg resembles: too large, not single-byte text, unreadable, or too
// much for memory. None ends the editor; a version's file that is there but cannot be read is
// said when the panel opens (never at start-up), naming the file and the reason.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "editor/scenery/profile_file.h"
#include "editor/scenery/scenery_saver.h"
#include "tests/editor/scenery/panel_fixture.h"
#include "tests/editor/scenery/scenery_corpus.h"

namespace scenery_test {
namespace {

// Feeds the start-up check, the loader and the saver with files they cannot use or can barely
// hold, and checks that each case ends in a notice or in a normal load. A read failure met by
// LocateSimulatorFolders is kept back and shown by the first CmdCFGOn, so both calls are needed to
// see it. One test compares the quick section check used at start-up with the full index, as the
// two must agree on which files are usable. Running out of memory is played by sources that throw
// std::bad_alloc.
const std::string kGood = Cfg({Area("Base", 1)});
const std::string kFs9File = "C:\\FS9\\scenery.cfg";

// A panel of its own over fakes: FS2004 in C:\FS9 with the file the case gives, FS2002 usable.
struct Installed {
    // The callback runs after the keys are set and before the folders are located, so whatever it
    // does to the files is what start-up finds.
    explicit Installed(const std::function<void(platform::FakeFileSystem&)>& fs9) {
        // kVersions goes up by version while the buttons go down: entry 2 is FS2004, shown by
        // button 0.
        registry.Set(std::string(scenery::kVersions[2].registryKey), "EXE Path", "C:\\FS9");
        registry.Set(std::string(scenery::kVersions[1].registryKey), "EXE Path", "D:\\FS8");
        files.PutFile("D:\\FS8\\scenery.cfg", kGood);
        fs9(files);
        panel.InitializeRight();
        panel.LocateSimulatorFolders();
    }
    // The order of these members matters: bytes is built on files, and panel on registry, bytes,
    // dialogs and view. Members are built in this order and destroyed in reverse, so panel must
    // stay last.
    platform::FakeRegistry registry;
    platform::FakeFileSystem files;
    scenery::FileSystemBytes bytes{files};
    platform::FakeDialogs dialogs;
    RecordingView view;
    scenery::PanelController panel{registry, bytes, dialogs, view};
};

TEST(UnreadableFiles, AFileThatIsThereButCannotBeReadIsNamedWithItsReasonWhenThePanelOpens) {
    const auto put = [](std::string bytes) {
        // Captures the text by value, as the returned function runs long after the parameter of
        // put is gone.
        return [bytes](platform::FakeFileSystem& f) { f.PutFile(kFs9File, bytes); };
    };
    // The length is given because the text is full of NULs; without it the string would end after
    // "[". It adds up to 2 bytes of mark and 14 characters of 2 bytes, 30 in all, so substr(2)
    // below is the same text without its mark.
    const std::string utf16 = std::string("\xFF\xFE[\0G\0e\0n\0e\0r\0a\0l\0]\0\r\0\n\0k\0=\0v\0", 30);
    struct Case {
        const char* what;
        std::function<void(platform::FakeFileSystem&)> fs9;
        std::string reason;  // "" = no notice
    };
    // The too large file is the good one padded with spaces to a single byte over the limit: 64 *
    // 1024 * 1024 + 1 = 67108865.
    const std::vector<Case> cases = {
        {"UTF-16 with its mark", put(utf16), "it is UTF-16 (Unicode) text"},
        {"UTF-16 without it", put(utf16.substr(2)), "it is UTF-16 (Unicode) text"},
        {"binary", put(std::string("MZ\x90\0\x03\0\0\0", 8)), "it holds binary data (NUL bytes), not text"},
        {"a NUL first", put(std::string("\0", 1) + kGood), "it begins with a NUL byte"},
        {"empty", put(""), "it is empty"},
        {"too large", put(kGood + std::string(size_t(scenery::kMaxSceneryBytes) + 1 - kGood.size(), ' ')),
         "it is 67108865 bytes long, more than any scenery.cfg holds (Vornalk reads 64 MB at most)"},
        {"locked even for reading",
         [](platform::FakeFileSystem& f) {
             f.PutFile(kFs9File, kGood);
             // The file is still there, and that separates this case from "no file", which brings
             // no notice.
             f.SetInUse(kFs9File, true, true);
         },
         "it cannot be read: The process cannot access the file because it is being used by another process."},
        {"text without [General]: the usual unusable version", put("[Area.001]\r\nTitle=x\r\n"), ""},
        {"no file", [](platform::FakeFileSystem&) {}, ""},
    };
    for (const Case& c : cases) {
        Installed at(c.fs9);
        EXPECT_FALSE(at.panel.VersionButton(0).enabled) << c.what;
        // FS2002 steps in as the current version, so the panel stays usable while the notice
        // speaks of FS2004.
        EXPECT_EQ(at.panel.FSVersion(), 8) << c.what;
        EXPECT_TRUE(at.dialogs.shown().empty()) << c.what << ": nothing is shown at start-up";
        at.panel.CmdCFGOn();
        std::vector<Shown> expected;
        if (!c.reason.empty()) {
            ASSERT_FALSE(at.dialogs.shown().empty()) << c.what;
            // Checked in parts, because its text goes on after the reason. It is then copied into
            // expected, so the comparison below proves that no second dialog followed it.
            const Shown& notice = at.dialogs.shown()[0];
            EXPECT_EQ(notice.kind, Kind::kNotice) << c.what;
            EXPECT_EQ(notice.title, "Bad file") << c.what;
            EXPECT_TRUE(notice.text.starts_with("A version's scenery.cfg cannot be read: " + kFs9File +
                                                "\n\nReason: " + c.reason))
                << c.what << "\n"
                << notice.text;
            EXPECT_NE(notice.text.find("FS2004 stays unavailable"), std::string::npos) << notice.text;
            expected.push_back(notice);
        }
        EXPECT_EQ(at.dialogs.shown(), expected) << c.what << ": FS2002's own file loads without a word";
        EXPECT_EQ(at.panel.Table().Rows().size(), 1u) << c.what;
        // Said once a run.
        ASSERT_TRUE(at.panel.CmdCFGOff());
        at.panel.CmdCFGOn();
        // The list has not grown on the second opening, unlike the notice for no installation at
        // all, which comes each time.
        EXPECT_EQ(at.dialogs.shown(), expected) << c.what;
    }
}

// Twenty million empty lines (40 MB), before or after [General]: the start-up test reads the
// lines without keeping them, and the load keeps a run of blank lines as one.
TEST(UnreadableFiles, TwentyMillionEmptyLinesStartAndLoad) {
    std::string empties;
    // Two bytes for each of the 20 million lines, taken at once instead of growing step by step.
    // At 40 MB the file stays under the 64 MB limit, so it is the number of lines that is tested
    // and not the size.
    empties.reserve(40'000'000);
    for (int i = 0; i < 20'000'000; ++i) empties += "\r\n";
    for (const bool generalFirst : {true, false}) {
        Installed at([&](platform::FakeFileSystem& f) {
            // With the empty lines first, the check has to read past all of them before it meets
            // [General].
            f.PutFile(kFs9File, generalFirst ? kGood + empties : empties + kGood);
        });
        EXPECT_TRUE(at.panel.VersionButton(0).enabled) << generalFirst;
        EXPECT_EQ(at.panel.FSVersion(), 9);
        at.panel.CmdCFGOn();
        EXPECT_TRUE(at.dialogs.shown().empty()) << generalFirst;
        ASSERT_EQ(at.panel.Table().Rows().size(), 1u);
        EXPECT_EQ(at.panel.Table().Rows()[0].Title(), "Base");
    }
}

// The start-up test without an index answers as the index does.
TEST(UnreadableFiles, TheStartUpTestAgreesWithTheIndex) {
    // Small files at the edges of the format: lines without "=", empty keys, a section that
    // appears twice, spaces inside the brackets, a bracket never closed, a byte order mark. No
    // expected answers are listed, since the index is the reference.
    std::vector<std::string> files = {
        "",
        "[General]",
        "[General]\r\n;c\r\n",
        "[General]\r\n=\r\n",
        "[General]\r\nk\r\n",
        "[ general ]\r\nk=1",
        "[General]\r\n\r\n[General]\r\nk=1",
        "k=1\r\n[General]\r\n[Other]\r\nk=1",
        "\xEF\xBB\xBF[General]\nk=1",
        "[General]\r\n=a\r\n",
        "[General\r\nk=1",
        "[General]\r\n==\r\n=\r\n",
    };
    // Adds 300 generated files to the 12 above, with the same seeds on every run.
    for (uint32_t seed = 0; seed < 300; ++seed) files.push_back(scenery_corpus::ProfileFile(seed));
    for (const std::string& bytes : files)
        for (const std::string_view section : {std::string_view("General"), std::string_view("Area.001"),
                                               std::string_view(""), scenery_corpus::kSectionNames[2]})
            EXPECT_EQ(scenery::ProfileFile::SectionHasEntriesIn(bytes, section),
                      scenery::ProfileFile(bytes).SectionHasEntries(section))
                << testing::PrintToString(bytes.substr(0, 80)) << " [" << section << "]";
}

// Memory running out while reading, loading or saving is a notice, never an end of the program.
struct NoMemoryBytes : scenery::FileBytesSource {
    scenery::SceneryRead ReadSceneryFile(std::string_view) override { throw std::bad_alloc(); }
};
// Behaves as the normal fake until failReads is set. It then throws instead of returning a status,
// so the saver has to catch the exception itself.
struct NoMemoryFiles : platform::FakeFileSystem {
    platform::FileStatus ReadAll(std::string_view path, std::string& bytes) override {
        if (failReads) throw std::bad_alloc();
        return FakeFileSystem::ReadAll(path, bytes);
    }
    bool failReads = false;
};

TEST(UnreadableFiles, RunningOutOfMemoryIsANotice) {
    platform::FakeRegistry registry;
    registry.Set(std::string(scenery::kVersions[2].registryKey), "EXE Path", "C:\\FS9");
    NoMemoryBytes bytes;
    platform::FakeDialogs dialogs;
    RecordingView view;
    scenery::PanelController panel(registry, bytes, dialogs, view);
    panel.InitializeRight();
    ASSERT_NO_THROW(panel.LocateSimulatorFolders());
    // The failure at start-up is held back until the panel opens, as with other unreadable files.
    EXPECT_TRUE(dialogs.shown().empty());
    ASSERT_NO_THROW(panel.CmdCFGOn());
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_NE(dialogs.shown()[0].text.find("there is not enough memory to read it"), std::string::npos);
    dialogs.Clear();
    // Called directly to reach the loader's own handling, whose text says "to load it" where the
    // start-up notice says "to read it".
    ASSERT_NO_THROW(panel.LoadSceneryFile("C:\\FS9", 9));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Bad file");
    EXPECT_NE(dialogs.shown()[0].text.find("C:\\FS9\\scenery.cfg: there is not enough memory to load it."),
              std::string::npos)
        << dialogs.shown()[0].text;
    EXPECT_FALSE(panel.Table().HasColumns());

    NoMemoryFiles files;
    files.PutFile("C:\\FS9\\SCENERY.CFG", kGood);
    files.failReads = true;
    dialogs.Clear();
    scenery::SceneryFileSaver saver(files, dialogs);
    // Starts as true, so the false checked below can only come from the saver.
    bool saved = true;
    ASSERT_NO_THROW(saved = saver.SaveSceneryFile("C:\\FS9", 9, {}, scenery::LoadedBytesOf(kGood)));
    EXPECT_FALSE(saved);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.shown()[0].text.find("There is not enough memory."), std::string::npos)
        << dialogs.shown()[0].text;
    // The failed save must leave no trace: the original keeps its bytes, and the folder holds no
    // second or half-written file.
    EXPECT_EQ(files.File("C:\\FS9\\SCENERY.CFG"), kGood);
    EXPECT_EQ(files.FilesIn("C:\\FS9"), std::vector<std::string>{"SCENERY.CFG"});
}

}  // namespace
}  // namespace scenery_test
