// The profile file engine: one pass over the bytes builds sections of lines that view them;
// lookups go through a hash of section names and a hash of each section's keys; a write edits one
// line of one section and updates only that line's entry, so that load and save stay linear in
// the file's size however its lines are spread.
#include "editor/scenery/profile_file.h"

#include <algorithm>
#include <utility>

namespace scenery {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The profile functions' blanks: tab to CR, Ctrl-Z and space. Ctrl-Z, once a mark of the end of a
// text file, is trimmed like the others and nothing more: the lines after it are read.
constexpr bool IsBlank(char c) { return (c >= '\x09' && c <= '\x0D') || c == '\x1A' || c == ' '; }

constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A value as the profile functions hand it out: one pair of enclosing quotes of the same kind
// removed, then cut to the buffer. A quoted value that fills the buffer exactly loses its last
// character with the closing quote, as the Windows profile functions do.
std::string BufferedValue(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value.remove_prefix(1);  // the rest still ends in the closing quote
        const size_t copied = std::min(value.size(), kMaxValueChars);
        if (value.size() <= kMaxValueChars + 1) return std::string(value.substr(0, copied - 1));
        return std::string(value.substr(0, copied));
    }
    return std::string(value.substr(0, kMaxValueChars));
}

// A value with one pair of enclosing quotes of the same kind removed, and nothing cut.
std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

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

bool ProfileFile::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

ProfileFile::ProfileFile(std::string bytes) : original_(std::move(bytes)) { Index(); }

ProfileFile::ProfileFile(const ProfileFile& other) : original_(other.Bytes()) { Index(); }

ProfileFile& ProfileFile::operator=(const ProfileFile& other) {
    if (this != &other) Reset(other.Bytes());
    return *this;
}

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

void ProfileFile::Index() {
    sections_.clear();
    firstSection_.clear();
    sections_.emplace_back();
    firstSection_.emplace(std::string_view(), 0);
    const std::string_view bytes = original_;
    size_t pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        Eol eol = Eol::kNone;
        if (end < bytes.size())
            eol = bytes[end] == '\n' ? Eol::kLf : bytes.substr(end, 2) == "\r\n" ? Eol::kCrLf : Eol::kCr;
        const size_t next = end + EolText(eol).size();
        Line line = ParseLine(bytes.substr(pos, end - pos), eol, first);
        // A blank line right after another (not the file's first, whose line end the writes
        // copy) joins it: millions of empty lines cost one entry.
        std::vector<Line>& lines = sections_.back().lines;
        if (line.kind == Kind::kBlank && !lines.empty() && lines.back().kind == Kind::kBlank &&
            lines.back().text.data() != bytes.data()) {
            Line& run = lines.back();
            run.text = std::string_view(run.text.data(), size_t(line.text.data() + line.text.size() - run.text.data()));
            run.eol = eol;
        } else {
            AddLine(line);
        }
        pos = next;
        first = false;
    }
    for (Section& section : sections_) ReindexSection(section);
}

std::vector<std::string_view> ProfileFile::SectionNames() const {
    std::vector<std::string_view> names;
    names.reserve(sections_.size());
    for (size_t i = 1; i < sections_.size(); ++i) names.push_back(sections_[i].name);  // 0: the lines before any header
    return names;
}

void ProfileFile::AddLine(const Line& line) {
    if (line.kind == Kind::kHeader) {
        firstSection_.emplace(line.name, sections_.size());  // an earlier one of that name wins
        Section& section = sections_.emplace_back();
        section.name = line.name;
        section.lines.push_back(line);
        return;
    }
    sections_.back().lines.push_back(line);
}

// Key lines of a section: the first of each name counts. A key without a name right after
// another without a name is no key.
void ProfileFile::ReindexSection(Section& section) {
    section.keys.clear();
    section.hasEntries = false;
    const Line* previousKey = nullptr;
    for (size_t i = 0; i < section.lines.size(); ++i) {
        const Line& line = section.lines[i];
        if (line.kind != Kind::kKey) continue;
        if (line.name.empty() && previousKey && previousKey->name.empty()) continue;
        previousKey = &line;
        section.keys.emplace(line.name, i);  // an earlier key of that name stays
        if (!line.comment && (!line.name.empty() || line.hasValue)) section.hasEntries = true;
    }
}

void ProfileFile::IndexWrittenKey(Section& section, size_t index, bool replaced) {
    const Line& line = section.lines[index];
    // Names that the rules above treat apart (none, a comment) take the full walk.
    if (line.kind != Kind::kKey || line.name.empty() || line.comment) return ReindexSection(section);
    if (replaced) section.keys.erase(line.name);  // the entry viewed the old line's text
    section.keys.emplace(line.name, index);
    section.hasEntries = true;
}

