// The profile file engine: one pass over the bytes finds the section headers, and a hash of the
// section names finds a section's range of bytes; a lookup walks that range's lines as they stand
// (a long section gets a hash of its keys once looked up). A write gives its section lines of its
// own and updates only the entry of the line it changes, so that load and save stay linear in the
// file's size however its lines are spread, and the bytes of every section not written to are
// joined again as they were.
#include "editor/scenery/profile_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace scenery {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A section longer than this gets a hash of its keys at its first lookup; a shorter one is walked.
constexpr size_t kWalkedSectionBytes = 4096;

using profile_text::Fold;
using profile_text::IsBlank;
using profile_text::Trim;

// The blanks that can stand within a line: all but CR and LF, which end it.
constexpr bool IsLineBlank(char c) { return IsBlank(c) && c != '\r' && c != '\n'; }

// The byte after the line end at `end` (a CR, an LF or the end of the bytes).
size_t NextLine(std::string_view bytes, size_t end) {
    if (end >= bytes.size()) return bytes.size();
    return end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
}

// Words of the machine's width, tested for a byte value all at once.
using Word = uintptr_t;
constexpr Word kOnes = Word(-1) / 0xFF;  // 0x01 in every byte
constexpr Word kHighs = kOnes * 0x80;
static_assert(std::endian::native == std::endian::little, "the first matching byte is the lowest");

// The high bit of each byte of `w` that is zero; the lowest one marked is the first zero byte
// (a borrow may mark bytes above it too).
constexpr Word ZeroBytes(Word w) { return (w - kOnes) & ~w & kHighs; }

Word LoadWord(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first `c` in [p, end), or end.
const char* FindByte(const char* p, const char* end, char c) {
#ifndef _WIN32
    const void* match = std::memchr(p, c, size_t(end - p));
    return match ? static_cast<const char*>(match) : end;
#endif
    const Word pattern = kOnes * uint8_t(c);
    for (; end - p >= std::ptrdiff_t(sizeof(Word)); p += sizeof(Word))
        if (const Word found = ZeroBytes(LoadWord(p) ^ pattern)) return p + std::countr_zero(found) / 8;
    while (p < end && *p != c) ++p;
    return p;
}

inline const char* LineEnd(const char* p, const char* end) {
    constexpr Word kCr = kOnes * uint8_t('\r');
    constexpr Word kLf = kOnes * uint8_t('\n');
    for (; end - p >= std::ptrdiff_t(sizeof(Word)); p += sizeof(Word)) {
        const Word w = LoadWord(p);
        if (const Word found = ZeroBytes(w ^ kCr) | ZeroBytes(w ^ kLf)) return p + std::countr_zero(found) / 8;
    }
    while (p < end && *p != '\r' && *p != '\n') ++p;
    return p;
}

// Names compare with their ASCII letters folded. Names are mostly spelt alike: a word of equal
// bytes needs no folding.
inline bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    size_t i = 0;
    for (; i + sizeof(Word) <= a.size(); i += sizeof(Word))
        if (LoadWord(a.data() + i) != LoadWord(b.data() + i))
            for (size_t j = i; j < i + sizeof(Word); ++j)
                if (Fold(a[j]) != Fold(b[j])) return false;
    for (; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

}  // namespace

const char* FindLineEnd(const char* p, const char* end) { return LineEnd(p, end); }

namespace {

// The first "=", CR or LF in [p, end), or end: where the name of a key line ends.
const char* FindNameEnd(const char* p, const char* end) {
    constexpr Word kCr = kOnes * uint8_t('\r');
    constexpr Word kLf = kOnes * uint8_t('\n');
    constexpr Word kEquals = kOnes * uint8_t('=');
    for (; end - p >= std::ptrdiff_t(sizeof(Word)); p += sizeof(Word)) {
        const Word w = LoadWord(p);
        if (const Word found = ZeroBytes(w ^ kCr) | ZeroBytes(w ^ kLf) | ZeroBytes(w ^ kEquals))
            return p + std::countr_zero(found) / 8;
    }
    while (p < end && *p != '\r' && *p != '\n' && *p != '=') ++p;
    return p;
}

}  // namespace

std::string_view ProfileFile::BufferedValue(std::string_view value) {
    // A quoted value that fills the buffer exactly loses its last character with the closing
    // quote, as the Windows profile functions do.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value.remove_prefix(1);  // the rest still ends in the closing quote
        const size_t copied = std::min(value.size(), kMaxValueChars);
        if (value.size() <= kMaxValueChars + 1) return value.substr(0, copied - 1);
        return value.substr(0, copied);
    }
    return value.substr(0, kMaxValueChars);
}

