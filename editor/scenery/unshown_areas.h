// The [Area.nnn] sections of a scenery.cfg that the area table cannot show, counted by why, and
// the notice that tells the user about them after a load.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/scenery/area_table.h"
#include "editor/scenery/profile_file.h"

namespace scenery {

// Why an area section is not in the table, in the order the checks run.
enum class Unshown : uint8_t {
    kDuplicate,  // a second section of a name already used: the first one counts
    kAbove999,   // the loader stops at Area.999
    kOtherName,  // "Area." and digits, but not the three digits 001 to 999 the loader asks for
    kAfterGap,   // at or after the first number without a section with a Title: the list ends there
    kCount
};

struct UnshownRow {
    Unshown reason;
    std::string_view words;  // after the count in the notice
};
inline constexpr std::array<UnshownRow, size_t(Unshown::kCount)> kUnshownRows{{
    {Unshown::kDuplicate, "with the number of an earlier section: only the first section of a number is read"},
    {Unshown::kAbove999, "numbered above 999: the table holds Area.001 to Area.999"},
    {Unshown::kOtherName, "not numbered with three digits from 001 to 999 (as Area.001)"},
    {Unshown::kAfterGap, "after a gap in the numbering: the table ends before "},  // + the first missing section
}};
constexpr bool UnshownRowsInOrder() {
    for (size_t i = 0; i < kUnshownRows.size(); ++i)
        if (size_t(kUnshownRows[i].reason) != i || kUnshownRows[i].words.empty()) return false;
    return true;
}
static_assert(UnshownRowsInOrder(), "kUnshownRows: row i gives the words of reason i");

inline constexpr std::string_view kLoadingTitle = "Loading SCENERY.CFG";

struct UnshownAreas {
    std::array<size_t, size_t(Unshown::kCount)> counts{};
    std::string firstMissing;  // the section the table ends before (Area.004)

    size_t Total() const;
};

// Counts the area sections of `file` ("Area." in any case and digits only) that `table`, as
// the load built it from that file, does not show.
UnshownAreas FindUnshownAreas(const ProfileFile& file, const AreaTable& table);

// The notice about them; `path` names the file.
std::string UnshownAreasNotice(const UnshownAreas& unshown, std::string_view path);

}  // namespace scenery
