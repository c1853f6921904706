#include "editor/scenery/unshown_areas.h"

#include <optional>
#include <unordered_set>
#include <utility>

namespace scenery {
namespace {

constexpr std::string_view kAreaPrefix = "area.";  // folded

constexpr char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

// The number of an area section's name: "Area." in any case and digits only; nothing for any
// other name. Numbers too large to matter are held at 1000000.
std::optional<int> AreaNumber(std::string_view name) {
    if (name.size() <= kAreaPrefix.size()) return std::nullopt;
    for (size_t i = 0; i < kAreaPrefix.size(); ++i)
        if (Fold(name[i]) != kAreaPrefix[i]) return std::nullopt;
    int number = 0;
    for (size_t i = kAreaPrefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return std::nullopt;
        number = number >= 100000 ? 1000000 : number * 10 + (c - '0');
    }
    return number;
}

// The name as the loader asks for it: "Area." and three digits (in any case, as names compare).
bool IsLoaderName(std::string_view name, int number) {
    return name.size() == kAreaPrefix.size() + 3 && number >= 0 && number <= kAreaSections;
}

}  // namespace

size_t UnshownAreas::Total() const {
    size_t total = 0;
    for (size_t count : counts) total += count;
    return total;
}

UnshownAreas FindUnshownAreas(const ProfileFile& file, const AreaTable& table) {
    UnshownAreas unshown;
    unshown.firstMissing = AreaSection(int(table.Rows().size()) + 1);
    // The area sections so far, by folded name: names of the loader's form by their number, the
    // others (more or fewer digits) as text.
    std::array<bool, size_t(kAreaSections) + 1> seenNumbers{};
    std::unordered_set<std::string> seenOthers;
    for (std::string_view name : file.SectionNames()) {
        const std::optional<int> number = AreaNumber(name);
        if (!number) continue;
        const bool loaderName = IsLoaderName(name, *number);
        const bool first = loaderName ? !std::exchange(seenNumbers[size_t(*number)], true)
                                      : seenOthers.insert(FoldCase(name)).second;
        Unshown reason;
        if (!first)
            reason = Unshown::kDuplicate;
        else if (*number > kAreaSections)
            reason = Unshown::kAbove999;
        else if (*number == 0 || !loaderName)
            reason = Unshown::kOtherName;
        else if (table.Find(AreaSection(*number)))
            continue;  // shown
        else
            reason = Unshown::kAfterGap;
        ++unshown.counts[size_t(reason)];
    }
    return unshown;
}

std::string UnshownAreasNotice(const UnshownAreas& unshown, std::string_view path) {
    const size_t total = unshown.Total();
    std::string text = "The table cannot show every [Area.nnn] section of ";
    text += path;
    text += total == 1 ? "; this one cannot be edited here:"
                       : "; these " + std::to_string(total) + " cannot be edited here:";
    for (const UnshownRow& row : kUnshownRows) {
        const size_t count = unshown.counts[size_t(row.reason)];
        if (count == 0) continue;
        text += "\n" + std::to_string(count) + " " + std::string(row.words);
        if (row.reason == Unshown::kAfterGap) text += unshown.firstMissing + ", the first number without a Title";
        text += ".";
    }
    return text;
}

}  // namespace scenery