std::string_view ProfileFile::WholeValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = Fold(c);
    return folded;
}

size_t ProfileFile::FoldedHash::operator()(std::string_view text) const {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(Fold(c))) * 16777619u;
    return hash;
}

bool ProfileFile::FoldedEqual::operator()(std::string_view a, std::string_view b) const { return NamesEqual(a, b); }

ProfileFile::ProfileFile(std::string bytes) : original_(std::move(bytes)) { Index(); }

ProfileFile::ProfileFile(const ProfileFile& other) : original_(other.Bytes()) { Index(); }

ProfileFile& ProfileFile::operator=(const ProfileFile& other) {
    if (this != &other) Reset(other.Bytes());
    return *this;
}

ProfileFile::~ProfileFile() = default;

void ProfileFile::Reset(std::string bytes) {
    original_ = std::move(bytes);
    changed_ = false;
    bytesStale_ = false;
    bytes_.clear();
    Index();
    written_.clear();
}

std::string_view ProfileFile::EolText(Eol eol) {
    static constexpr std::string_view kTexts[] = {"", "\n", "\r", "\r\n"};
    return kTexts[size_t(eol)];
}

ProfileFile::Line ProfileFile::ParseLine(std::string_view text, Eol eol, bool first) {
    Line line;
    line.text = text;
    line.eol = eol;
    std::string_view s = text;
    if (first && s.starts_with(kUtf8Bom)) s.remove_prefix(kUtf8Bom.size());
    s = Trim(s);
    if (s.empty()) return line;
    if (s.front() == '[') {
        const size_t close = s.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = Kind::kHeader;
            line.name = Trim(s.substr(1, close - 1));
            return line;
        }
    }
    line.kind = Kind::kKey;
    line.name = s;
    const size_t equals = s.find('=');
    if (equals != std::string_view::npos) {
        line.name = Trim(s.substr(0, equals));
        line.value = Trim(s.substr(equals + 1));
        line.hasValue = true;
    }
    line.comment = line.name.starts_with(';');
    return line;
}

// The line at `at` of a section's body, where no header stands, as ParseLine reads it (its
// kind, name, value and whether it has a value and is a comment), in one scan of its bytes;
// `next` becomes the first byte of the following line (or `end`).
inline ProfileFile::Line ProfileFile::ScanBodyLine(size_t at, size_t end, size_t& next) const {
    const char* const data = original_.data();
    const char* const stop = data + end;
    const char* p = data + at;
    if (at == 0 && std::string_view(p, end - at).starts_with(kUtf8Bom)) p += kUtf8Bom.size();
    while (p < stop && IsLineBlank(*p)) ++p;
    const char* const nameStop = FindNameEnd(p, stop);
    const char* nameEnd = nameStop;
    while (nameEnd > p && IsBlank(nameEnd[-1])) --nameEnd;
    Line line;
    const char* lineEnd = nameStop;
    if (nameStop < stop && *nameStop == '=') {
        lineEnd = LineEnd(nameStop + 1, stop);
        const char* value = nameStop + 1;
        const char* valueEnd = lineEnd;
        while (value < valueEnd && IsBlank(*value)) ++value;
        while (valueEnd > value && IsBlank(valueEnd[-1])) --valueEnd;
        line.value = std::string_view(value, size_t(valueEnd - value));
        line.hasValue = true;
        line.kind = Kind::kKey;
    } else if (nameEnd > p) {
        line.kind = Kind::kKey;
    }
    line.name = std::string_view(p, size_t(nameEnd - p));
    line.comment = line.name.starts_with(';');
    next = NextLine(std::string_view(data, end), size_t(lineEnd - data));
    return line;
}

