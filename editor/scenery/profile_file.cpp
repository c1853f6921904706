// The profile file engine: one pass over the bytes builds sections of lines; lookups go through
// two hash maps; a write edits one line of one section and re-indexes only that section.
#include "editor/scenery/profile_file.h"

#include <algorithm>
#include <utility>

namespace scenery {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The profile functions' blanks: tab to CR, Ctrl-Z (an old end-of-file mark) and space.
constexpr bool IsBlank(char c) { return (c >= '\x09' && c <= '\x0D') || c == '\x1A' || c == ' '; }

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

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return folded;
}

ProfileFile::ProfileFile(std::string bytes) : bytes_(std::move(bytes)) { Index(bytes_); }

std::string_view ProfileFile::EolText(Eol eol) {
    static constexpr std::string_view kTexts[] = {"", "\n", "\r", "\r\n"};
    return kTexts[size_t(eol)];
}

ProfileFile::Line ProfileFile::ParseLine(std::string text, Eol eol, bool first) {
    Line line;
    line.eol = eol;
    std::string_view s = text;
    if (first && s.starts_with(kUtf8Bom)) s.remove_prefix(kUtf8Bom.size());
    s = Trim(s);
    if (s.empty()) {
        line.text = std::move(text);
        return line;
    }
    const size_t begin = size_t(s.data() - text.data());
    if (s.front() == '[') {
        const size_t close = s.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = Kind::kHeader;
            line.foldedName = FoldCase(Trim(s.substr(1, close - 1)));
            line.text = std::move(text);
            return line;
        }
    }
    line.kind = Kind::kKey;
    std::string_view name = s;
    const size_t equals = s.find('=');
    if (equals != std::string_view::npos) {
        name = Trim(s.substr(0, equals));
        const std::string_view value = Trim(s.substr(equals + 1));
        line.hasValue = true;
        line.valueBegin = static_cast<uint32_t>(value.empty() ? begin + s.size() : size_t(value.data() - text.data()));
        line.valueEnd = static_cast<uint32_t>(line.valueBegin + value.size());
    }
    line.comment = name.starts_with(';');
    line.foldedName = FoldCase(name);
    line.text = std::move(text);
    return line;
}

void ProfileFile::Index(std::string_view bytes) {
    sections_.clear();
    firstSection_.clear();
    sections_.emplace_back();
    firstSection_.emplace(std::string(), 0);
    size_t pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        const size_t end = bytes.find_first_of("\r\n", pos);
        std::string text(bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        Eol eol = Eol::kNone;
        pos = end;
        if (end == std::string_view::npos) {
            pos = bytes.size();
        } else if (bytes[end] == '\n') {
            eol = Eol::kLf;
            pos += 1;
        } else if (end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            eol = Eol::kCrLf;
            pos += 2;
        } else {
            eol = Eol::kCr;
            pos += 1;
        }
        AddLine(ParseLine(std::move(text), eol, first));
        first = false;
    }
    for (Section& section : sections_) ReindexSection(section);
}

void ProfileFile::AddLine(Line line) {
    if (line.kind == Kind::kHeader) {
        Section section;
        section.foldedName = line.foldedName;
        section.lines.push_back(std::move(line));
        firstSection_.emplace(section.foldedName, sections_.size());  // an earlier one of that name wins
        sections_.push_back(std::move(section));
        return;
    }
    sections_.back().lines.push_back(std::move(line));
}

// Key lines of a section: the first of each name counts. A key without a name and without a
// value is no key, nor one without a name right after another without a name.
void ProfileFile::ReindexSection(Section& section) {
    section.firstKey.clear();
    section.hasEntries = false;
    const Line* previousKey = nullptr;
    for (size_t i = 0; i < section.lines.size(); ++i) IndexKey(section, i, previousKey);
}

