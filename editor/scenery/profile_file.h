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

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scenery {

// Room for a value in the profile functions' 4096-byte buffer, without its terminating NUL.
inline constexpr size_t kMaxValueChars = 4095;

namespace profile_text {

// The profile functions' blanks: tab to CR, Ctrl-Z and space. Ctrl-Z, once a mark of the end of a
// text file, is trimmed like the others and nothing more: the lines after it are read.
constexpr bool IsBlank(char c) { return (c >= '\x09' && c <= '\x0D') || c == '\x1A' || c == ' '; }

// Names compare with ASCII capitals folded to small letters, other bytes as they are.
constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace profile_text

class ProfileFile {
public:
    explicit ProfileFile(std::string bytes);  // the file's bytes, read once
    // The index views the object's own bytes: a copy (also what a move does) indexes its bytes anew.
    ProfileFile(const ProfileFile& other);
    ProfileFile& operator=(const ProfileFile& other);
    ~ProfileFile();

    // The file as it stands after the writes so far.
    const std::string& Bytes() const;
    // The same bytes handed over without a copy; the object is left without them.
    std::string TakeBytes() &&;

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

    // Keys read together from one section after another (GetRawValues), at most kMaxKeys: their
    // names without blanks, sorted into buckets by length and last letter (folded), once.
    class KeySet {
    public:
        static constexpr size_t kMaxKeys = 32;
        constexpr explicit KeySet(std::span<const std::string_view> keys) : count_(keys.size()) {
            if (keys.size() > kMaxKeys) throw std::length_error("ProfileFile::KeySet: more than 32 keys");
            for (size_t i = 0; i < keys.size(); ++i) {
                names_[i] = profile_text::Trim(keys[i]);
                buckets_[Bucket(names_[i])] |= uint32_t(1) << i;
            }
        }
        constexpr size_t size() const { return count_; }

    private:
        friend class ProfileFile;
        static constexpr size_t kBuckets = 64;
        static constexpr size_t Bucket(std::string_view name) {
            return name.empty() ? 0 : (size_t(uint8_t(profile_text::Fold(name.back()))) * 7 + name.size()) % kBuckets;
        }
        std::array<std::string_view, kMaxKeys> names_{};
        std::array<uint32_t, kBuckets> buckets_{};
        size_t count_;
    };

    // The values of several keys of one section, found in one walk over its lines: values[i] for
    // the i-th key, as it stands in the file without its blanks, quotes not yet removed and not
    // cut ("" for a key that is absent or has no "="); `values` holds at least keys.size().
    // BufferedValue and WholeValue make of such a value what GetString and GetWholeString give.
    // The views hold until the next write.
    void GetRawValues(std::string_view section, const KeySet& keys, std::span<std::string_view> values) const;
    // A value as the profile functions hand it out: one pair of enclosing quotes of the same kind
    // removed, then cut to the buffer.
    static std::string_view BufferedValue(std::string_view raw);
    // A value with one pair of enclosing quotes of the same kind removed, and nothing cut.
    static std::string_view WholeValue(std::string_view raw);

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
    using KeyIndex = std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual>;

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

    // The lines of a section that was written to, each parsed, and its keys indexed.
    struct EditedLines {
        std::vector<Line> lines;  // the header first (none for the leading block); a run of blank
                                  // lines is one line whose text holds the run's inner line ends
        // The first key line of each name -> its index in `lines`. Hashed: a section of a
        // million keys is written as fast as one of ten.
        KeyIndex keys;
        bool hasEntries = false;
        const Line* FindKey(std::string_view name) const;
    };

    // A section is a range of the file's bytes, read where it stands, until a write gives it
    // lines of its own.
    struct Section {
        std::string_view name;                // "" for the lines before the first header
        size_t begin = 0;                     // its header line's first byte (0 for the leading block)
        size_t body = 0;                      // the first byte after the header line
        size_t end = 0;                       // the next header line's first byte, or the file's end
        std::unique_ptr<EditedLines> edited;  // once written to; always for a section a write added
        // Of a long section not written to, once looked up: the first key line of each name ->
        // the first byte of that line.
        mutable std::unique_ptr<KeyIndex> keyLines;
    };

    static Line ParseLine(std::string_view text, Eol eol, bool first);
    Line ScanBodyLine(size_t at, size_t end, size_t& next) const;
    static std::string_view EolText(Eol eol);
    template <typename Visit>
    void ForEachLine(size_t begin, size_t end, Visit&& visit) const;
    void Index();
    void Reset(std::string bytes);
    void IndexSectionNames();
    void AddToSectionIndex(size_t section);
    EditedLines& Edit(Section& section);
    static void ReindexSection(EditedLines& section);
    // After one key line was put at `index` (replaced or inserted after every key): the index
    // as ReindexSection would leave it, without the walk over the whole section.
    static void IndexWrittenKey(EditedLines& section, size_t index, bool replaced);
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    // The first key line named `key` in `section`: false when there is none; `line` gets it.
    bool FindKeyLine(const Section& section, std::string_view key, Line& line) const;
    bool HasEntries(const Section& section) const;
    std::string_view Keep(std::string text);

    std::string original_;  // the bytes the sections were indexed from
    std::deque<std::string> written_;
    std::vector<Section> sections_;
    // Open addressing over the section names: section index + 1 (0: free), the first section of
    // each name only.
    std::vector<uint32_t> sectionSlots_;
    Eol preferredEol_ = Eol::kCrLf;  // of new lines that have none to copy: the file's first line end
    mutable std::string bytes_;      // after writes: the sections joined again
    mutable bool bytesStale_ = false;
    bool changed_ = false;  // written since the bytes were indexed: Bytes() joins the sections
};

// Why bytes cannot be single-byte text of a scenery.cfg, for a notice ("it is empty", "it is
// UTF-16 (Unicode) text" ...); "" when they can (whatever sections they hold).
std::string_view NotTextReason(std::string_view bytes);

// Section and key names compare with this folding: ASCII capitals to small, other bytes kept.
std::string FoldCase(std::string_view text);

// The first CR or LF in [p, end), or end: where a line of the profile files ends.
const char* FindLineEnd(const char* p, const char* end);

}  // namespace scenery