// visit(text, eol, first byte of the line) for each line of the bytes [begin, end), which begin
// and end at line boundaries, until it returns false.
template <typename Visit>
void ProfileFile::ForEachLine(size_t begin, size_t end, Visit&& visit) const {
    const std::string_view bytes = original_;
    const char* data = bytes.data();
    for (size_t pos = begin; pos < end;) {
        const size_t lineEnd = size_t(LineEnd(data + pos, data + end) - data);
        Eol eol = Eol::kNone;
        if (lineEnd < end)
            eol = data[lineEnd] == '\n'                            ? Eol::kLf
                  : lineEnd + 1 < end && data[lineEnd + 1] == '\n' ? Eol::kCrLf
                                                                   : Eol::kCr;
        if (!visit(bytes.substr(pos, lineEnd - pos), eol, pos)) return;
        pos = lineEnd + EolText(eol).size();
    }
}

// The headers are the lines whose first byte other than blanks (and, on the first line, a byte
// order mark) is a "[" with a "]" after it: only the "["s of the file are looked at.
void ProfileFile::Index() {
    sections_.clear();
    const std::string_view bytes = original_;
    const char* data = bytes.data();
    const char* const end = data + bytes.size();
    sections_.emplace_back();  // the leading block
    const size_t firstEnd = size_t(LineEnd(data, end) - data);
    preferredEol_ = firstEnd == bytes.size()                    ? Eol::kCrLf
                    : data[firstEnd] == '\n'                    ? Eol::kLf
                    : NextLine(bytes, firstEnd) == firstEnd + 2 ? Eol::kCrLf
                                                                : Eol::kCr;
    const size_t bomEnd = bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t open = size_t(FindByte(data + pos, end, '[') - data);
        if (open == bytes.size()) break;
        size_t lineStart = open;
        while (lineStart > 0 && IsLineBlank(data[lineStart - 1])) --lineStart;
        const bool atLineStart = lineStart == 0 || data[lineStart - 1] == '\r' || data[lineStart - 1] == '\n' ||
                                 (lineStart == bomEnd && bomEnd > 0);
        if (!atLineStart) {
            pos = open + 1;
            continue;
        }
        if (lineStart == bomEnd) lineStart = 0;
        const size_t lineEnd = size_t(LineEnd(data + open, end) - data);
        size_t close = lineEnd;
        while (close > open + 1 && data[close - 1] != ']') --close;
        if (close == open + 1) {  // no "]" after the "[": an ordinary line
            pos = open + 1;
            continue;
        }
        sections_.back().end = lineStart;
        Section& section = sections_.emplace_back();
        section.name = Trim(bytes.substr(open + 1, close - 1 - (open + 1)));
        section.begin = lineStart;
        section.body = NextLine(bytes, lineEnd);
        pos = section.body;
    }
    sections_.back().end = bytes.size();
    sections_.front().body = 0;
    IndexSectionNames();
}

void ProfileFile::IndexSectionNames() {
    size_t slots = 16;
    while (slots < 2 * sections_.size()) slots *= 2;
    sectionSlots_.assign(slots, 0);
    for (size_t i = 0; i < sections_.size(); ++i) AddToSectionIndex(i);
}

