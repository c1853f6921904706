// scenery.cfg held in memory: the file's bytes read once, indexed by section and key, answering
// the lookups of the Windows profile functions and applying their write to the bytes in place.
//
// Lookup rules (those of GetPrivateProfileStringA / GetPrivateProfileSectionA):
// - lines end at CR, LF or CR LF; blanks (tab, LF, VT, FF, CR, Ctrl-Z, space) around a line, a
//   section name, a key name and a value are ignored; a UTF-8 byte order mark before the first
//   line is skipped. Ctrl-Z is only a blank: it ends neither a line nor the file, and one inside
//   a name or a value stays;
// - "[name]" opens a section named by the text between "[" and the last "]", without blanks;
//   a "[" line without a later "]" is an ordinary line;
// - any other line is a key: the text before the first "=" without its blanks, and the value after
//   it without its blanks; a line without "=" is a key without value (it reads as absent);
// - section and key names compare without regard to ASCII case (bytes above 127 as they are);
//   the first matching section and, in it, the first matching key count;
// - one pair of enclosing quotes (both ' or both ") is removed and the value cut to 4095 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scenery {

// Room for a value in the profile functions' 4096-byte buffer, without its terminating NUL.
inline constexpr size_t kMaxValueChars = 4095;

class ProfileFile {
public:
    explicit ProfileFile(std::string bytes);  // the file's bytes, read once
    // The index views the object's own bytes: a copy (also what a move does) indexes its bytes anew.
    ProfileFile(const ProfileFile& other);
    ProfileFile& operator=(const ProfileFile& other);

    // The file as it stands after the writes so far.
    const std::string& Bytes() const;

    // GetPrivateProfileSectionA(section, buffer of 4096, file) > 0: the first section of that name
    // holds at least one line that is not a ";" comment.
    bool SectionHasEntries(std::string_view section) const;

    // The name of every section header in file order, a name used twice twice (without blanks,
    // as written).
    std::vector<std::string_view> SectionNames() const;

    // SectionHasEntries of the file `bytes` without indexing them: one pass over the lines up to
    // the answer, nothing kept. For the start-up test of a version's file.
    static bool SectionHasEntriesIn(std::string_view bytes, std::string_view section);

    // GetPrivateProfileStringA(section, key, "", buffer of 4096, file): "" when absent.
    std::string GetString(std::string_view section, std::string_view key) const;
    // The same value whole: not cut to the buffer, so that a value longer than 4095 characters
    // can be written back as it was read.
    std::string GetWholeString(std::string_view section, std::string_view key) const;

    // WritePrivateProfileStringA(section, key, value, file) as Windows does it: only the line
    // written changes or one line is inserted; every other byte stays.
    // - key found (first section of that name, first key of that name): its line becomes
    //   key=value with the caller's spelling, keeping its line end;
    // - key not in the section: key=value is inserted after the section's last non-blank line;
    // - section not in the file: "[section]" and key=value are appended at the end.
    // New lines end like the line they follow (CR LF when there is none to copy); a last line
    // without line end gets one before a line is put after it.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    enum class Eol : uint8_t { kNone, kLf, kCr, kCrLf };
    enum class Kind : uint8_t { kBlank, kHeader, kKey };

    // Names hash and compare with their ASCII letters folded.
    struct FoldedHash {
        size_t operator()(std::string_view text) const;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    // Lines view the bytes they came from: the file as given, or a text written since (kept in
    // written_, whose strings never move).
    struct Line {
        std::string_view text;  // the line without its line end
        Eol eol = Eol::kNone;
        Kind kind = Kind::kBlank;
        bool comment = false;    // a key whose name begins with ";"
        bool hasValue = false;   // the key line has "="
        std::string_view name;   // section or key name without blanks, within text
        std::string_view value;  // the value without blanks, within text
    };

    struct Section {
        std::string_view name;    // "" for the lines before the first header
        std::vector<Line> lines;  // the header first (none for the leading block); a run of blank
                                  // lines is one line whose text holds the run's inner line ends
        // The first key line of each name -> its index in `lines`. Hashed: a section of a
        // million keys is looked up, and written, as fast as one of ten.
        std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> keys;
        bool hasEntries = false;
        const Line* FindKey(std::string_view name) const;
    };

    static Line ParseLine(std::string_view text, Eol eol, bool first);
    static std::string_view EolText(Eol eol);
    void Index();
    void Reset(std::string bytes);
    void AddLine(const Line& line);
    static void ReindexSection(Section& section);
    // After one key line was put at `index` (replaced or inserted after every key): the index
    // as ReindexSection would leave it, without the walk over the whole section.
    static void IndexWrittenKey(Section& section, size_t index, bool replaced);
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    std::string_view Keep(std::string text);
    Eol PreferredEol() const;

    std::string original_;  // the bytes the lines were indexed from
    std::deque<std::string> written_;
    std::vector<Section> sections_;
    std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> firstSection_;  // -> sections_
    mutable std::string bytes_;  // after writes: the lines joined again
    mutable bool bytesStale_ = false;
    bool changed_ = false;  // written since the bytes were indexed: Bytes() joins the lines
};

// Why bytes cannot be single-byte text of a scenery.cfg, for a notice ("it is empty", "it is
// UTF-16 (Unicode) text" ...); "" when they can (whatever sections they hold).
std::string_view NotTextReason(std::string_view bytes);

// Section and key names compare with this folding: ASCII capitals to small, other bytes kept.
std::string FoldCase(std::string_view text);

}  // namespace scenery