const ProfileFile::Line* ProfileFile::Section::FindKey(std::string_view keyName) const {
    const auto it = keys.find(keyName);
    return it == keys.end() ? nullptr : &lines[it->second];
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    const auto it = firstSection_.find(name);
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::string_view ProfileFile::Keep(std::string text) { return written_.emplace_back(std::move(text)); }

ProfileFile::Eol ProfileFile::PreferredEol() const {
    for (const Section& section : sections_)
        for (const Line& line : section.lines)
            if (line.eol != Eol::kNone) return line.eol;
    return Eol::kCrLf;
}

const std::string& ProfileFile::Bytes() const {
    if (!changed_) return original_;
    if (bytesStale_) {
        size_t size = 0;
        for (const Section& section : sections_)
            for (const Line& line : section.lines) size += line.text.size() + 2;
        bytes_.clear();
        bytes_.reserve(size);
        for (const Section& section : sections_)
            for (const Line& line : section.lines) bytes_.append(line.text).append(EolText(line.eol));
        bytesStale_ = false;
    }
    return bytes_;
}

bool ProfileFile::SectionHasEntriesIn(std::string_view bytes, std::string_view section) {
    section = Trim(section);
    const FoldedEqual equal;
    bool inSection = section.empty();  // "" is the block before the first header
    bool previousKeyUnnamed = false;
    bool anyKey = false;
    size_t pos = 0;
    for (bool first = true; pos < bytes.size(); first = false) {
        size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        const Line line = ParseLine(bytes.substr(pos, end - pos), Eol::kNone, first);
        pos = end;
        if (pos < bytes.size()) pos += bytes.substr(pos, 2) == "\r\n" ? 2 : 1;
        if (line.kind == Kind::kHeader) {
            if (inSection) return false;  // the first section of the name has ended
            inSection = !section.empty() && equal(line.name, section);
            anyKey = false;
            continue;
        }
        if (!inSection || line.kind != Kind::kKey) continue;
        // As ReindexSection: a key without a name right after another without a name is no key.
        if (line.name.empty() && anyKey && previousKeyUnnamed) continue;
        anyKey = true;
        previousKeyUnnamed = line.name.empty();
        if (!line.comment && (!line.name.empty() || line.hasValue)) return true;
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
    return found && found->hasEntries;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(Trim(section));
    if (!found) return {};
    const Line* line = found->FindKey(Trim(key));
    if (!line || !line->hasValue) return {};
    return BufferedValue(line->value);
}

std::string ProfileFile::GetWholeString(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(Trim(section));
    if (!found) return {};
    const Line* line = found->FindKey(Trim(key));
    if (!line || !line->hasValue) return {};
    return std::string(Unquoted(line->value));
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    std::string text = std::string(key) + "=" + std::string(value);
    const Eol preferred = PreferredEol();
    // A line that would not read back as this key (a line end in the value, a key that looks like
    // a header) is written all the same; the whole file is then indexed again.
    bool reindexAll = value.find_first_of("\r\n") != std::string_view::npos;
    auto check = [&](const Line& line, Kind kind, std::string_view name) {
        if (line.kind != kind || !FoldedEqual()(line.name, name)) reindexAll = true;
    };

    if (Section* found = FindSection(section)) {
        std::vector<Line>& lines = found->lines;
        const bool leading = found == &sections_.front();
        if (const Line* existing = found->FindKey(key)) {
            const size_t index = size_t(existing - lines.data());
            Line& line = lines[index];
            const bool first = leading && index == 0;
            if (first && line.text.starts_with(kUtf8Bom)) text.insert(0, kUtf8Bom);
            line = ParseLine(Keep(std::move(text)), line.eol, first);
            check(line, Kind::kKey, key);
            IndexWrittenKey(*found, index, true);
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
            IndexWrittenKey(*found, pos, false);
        }
    } else {
        // Only the leading block can be without lines: every other section has its header.
        std::vector<Line>& tail = sections_.back().lines;
        if (!tail.empty() && tail.back().eol == Eol::kNone) tail.back().eol = preferred;
        const bool fileEmpty = tail.empty();
        const Line header = ParseLine(Keep("[" + std::string(section) + "]"), preferred, fileEmpty);
        check(header, Kind::kHeader, section);
        const Line line = ParseLine(Keep(std::move(text)), preferred, false);
        check(line, Kind::kKey, key);
        AddLine(header);
        sections_.back().lines.push_back(line);
        ReindexSection(sections_.back());
    }
    changed_ = true;
    bytesStale_ = true;
    if (reindexAll) Reset(std::string(Bytes()));
}

}  // namespace scenery
