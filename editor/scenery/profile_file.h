// scenery.cfg held in memory: the file's bytes read once, indexed by section and key, answering
// the lookups of the Windows profile functions and applying their write to the bytes in place.
//
// Lookup rules (those of GetPrivateProfileStringA / GetPrivateProfileSectionA):
// - lines end at CR, LF or CR LF; blanks (tab, LF, VT, FF, CR, Ctrl-Z, space) around a line are
//   ignored; a UTF-8 byte order mark before the first line is skipped;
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

    // The file as it stands after the writes so far.
    const std::string& Bytes() const;

    // GetPrivateProfileSectionA(section, buffer of 4096, file) > 0: the first section of that name
    // holds at least one line that is not a ";" comment.
    bool SectionHasEntries(std::string_view section) const;

    // GetPrivateProfileStringA(section, key, "", buffer of 4096, file): "" when absent.
    std::string GetString(std::string_view section, std::string_view key) const;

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
    enum class Kind : uint8_t { kBlank, kHeader, kKey, kOther };

    struct Line {
        std::string text;  // the bytes of the line without its line end
        Eol eol = Eol::kNone;
        Kind kind = Kind::kBlank;
        bool comment = false;      // a key whose name begins with ";"
        bool hasValue = false;     // the key line has "="
        uint32_t valueBegin = 0;   // the value without blanks: text[valueBegin, valueEnd)
        uint32_t valueEnd = 0;
        std::string foldedName;    // section or key name in lower case
    };

    struct Section {
        std::string foldedName;  // "" for the lines before the first header
        std::vector<Line> lines;  // the header first (none for the leading block)
        std::unordered_map<std::string, size_t> firstKey;  // folded key name -> index in lines
        bool hasEntries = false;
    };

    static Line ParseLine(std::string text, Eol eol, bool first);
    static std::string_view EolText(Eol eol);
    void Index(std::string_view bytes);
    void AddLine(Line line);
    static void IndexKey(Section& section, size_t index, const Line*& previousKey);
    void ReindexSection(Section& section);
    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    Eol PreferredEol() const;

    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> firstSection_;  // folded name -> index in sections_
    mutable std::string bytes_;
    mutable bool bytesStale_ = false;
};

// Section and key names compare with this folding: ASCII capitals to small, other bytes kept.
std::string FoldCase(std::string_view text);

}  // namespace scenery