void ProfileFile::AddToSectionIndex(size_t section) {
    if (2 * (section + 1) > sectionSlots_.size()) return IndexSectionNames();
    const size_t mask = sectionSlots_.size() - 1;
    const std::string_view name = sections_[section].name;
    for (size_t i = FoldedHash()(name) & mask;; i = (i + 1) & mask) {
        uint32_t& slot = sectionSlots_[i];
        if (slot == 0) {
            slot = uint32_t(section + 1);
            return;
        }
        if (FoldedEqual()(sections_[slot - 1].name, name)) return;  // an earlier one of that name wins
    }
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    const size_t mask = sectionSlots_.size() - 1;
    for (size_t i = FoldedHash()(name) & mask;; i = (i + 1) & mask) {
        const uint32_t slot = sectionSlots_[i];
        if (slot == 0) return nullptr;
        if (FoldedEqual()(sections_[slot - 1].name, name)) return &sections_[slot - 1];
    }
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::vector<std::string_view> ProfileFile::SectionNames() const {
    std::vector<std::string_view> names;
    names.reserve(sections_.size());
    for (size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);  // 0: the lines before any header
    return names;
}

ProfileFile::EditedLines& ProfileFile::Edit(Section& section) {
    if (section.edited) return *section.edited;
    auto edited = std::make_unique<EditedLines>();
    std::vector<Line>& lines = edited->lines;
    ForEachLine(section.begin, section.end, [&](std::string_view text, Eol eol, size_t at) {
        const Line line = ParseLine(text, eol, at == 0);
        // A blank line right after another (not the file's first, whose line end the writes
        // copy) joins it: millions of empty lines cost one entry.
        if (line.kind == Kind::kBlank && !lines.empty() && lines.back().kind == Kind::kBlank &&
            lines.back().text.data() != original_.data()) {
            Line& run = lines.back();
            run.text = std::string_view(run.text.data(), size_t(text.data() + text.size() - run.text.data()));
            run.eol = eol;
        } else {
            lines.push_back(line);
        }
        return true;
    });
    ReindexSection(*edited);
    section.keyLines.reset();
    section.edited = std::move(edited);
    return *section.edited;
}

// Key lines of a section: the first of each name counts.
void ProfileFile::ReindexSection(EditedLines& section) {
    section.keys.clear();
    section.hasEntries = false;
    for (size_t i = 0; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.kind != Kind::kKey) continue;
        section.keys.emplace(line.name, i);  // an earlier key of that name stays
        if (!line.comment) section.hasEntries = true;
    }
}

void ProfileFile::IndexWrittenKey(EditedLines& section, size_t index, bool replaced) {
    const Line& line = section.lines[index];
    // Names that the rules above treat apart (none, a comment) take the full walk.
    if (line.kind != Kind::kKey || line.name.empty() || line.comment) return ReindexSection(section);
    if (replaced) section.keys.erase(line.name);  // the entry viewed the old line's text
    section.keys.emplace(line.name, index);
    section.hasEntries = true;
}

const ProfileFile::Line* ProfileFile::EditedLines::FindKey(std::string_view keyName) const {
    const auto it = keys.find(keyName);
    return it == keys.end() ? nullptr : &lines[it->second];
}

bool ProfileFile::FindKeyLine(const Section& section, std::string_view key, Line& found) const {
    if (section.edited) {
        const Line* line = section.edited->FindKey(key);
        if (line) found = *line;
        return line != nullptr;
    }
    size_t next = 0;
    if (section.end - section.body > kWalkedSectionBytes) {
        if (!section.keyLines) {
            auto keyLines = std::make_unique<KeyIndex>();
            for (size_t at = section.body; at < section.end; at = next) {
                const Line line = ScanBodyLine(at, section.end, next);
                if (line.kind == Kind::kKey) keyLines->emplace(line.name, at);  // an earlier key of that name stays
            }
            section.keyLines = std::move(keyLines);
        }
        const auto it = section.keyLines->find(key);
        if (it == section.keyLines->end()) return false;
        found = ScanBodyLine(it->second, section.end, next);
        return true;
    }
    for (size_t at = section.body; at < section.end; at = next) {
        const Line line = ScanBodyLine(at, section.end, next);
        if (line.kind == Kind::kKey && FoldedEqual()(line.name, key)) {
            found = line;
            return true;
        }
    }
    return false;
}

bool ProfileFile::HasEntries(const Section& section) const {
    if (section.edited) return section.edited->hasEntries;
    size_t next = 0;
    for (size_t at = section.body; at < section.end; at = next) {
        const Line line = ScanBodyLine(at, section.end, next);
        if (line.kind == Kind::kKey && !line.comment) return true;
    }
    return false;
}

std::string_view ProfileFile::Keep(std::string text) { return written_.emplace_back(std::move(text)); }

