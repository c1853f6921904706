// The check table against slot values of the kind found in scenery.cfg files: each area's slots
// with the warnings expected beside them, for every row of the table and for the values just
// inside its limits.
#include "editor/shape/shape_checks.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using shape::Check;
using shape::SlotKind;

// Runs the check table over small sets of slots and compares the warnings with those written
// beside them. Subjects parses each slot's text into a subject, RunChecks looks at all subjects of
// a case together, and each warning points back to its subject by index. One list of cases feeds
// both tests: the first demands the exact warnings in order, the second collects the checks raised
// and demands that the whole table is covered. A new row in the table therefore needs a case here.
struct Slot {
    const char* key;
    const char* value;
};

// One warning on one slot. A slot that raises two has two entries with the same key, as the
// Exclude with both directions swapped does.
struct Expected {
    const char* key;
    // The complete text with its details filled in, such as the parser's reason or the keys of the
    // overlapped slots, but without the slot's own key.
    const char* warning;
};

struct Case {
    const char* name;
    std::vector<Slot> slots;
    // Exact and in order. An empty list is a claim too: these slots must raise nothing at all.
    std::vector<Expected> warnings;
};

// Innsbruck's runway, about 3.3 km by 0.9 km, as this editor writes it.
constexpr const char* kRunway = "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50";

// Keeps the order of the slots, because warnings refer to subjects by index. A value that cannot
// be read still becomes a subject, with its parse failure inside, since that failure is what the
// "unreadable" warning reports.
std::vector<shape::Subject> Subjects(const std::vector<Slot>& slots) {
    std::vector<shape::Subject> subjects;
    for (const Slot& s : slots) {
        // The key alone decides how the value is read: exactly "Exclude" is an exclusion
        // rectangle, everything else a Flatten line. The string_view makes this a comparison of
        // text rather than of pointers.
        const SlotKind kind = std::string_view(s.key) == "Exclude" ? SlotKind::kExclude : SlotKind::kFlatten;
        subjects.push_back({s.key, shape::ParseSlotValue(kind, s.value)});
    }
    return subjects;
}