void ProfileFile::IndexKey(Section& section, size_t index, const Line*& previousKey) {
    const Line& line = section.lines[index];
    if (line.kind != Kind::kKey) return;
    if (line.foldedName.empty() && previousKey && previousKey->foldedName.empty()) return;
    previousKey = &line;
    section.firstKey.emplace(line.foldedName, index);
    if (!line.comment && (!line.foldedName.empty() || line.hasValue)) section.hasEntries = true;
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    const auto it = firstSection_.find(FoldCase(name));
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

ProfileFile::Section* ProfileFile::FindSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

ProfileFile::Eol ProfileFile::PreferredEol() const {
    for (const Section& section : sections_)
        for (const Line& line : section.lines)
            if (line.eol != Eol::kNone) return line.eol;
    return Eol::kCrLf;
}

const std::string& ProfileFile::Bytes() const {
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

bool ProfileFile::SectionHasEntries(std::string_view section) const {
    const Section* found = FindSection(section);
    return found && found->hasEntries;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key) const {
    const Section* found = FindSection(Trim(section));
    if (!found) return {};
    const auto it = found->firstKey.find(FoldCase(Trim(key)));
    if (it == found->firstKey.end()) return {};
    const Line& line = found->lines[it->second];
    if (!line.hasValue) return {};
    return BufferedValue(std::string_view(line.text).substr(line.valueBegin, line.valueEnd - line.valueBegin));
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    std::string text = std::string(key) + "=" + std::string(value);
    const Eol preferred = PreferredEol();
    // A line that would not read back as this key (a line end in the value, a key that looks like
    // a header) is written all the same; the whole file is then indexed again.
    bool reindexAll = value.find_first_of("\r\n") != std::string_view::npos;
    const std::string foldedKey = FoldCase(key);
    auto check = [&](const Line& line, Kind kind, const std::string& folded) {
        if (line.kind != kind || line.foldedName != folded) reindexAll = true;
    };

    if (Section* found = FindSection(section)) {
        std::vector<Line>& lines = found->lines;
        const bool leading = found == &sections_.front();
        const auto it = found->firstKey.find(foldedKey);
        if (it != found->firstKey.end()) {
            Line& line = lines[it->second];
            const bool first = leading && it->second == 0;
            if (first && line.text.starts_with(kUtf8Bom)) text.insert(0, kUtf8Bom);
            line = ParseLine(std::move(text), line.eol, first);
            check(line, Kind::kKey, foldedKey);
        } else {
            size_t pos = lines.size();
            while (pos > 0 && lines[pos - 1].kind == Kind::kBlank) --pos;
            Eol eol = preferred;
            if (pos > 0) {
                Line& anchor = lines[pos - 1];
                if (anchor.eol == Eol::kNone) anchor.eol = preferred;  // it was the file's last line
                eol = anchor.eol;
            } else if (leading && !lines.empty() && lines[0].text.starts_with(kUtf8Bom)) {
                lines[0].text.erase(0, kUtf8Bom.size());  // the mark stays at the start of the file
                text.insert(0, kUtf8Bom);
            }
            const bool first = leading && pos == 0;
            lines.insert(lines.begin() + std::ptrdiff_t(pos), ParseLine(std::move(text), eol, first));
            check(lines[pos], Kind::kKey, foldedKey);
        }
        ReindexSection(*found);
    } else {
        // Only the leading block can be without lines: every other section has its header.
        std::vector<Line>& tail = sections_.back().lines;
        if (!tail.empty() && tail.back().eol == Eol::kNone) tail.back().eol = preferred;
        const bool fileEmpty = tail.empty();
        Line header = ParseLine("[" + std::string(section) + "]", preferred, fileEmpty);
        check(header, Kind::kHeader, FoldCase(section));
        Line line = ParseLine(std::move(text), preferred, false);
        check(line, Kind::kKey, foldedKey);
        AddLine(std::move(header));
        sections_.back().lines.push_back(std::move(line));
        ReindexSection(sections_.back());
    }
    bytesStale_ = true;
    if (reindexAll) {
        const std::string bytes = Bytes();
        Index(bytes);
    }
}

}  // namespace scenery