const std::string& ProfileFile::Bytes() const {
    if (!changed_) return original_;
    if (bytesStale_) {
        size_t size = 0;
        for (const Section& section : sections_) {
            if (!section.edited)
                size += section.end - section.begin;
            else
                for (const Line& line : section.edited->lines) size += line.text.size() + 2;
        }
        bytes_.clear();
        bytes_.reserve(size);
        for (const Section& section : sections_) {
            if (!section.edited)
                bytes_.append(original_, section.begin, section.end - section.begin);
            else
                for (const Line& line : section.edited->lines) bytes_.append(line.text).append(EolText(line.eol));
        }
        bytesStale_ = false;
    }
    return bytes_;
}

std::string ProfileFile::TakeBytes() && {
    std::string bytes;
    if (changed_) {
        Bytes();
        bytes = std::move(bytes_);
    } else {
        bytes = std::move(original_);
    }
    Reset(std::string());
    return bytes;
}

bool ProfileFile::SectionHasEntriesIn(std::string_view bytes, std::string_view section) {
    section = Trim(section);
    const FoldedEqual equal;
    bool inSection = section.empty();  // "" is the block before the first header
    const char* data = bytes.data();
    for (size_t pos = 0; pos < bytes.size();) {
        const size_t end = size_t(LineEnd(data + pos, data + bytes.size()) - data);
        const Line line = ParseLine(bytes.substr(pos, end - pos), Eol::kNone, pos == 0);
        pos = NextLine(bytes, end);
        if (line.kind == Kind::kHeader) {
            if (inSection) return false;  // the first section of the name has ended
            inSection = !section.empty() && equal(line.name, section);
            continue;
        }
        if (inSection && line.kind == Kind::kKey && !line.comment) return true;
    }
    return false;
}

