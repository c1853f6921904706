// The profile file engine: lookups as the Windows profile functions answer them, and writes that
// change one line or insert one and leave every other byte alone.
#include "editor/scenery/profile_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/scenery/scenery_corpus.h"

namespace {

using scenery::ProfileFile;

struct Lookup {
    const char* file;
    const char* section;
    const char* key;
    std::string expected;
};

TEST(ProfileFileLookup, ValuesAsTheProfileFunctionsGiveThem) {
    const std::string longValue(5000, 'x');
    const std::string quotedLong = "\"" + std::string(4095, 'q') + "\"";
    const std::string quotedFull = "\"" + std::string(4094, 'q') + "\"";
    const std::string fileLong = "[A]\r\nk=" + longValue + "\r\n";
    const std::string fileQuotedLong = "[A]\r\nk=" + quotedLong + "\r\n";
    const std::string fileQuotedFull = "[A]\r\nk=" + quotedFull + "\r\n";
    const Lookup cases[] = {
        {"[Area.001]\r\nTitle=Base\r\n", "Area.001", "Title", "Base"},
        {"[AREA.001]\r\ntitle=Base\r\n", "Area.001", "Title", "Base"},                    // names without case
        {"[Area.001]\r\nFlatten.0 =  100,N1 \t\r\n", "Area.001", "Flatten.0", "100,N1"},  // blanks
        {"[Area.001]\r\n\t Title\t=\tBase\r\n", "Area.001", "Title", "Base"},
        {"[A]\r\nk=\"quoted\"\r\n", "A", "k", "quoted"},
        {"[A]\r\nk='single'\r\n", "A", "k", "single"},
        {"[A]\r\nk=\" inner \"\r\n", "A", "k", " inner "},
        {"[A]\r\nk=\"unbalanced\r\n", "A", "k", "\"unbalanced"},
        {"[A]\r\nk=\"mixed'\r\n", "A", "k", "\"mixed'"},
        {"[A]\r\nk=\"\r\n", "A", "k", "\""},
        {"[A]\r\nk=\"\"\"\r\n", "A", "k", "\""},
        {"[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        {"[A]\r\nk=\r\n", "A", "k", ""},
        {"[A]\r\nk\r\n", "A", "k", ""},            // no "=": no value
        {"[A]\r\nk\r\nk=late\r\n", "A", "k", ""},  // the first key counts
        {"[A]\r\nk=one\r\nK=two\r\n", "A", "k", "one"},
        {"[A]\r\nk=one\r\n[a]\r\nk=two\r\nm=three\r\n", "A", "m", ""},  // the first section counts
        {"[A]\r\nk=one\r\n[B]\r\nk=two\r\n", "B", "k", "two"},
        {"[ A ]\r\nk=v\r\n", "A", "k", "v"},  // blanks inside the brackets do not count
        {"  [A]  \r\nk=v\r\n", "A", "k", "v"},
        {"[A] tail\r\nk=v\r\n", "A", "k", "v"},
        {"[A]x]\r\nk=v\r\n", "A]x", "k", "v"},    // up to the last "]"
        {"[A]\r\n[B\r\nk=v\r\n", "A", "k", "v"},  // "[" without "]" is an ordinary line
        {"[A]\r\n[B\r\nk=v\r\n", "A", "[B", ""},
        {"[A]\r\n;k=v\r\n", "A", ";k", "v"},  // comments are keys to a lookup
        {"[A]\nk=lf\n", "A", "k", "lf"},
        {"[A]\rk=cr\r", "A", "k", "cr"},
        {"[A]\r\nk=last", "A", "k", "last"},
        {"\xEF\xBB\xBF[A]\r\nk=bom\r\n", "A", "k", "bom"},
        {"[A]\r\nk=\xEF\xBB\xBFnot a mark\r\n", "A", "k", "\xEF\xBB\xBFnot a mark"},
        {"[Z\xDCrich]\r\nTitle=Z\xFCrich\r\n", "z\xDCRICH", "title", "Z\xFCrich"},
        {"[Z\xDCrich]\r\nTitle=Z\xFCrich\r\n", "Z\xFCrich", "Title", ""},  // only ASCII letters fold
        {"[A]\r\nk=\x1A v \x0B\r\n", "A", "k", "v"},
        {"[A]\r\n\x1A\r\nk=after a Ctrl-Z line\r\n", "A", "k", "after a Ctrl-Z line"},  // Ctrl-Z ends no file
        {"[A]\r\nk=a\x1A"
         "b\r\n",
         "A", "k",
         "a\x1A"
         "b"},  // nor a value
        {"", "A", "k", ""},
        {" \t \r\n  \n", "A", "k", ""},
        {"k=before\r\n[A]\r\n", "", "k", "before"},
        {fileLong.c_str(), "A", "k", std::string(4095, 'x')},
        {fileQuotedLong.c_str(), "A", "k", std::string(4094, 'q')},
        {fileQuotedFull.c_str(), "A", "k", std::string(4094, 'q')},
    };
    for (const Lookup& c : cases) {
        const ProfileFile file(c.file);
        EXPECT_EQ(file.GetString(c.section, c.key), c.expected)
            << "file " << testing::PrintToString(std::string(c.file).substr(0, 60)) << " [" << c.section << "] "
            << c.key;
    }
}

TEST(ProfileFileLookup, SectionWithEntries) {
    const std::pair<const char*, bool> cases[] = {
        {"[General]\r\nTitle=FS9 World Scenery\r\n", true},
        {"[general]\r\nx\r\n", true},  // a line without "=" is an entry
        {"[General]\r\n=x\r\n", true},
        {"[General]\r\n\r\n[Area.001]\r\nTitle=a\r\n", false},
        {"[General]\r\n;only a comment\r\n", false},
        {"[General]\r\n  ; comment\r\nk=v\r\n", true},
        {"[General]\r\n[General]\r\nk=v\r\n", false},  // only the first section of the name counts
        {"[Area.001]\r\nTitle=a\r\n", false},
        {"", false},
        {"   \r\n", false},
        {"General=1\r\n", false},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(ProfileFile(text).SectionHasEntries("General"), expected) << text;
}

struct Write {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(ProfileFileWrite, ChangesOneLineOrInsertsOne) {
    const Write cases[] = {
        // The key's line is replaced, with the caller's spelling and no blanks; its line end stays.
        {"[A]\r\nTitle=a\r\n flatten.0 = old \r\nLayer=1\r\n", "A", "Flatten.0", "new",
         "[A]\r\nTitle=a\r\nFlatten.0=new\r\nLayer=1\r\n"},
        {"[A]\nFlatten.0=old\n", "a", "Flatten.0", "", "[A]\nFlatten.0=\n"},
        {"[A]\r\nFlatten.0\r\n", "A", "Flatten.0", "v", "[A]\r\nFlatten.0=v\r\n"},
        {"[A]\r\nk=1\r\nk=2\r\n", "A", "k", "3", "[A]\r\nk=3\r\nk=2\r\n"},
        // A new key goes after the section's last non-blank line, before the blank lines.
        {"[A]\r\nTitle=a\r\n\r\n[B]\r\nTitle=b\r\n", "A", "Exclude", "x",
         "[A]\r\nTitle=a\r\nExclude=x\r\n\r\n[B]\r\nTitle=b\r\n"},
        {"[A]\r\n\r\n\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n\r\n\r\n[B]\r\n"},
        {"[A]\nTitle=a\n[B]\n", "A", "k", "v", "[A]\nTitle=a\nk=v\n[B]\n"},
        {"[A]\r\nTitle=a", "A", "k", "v", "[A]\r\nTitle=a\r\nk=v\r\n"},
        {"[A]\nTitle=a", "A", "k", "v", "[A]\nTitle=a\nk=v\n"},
        {"[A]", "A", "k", "v", "[A]\r\nk=v\r\n"},
        {"[A]\r\nTitle=a\r\n  \t", "A", "k", "v", "[A]\r\nTitle=a\r\nk=v\r\n  \t"},
        {"[A]\r\nk=1\r\n[A]\r\nm=2\r\n", "A", "m", "3", "[A]\r\nk=1\r\nm=3\r\n[A]\r\nm=2\r\n"},
        // A section not in the file is appended with the line.
        {"[A]\r\nk=1\r\n", "B", "k", "2", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n"},
        {"[A]\r\nk=1", "B", "k", "2", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n"},
        {"[A]\nk=1\n", "B", "k", "2", "[A]\nk=1\n[B]\nk=2\n"},
        {"", "B", "k", "2", "[B]\r\nk=2\r\n"},
        {"\xEF\xBB\xBF[A]\r\n", "A", "k", "v", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
        // Runs of blank lines of every line end stay byte for byte around a new key; a new line
        // ends like the file's first line.
        {"[A]\r\n\r\n\n\r \r\nk=1\r\n\r\n\t\n\r\r\n[B]\r\n", "A", "m", "2",
         "[A]\r\n\r\n\n\r \r\nk=1\r\nm=2\r\n\r\n\t\n\r\r\n[B]\r\n"},
        {"\n\r\n\r\n[A]\r\nk=1", "A", "m", "2", "\n\r\n\r\n[A]\r\nk=1\nm=2\n"},
        {"\r\n\r\n\r\n", "A", "k", "v", "\r\n\r\n\r\n[A]\r\nk=v\r\n"},
    };
    for (const Write& c : cases) {
        ProfileFile file(c.before);
        file.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(file.Bytes(), c.after) << testing::PrintToString(std::string(c.before)) << " [" << c.section << "] "
                                         << c.key << "=" << c.value;
        // The index follows the write, and a fresh read of the bytes agrees with it.
        EXPECT_EQ(file.GetString(c.section, c.key), std::string(c.value));
        EXPECT_EQ(ProfileFile(file.Bytes()).GetString(c.section, c.key), std::string(c.value));
    }
}

TEST(ProfileFileWrite, SeriesOfWritesReadsBackLikeAFreshLoad) {
    ProfileFile file("[General]\r\nTitle=x\r\n\r\n[Area.001]\r\nTitle=One\r\nLayer=1\r\n\r\n[Area.002]\r\n"
                     "Title=Two\r\nFlatten.0=a\r\nFlatten.1=b\r\n");
    const char* keys[] = {"Flatten.0", "Flatten.1", "Flatten.2", "Exclude"};
    int n = 0;
    for (int round = 0; round < 3; ++round)
        for (const char* section : {"Area.001", "area.002", "Area.003"})
            for (const char* key : keys) file.WriteString(section, key, round == 1 ? "" : std::to_string(n++));
    const ProfileFile fresh(file.Bytes());
    for (const char* section : {"Area.001", "Area.002", "Area.003"})
        for (const char* key : keys) {
            EXPECT_EQ(file.GetString(section, key), fresh.GetString(section, key)) << section << key;
            EXPECT_FALSE(file.GetString(section, key).empty());
        }
    EXPECT_EQ(file.GetString("Area.002", "Title"), "Two");
    EXPECT_EQ(file.Bytes().find("[Area.003]"), file.Bytes().rfind("[Area.003]"));
}

// The file's lines, each with its line end (CR LF, LF or CR).
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        else if (bytes.compare(end, 2, "\r\n") == 0)
            end += 2;
        else
            end += 1;
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

// What a write changed besides the one line it may change or insert; "" when nothing else.
std::string OtherChanges(const std::string& before, const std::string& after, const std::string& section,
                         const std::string& line) {
    const std::vector<std::string> b = Lines(before), a = Lines(after);
    size_t head = 0;
    while (head < b.size() && head < a.size() && b[head] == a[head]) ++head;
    size_t tail = 0;
    while (tail < b.size() - head && tail < a.size() - head && b[b.size() - 1 - tail] == a[a.size() - 1 - tail]) ++tail;
    std::vector<std::string> gone(b.begin() + std::ptrdiff_t(head), b.end() - std::ptrdiff_t(tail));
    std::vector<std::string> added(a.begin() + std::ptrdiff_t(head), a.end() - std::ptrdiff_t(tail));
    auto body = [](const std::string& l) { return l.substr(0, l.find_first_of("\r\n")); };
    // A last line without line end may have got one, so that a line can follow it.
    if (!gone.empty() && !added.empty() && body(gone.back()) == gone.back() && added.front().starts_with(gone.back()) &&
        body(added.front()) == gone.back()) {
        gone.pop_back();
        added.erase(added.begin());
    }
    if (gone.size() > 1) return "more than one line replaced";
    if (added.size() == 2 && gone.empty() && body(added[0]) == "[" + section + "]") added.erase(added.begin());
    if (added.size() != 1) return std::to_string(added.size()) + " lines added";
    if (body(added[0]) != line) return "written line " + body(added[0]);
    return "";
}

TEST(ProfileFileWrite, EveryOtherByteStaysOverTheCorpus) {
    for (uint32_t seed = 0; seed < 400; ++seed) {
        scenery::ProfileFile file(scenery_corpus::ProfileFile(seed));
        scenery_corpus::Random random(seed + 3);
        for (int w = 0; w < 8; ++w) {
            const std::string section = scenery_corpus::MixCase(random.Pick(scenery_corpus::kSectionNames), random);
            const std::string key(random.Pick(scenery_corpus::kSlotKeys));
            const std::string value = scenery_corpus::Value(random, false);
            const std::string before = file.Bytes();
            file.WriteString(section, key, value);
            EXPECT_EQ(OtherChanges(before, file.Bytes(), section, key + "=" + value), "")
                << "seed " << seed << " [" << section << "] " << key;
            EXPECT_EQ(file.GetString(section, key), ProfileFile(file.Bytes()).GetString(section, key));
        }
    }
}

TEST(ProfileFileWrite, CopiesAndMovesOutliveTheirSource) {
    std::vector<ProfileFile> files;
    {
        ProfileFile shortFile("[A]\nk=1");  // short enough to sit inside the string object
        shortFile.WriteString("A", "m", "2");
        files.push_back(shortFile);
        files.push_back(std::move(shortFile));
        ProfileFile assigned("[B]\r\n");
        assigned = files[0];
        files.push_back(assigned);
    }
    files.reserve(100);  // moves the elements
    for (const ProfileFile& file : files) {
        EXPECT_EQ(file.GetString("A", "k"), "1");
        EXPECT_EQ(file.GetString("a", "M"), "2");
        EXPECT_EQ(file.Bytes(), "[A]\nk=1\nm=2\n");
    }
}

TEST(ProfileFileWrite, ValueWithLineEndIsIndexedAsTheFileNowReads) {
    ProfileFile file("[A]\r\nk=1\r\n");
    file.WriteString("A", "k", "2\r\n[B]\r\nm=3");
    EXPECT_EQ(file.Bytes(), "[A]\r\nk=2\r\n[B]\r\nm=3\r\n");
    EXPECT_EQ(file.GetString("B", "m"), "3");
    EXPECT_EQ(file.GetString("A", "k"), "2");
}

}  // namespace