// Built once on the first call and handed out by reference, so both tests walk the same cases.
const std::vector<Case>& Cases() {
    // Most cases hold a single fault and expect no follow-on warnings. The even bow tie has a net
    // area of 0 yet reports only its crossing, and corners on one line report only "no area". The
    // altitude shapes stand a degree of latitude apart so that overlaps stay out of it. An overlap
    // is reported on the later slot only: Flatten.2 at 1900 ft names Flatten.1 at 1950 ft but not
    // Flatten.0, which has its own altitude. Around the 50 km limit, 0.6 degrees of longitude at
    // N47 is about 45 km and passes.
    static const std::vector<Case> cases = {
        {"a runway Flatten and its Exclude",
         {{"Flatten.0", kRunway}, {"Exclude", "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all"}},
         {}},
        {"polygon in the other direction round",
         {{"Flatten.0", "1900,N47 15.30,E11 19.50,N47 15.30,E11 22.10,N47 15.80,E11 22.10,N47 15.80,E11 19.50"}},
         {}},
        {"bow tie: SE and SW swapped",
         {{"Flatten.0", "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 19.50,N47 15.30,E11 22.10"}},
         {{"Flatten.0", "sides cross: corners not in order"}}},
        {"dart: NE corner pulled inside",
         {{"Flatten.1", "1900,N47 15.80,E11 19.50,N47 15.40,E11 20.80,N47 15.30,E11 22.10,N47 15.30,E11 19.50"}},
         {{"Flatten.1", "not convex"}}},
        {"swapped hemisphere: S47 typed for N47",
         {{"Flatten.0", "1900,N47 15.80,E11 19.50,N47 15.80,E11 22.10,S47 15.30,E11 22.10,N47 15.30,E11 19.50"}},
         {{"Flatten.0", "over 50 km across"}}},
        {"latitude and longitude swapped",
         {{"Flatten.0", "1900,E11 19.50,N47 15.80,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50"}},
         {{"Flatten.0", "unreadable (corner 1 latitude: no N or S in front, found \"E11 19.50\")"}}},
        {"minutes over 60",
         {{"Flatten.0", "1900,N47 15.80,E11 19.50,N47 15.80,E11 62.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50"}},
         {{"Flatten.0", "unreadable (corner 2 longitude: minutes 60 or more, found \"E11 62.10\")"}}},
        {"Exclude with north and south swapped",
         {{"Exclude", "N47 15.30,E11 19.50,N47 15.80,E11 22.10,objects,vors"}},
         {{"Exclude", "north not above south"}}},
        {"Exclude with west and east swapped",
         {{"Exclude", "N47 15.80,E11 22.10,N47 15.30,E11 19.50,ndbs"}},
         {{"Exclude", "west not left of east"}}},
        {"Exclude with both swapped",
         {{"Exclude", "N47 15.30,E11 22.10,N47 15.80,E11 19.50,all"}},
         {{"Exclude", "north not above south"}, {"Exclude", "west not left of east"}}},
        {"Exclude whose north is its south: out of order, not also without area",
         {{"Exclude", "N47 15.80,E11 19.50,N47 15.80,E11 22.10,all"}},
         {{"Exclude", "north not above south"}}},
        {"altitudes at the limits and beyond",
         {{"Flatten.0", "99999,N47 15.80,E11 19.50,N47 15.80,E11 22.10,N47 15.30,E11 22.10,N47 15.30,E11 19.50"},
          {"Flatten.1", "-2000,N46 15.80,E11 19.50,N46 15.80,E11 22.10,N46 15.30,E11 22.10,N46 15.30,E11 19.50"},
          {"Flatten.2", "100000,N45 15.80,E11 19.50,N45 15.80,E11 22.10,N45 15.30,E11 22.10,N45 15.30,E11 19.50"},
          {"Flatten.3", "-2000.5,N44 15.80,E11 19.50,N44 15.80,E11 22.10,N44 15.30,E11 22.10,N44 15.30,E11 19.50"}},
         {{"Flatten.2", "altitude outside -2000 to 99999 ft"}, {"Flatten.3", "altitude outside -2000 to 99999 ft"}}},
        {"every corner at one place",
         {{"Flatten.0", "1900,N47 15.80,E11 19.50,N47 15.80,E11 19.50,N47 15.80,E11 19.50,N47 15.80,E11 19.50"}},
         {{"Flatten.0", "no area"}}},
        {"corners on one line",
         {{"Flatten.0", "1900,N47 15.80,E11 19.50,N47 15.60,E11 20.50,N47 15.40,E11 21.50,N47 15.20,E11 22.50"}},
         {{"Flatten.0", "no area"}}},
        {"the smallest rectangle coordinates can tell, about 18 m by 13 m",
         {{"Exclude", "N47 15.80,E11 19.50,N47 15.79,E11 19.51,all"}},
         {}},
        {"a typing error: E12 for E11",
         {{"Flatten.0", "1900,N47 15.80,E11 19.50,N47 15.80,E12 22.10,N47 15.30,E12 22.10,N47 15.30,E11 19.50"},
          {"Exclude", "N48 15.80,E11 19.50,N47 15.30,E11 22.10,all"}},
         {{"Flatten.0", "over 50 km across"}, {"Exclude", "over 50 km across"}}},
        {"a valley 45 km long is not too large", {{"Exclude", "N47 15.80,E11 0.00,N47 15.30,E11 36.00,all"}}, {}},
        {"overlapping Flatten shapes at different altitudes, and the same altitude",
         {{"Flatten.0", kRunway},
          {"Flatten.1", "1950,N47 15.60,E11 21.00,N47 15.60,E11 23.00,N47 15.10,E11 23.00,N47 15.10,E11 21.00"},
          {"Flatten.2", "1900,N47 15.60,E11 21.00,N47 15.60,E11 23.00,N47 15.10,E11 23.00,N47 15.10,E11 21.00"},
          {"Exclude", "N47 15.80,E11 19.50,N47 15.30,E11 22.10,all"}},
         {{"Flatten.1", "overlaps Flatten.0 at another altitude"},
          {"Flatten.2", "overlaps Flatten.1 at another altitude"}}},
        {"Flatten shapes side by side at different altitudes, one that cannot be read",
         {{"Flatten.0", kRunway},
          {"Flatten.1", "1950,N47 15.80,E11 22.10,N47 15.80,E11 23.00,N47 15.30,E11 23.00,N47 15.30,E11 22.10"},
          {"Flatten.2", "1800,N47 15.80,E11 19.50,N47 15.80"}},
         {{"Flatten.2", "unreadable (corner 2 longitude: missing)"}}},
        {"a third shape over two others",
         {{"Flatten.0", kRunway},
          {"Flatten.1", "1950,N47 15.80,E11 22.10,N47 15.80,E11 23.00,N47 15.30,E11 23.00,N47 15.30,E11 22.10"},
          {"Flatten.2", "2000,N47 15.70,E11 21.00,N47 15.70,E11 22.50,N47 15.40,E11 22.50,N47 15.40,E11 21.00"}},
         {{"Flatten.2", "overlaps Flatten.0, Flatten.1 at another altitude"}}},
    };
    return cases;
}

TEST(ShapeChecks, WarningsBesideTheShapesTheyConcern) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<shape::Subject> subjects = Subjects(c.slots);
        std::vector<std::pair<std::string, std::string>> got, want;
        // The index is only meaningful for the very vector given to RunChecks, so the key is
        // looked up in that same one.
        for (const shape::Warning& w : shape::RunChecks(subjects)) got.emplace_back(subjects[w.subject].key, w.text);
        for (const Expected& e : c.warnings) want.emplace_back(e.key, e.warning);
        // Comparing whole lists catches a missing warning, an extra one and a changed order alike.
        EXPECT_EQ(got, want);
    }
}

TEST(ShapeChecks, EveryRowOfTheTableHasACaseThatRaisesIt) {
    std::set<Check> raised;
    for (const Case& c : Cases()) {
        const std::vector<shape::Subject> subjects = Subjects(c.slots);
        for (const shape::Warning& w : shape::RunChecks(subjects)) {
            raised.insert(w.check);
            // None of the case values contains a percent sign, so one in a finished text would
            // have come from the wording itself, such as a placeholder left unfilled.
            EXPECT_EQ(w.text.find('%'), std::string::npos) << w.text;
        }
    }
    // Walks the table rather than a list kept here, so a row added without a case fails at once
    // and names its warning.
    for (const shape::CheckRow& row : shape::kChecks)
        EXPECT_TRUE(raised.count(row.check)) << "no case raises \"" << row.warning << "\"";
}

}  // namespace