std::string_view NotTextReason(std::string_view bytes) {
    if (bytes.empty()) return "it is empty";
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
        (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0'))
        return "it is UTF-16 (Unicode) text, and scenery.cfg is read as single-byte text";
    if (bytes.front() == '\0') return "it begins with a NUL byte, so it holds no text";
    if (bytes.find('\0') != std::string_view::npos) return "it holds binary data (NUL bytes), not text";
    return {};
}

bool ProfileFile::SectionHasEntries(std::string_view section) const {
    const Section* found = FindSection(section);
    return found && HasEntries(*found);
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(Trim(section));
    Line line;
    if (!found || !FindKeyLine(*found, Trim(key), line) || !line.hasValue) return {};
    return std::string(BufferedValue(line.value));
}

std::string ProfileFile::GetWholeString(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(Trim(section));
    Line line;
    if (!found || !FindKeyLine(*found, Trim(key), line) || !line.hasValue) return {};
    return std::string(WholeValue(line.value));
}

void ProfileFile::GetRawValues(std::string_view section, const KeySet& keys, std::span<std::string_view> values) const {
    std::fill(values.begin(), values.begin() + std::ptrdiff_t(keys.size()), std::string_view());
    const Section* found = FindSection(Trim(section));
    if (!found) return;
    // One walk for the keys of a section not written to, as long as it is (an index of its keys
    // would cost the same walk); a lookup per key in a section with lines of its own.
    if (found->edited) {
        for (size_t i = 0; i < keys.size(); ++i) {
            Line line;
            if (FindKeyLine(*found, keys.names_[i], line) && line.hasValue) values[i] = line.value;
        }
        return;
    }
    // A line's name is compared letter by letter only with the keys of its bucket (mostly one).
    uint32_t unseen = keys.size() == KeySet::kMaxKeys ? ~uint32_t(0) : (uint32_t(1) << keys.size()) - 1;
    // Each line as ScanBodyLine reads it, its value trimmed only when a key wants it.
    const char* const data = original_.data();
    const char* const stop = data + found->end;
    for (const char* p = data + found->body; p < stop && unseen != 0;) {
        if (p == data && std::string_view(p, size_t(stop - p)).starts_with(kUtf8Bom)) p += kUtf8Bom.size();
        while (p < stop && IsLineBlank(*p)) ++p;
        const char* const nameStop = FindNameEnd(p, stop);
        const bool hasValue = nameStop < stop && *nameStop == '=';
        const char* const lineEnd = hasValue ? LineEnd(nameStop + 1, stop) : nameStop;
        const char* nameEnd = nameStop;
        while (nameEnd > p && IsBlank(nameEnd[-1])) --nameEnd;
        const std::string_view name(p, size_t(nameEnd - p));
        p = lineEnd == stop ? stop : lineEnd + (*lineEnd == '\r' && lineEnd + 1 < stop && lineEnd[1] == '\n' ? 2 : 1);
        if (!hasValue && name.empty()) continue;  // a blank line
        for (uint32_t left = keys.buckets_[KeySet::Bucket(name)] & unseen; left != 0; left &= left - 1) {
            const int i = std::countr_zero(left);
            if (!NamesEqual(name, keys.names_[size_t(i)])) continue;
            unseen &= ~(uint32_t(1) << i);  // the first key of the name counts, with a value or without
            if (hasValue) values[size_t(i)] = Trim(std::string_view(nameStop + 1, size_t(lineEnd - nameStop - 1)));
        }
    }
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    std::string text = std::string(key) + "=" + std::string(value);
    const Eol preferred = preferredEol_;
    // A line that would not read back as this key (a line end in the value, a key that looks like
    // a header) is written all the same; the whole file is then indexed again.
    bool reindexAll = value.find_first_of("\r\n") != std::string_view::npos;
    auto check = [&](const Line& line, Kind kind, std::string_view name) {
        if (line.kind != kind || !FoldedEqual()(line.name, name)) reindexAll = true;
    };

    if (Section* found = FindSection(section)) {
        EditedLines& edited = Edit(*found);
        std::vector<Line>& lines = edited.lines;
        const bool leading = found == &sections_.front();
        if (const Line* existing = edited.FindKey(key)) {
            const size_t index = size_t(existing - lines.data());
            Line& line = lines[index];
            const bool first = leading && index == 0;
            if (first && line.text.starts_with(kUtf8Bom)) text.insert(0, kUtf8Bom);
            line = ParseLine(Keep(std::move(text)), line.eol, first);
            check(line, Kind::kKey, key);
            IndexWrittenKey(edited, index, true);
        } else {
            size_t pos = lines.size();
            while (pos > 0 && lines[pos - 1].kind == Kind::kBlank) --pos;
            Eol eol = preferred;
            if (pos > 0) {
                Line& anchor = lines[pos - 1];
                if (anchor.eol == Eol::kNone) anchor.eol = preferred;  // it was the file's last line
                eol = anchor.eol;
            } else if (leading && !lines.empty() && lines[0].text.starts_with(kUtf8Bom)) {
                lines[0].text.remove_prefix(kUtf8Bom.size());  // the mark stays at the start of the file
                text.insert(0, kUtf8Bom);
            }
            const bool first = leading && pos == 0;
            // After the section's last non-blank line, so after every key: no key moves.
            lines.insert(lines.begin() + std::ptrdiff_t(pos), ParseLine(Keep(std::move(text)), eol, first));
            check(lines[pos], Kind::kKey, key);
            IndexWrittenKey(edited, pos, false);
        }
    } else {
        // Only the leading block can be without lines: every other section has its header.
        std::vector<Line>& tail = Edit(sections_.back()).lines;
        if (!tail.empty() && tail.back().eol == Eol::kNone) tail.back().eol = preferred;
        const bool fileEmpty = tail.empty();
        const Line header = ParseLine(Keep("[" + std::string(section) + "]"), preferred, fileEmpty);
        check(header, Kind::kHeader, section);
        const Line line = ParseLine(Keep(std::move(text)), preferred, false);
        check(line, Kind::kKey, key);
        Section& added = sections_.emplace_back();
        added.name = header.name;
        added.edited = std::make_unique<EditedLines>();
        added.edited->lines = {header, line};
        ReindexSection(*added.edited);
        AddToSectionIndex(sections_.size() - 1);
    }
    changed_ = true;
    bytesStale_ = true;
    if (reindexAll) Reset(std::string(Bytes()));
}

}  // namespace scenery
