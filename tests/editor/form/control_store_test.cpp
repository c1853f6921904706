// The control states of a window: start states from the rows, the change list, the frame rule,
// option groups for the arrow keys, and writes to controls the window does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/form/control_store.h"
#include "editor/form/form_layout.h"
#include "editor/form/report.h"

namespace form::test {
namespace {

// A window of two frames of two options each, a row of three options, and controls that start
// hidden, disabled or never shown.
enum class ControlId : uint16_t {
    kCmdNew = 1,
    kFrmAction,
    kOptAction0,
    kOptAction1,
    kFrmArea,
    kOptArea0,
    kOptArea1,
    kChkExclType1,
    kOptFSVers0,
    kOptFSVers1,
    kOptFSVers2,
    kCmdCFGOff,
    kTxtNWLat1,
    kTxtGndAlt = 1201,
};
using C = ControlId;
using K = ControlKind;
using A = Align;
constexpr FontId F{};

inline constexpr ControlLayout kLayout[] = {
    {C::kCmdNew, K::kButton, {0, 0, 1000, 300}, "New", "", F, A::kCenter, kNone, kNoFrame},
    {C::kFrmAction, K::kFrame, {0, 400, 1000, 800}, "Action", "", F, A::kLeft, kNone, kNoFrame},
    {C::kOptAction0, K::kOption, {100, 600, 800, 250}, "Flatten", "", F, A::kLeft, kNone, C::kFrmAction},
    {C::kOptAction1, K::kOption, {100, 900, 800, 250}, "Exclude", "", F, A::kLeft, kNone, C::kFrmAction},
    {C::kFrmArea, K::kFrame, {0, 1300, 1000, 800}, "Area", "", F, A::kLeft, kNone, kNoFrame},
    {C::kOptArea0, K::kOption, {100, 1500, 800, 250}, "Rectangular", "", F, A::kLeft, kNone, C::kFrmArea},
    {C::kOptArea1, K::kOption, {100, 1800, 800, 250}, "Polygon", "", F, A::kLeft, kNone, C::kFrmArea},
    {C::kChkExclType1, K::kCheck, {0, 2200, 1000, 250}, "Type", "", F, A::kLeft, kDisabled, kNoFrame},
    {C::kOptFSVers0, K::kOption, {1100, 0, 800, 250}, "One", "", F, A::kLeft, kDisabled, kNoFrame},
    {C::kOptFSVers1, K::kOption, {1100, 300, 800, 250}, "Two", "", F, A::kLeft, kDisabled, kNoFrame},
    {C::kOptFSVers2, K::kOption, {1100, 600, 800, 250}, "Three", "", F, A::kLeft, kDisabled, kNoFrame},
    {C::kCmdCFGOff, K::kButton, {1100, 900, 800, 300}, "Close", "", F, A::kCenter, kHidden | kDisabled, kNoFrame},
    {C::kTxtNWLat1, K::kEdit, {1100, 1300, 800, 300}, "0", "", F, A::kLeft, kNeverShown | kLocked, kNoFrame},
    {C::kTxtGndAlt, K::kEdit, {1100, 1700, 800, 300}, "", "", F, A::kLeft, kNone, kNoFrame},
};
static_assert(RowsWellFormed(kLayout, TwipRect{0, 0, 2000, 2500}));

// Another window, which has none of the controls above.
enum class OtherId : uint16_t { kTxtOther = 2001, kCmdOK };
inline constexpr ControlLayout kAltEditorLayout[] = {
    {OtherId::kTxtOther, K::kEdit, {0, 0, 1000, 300}, "", "", F, A::kLeft, kNone, kNoFrame},
    {OtherId::kCmdOK, K::kButton, {0, 400, 1000, 300}, "OK", "", F, A::kCenter, kDefaultButton, kNoFrame},
};
static_assert(RowsWellFormed(kAltEditorLayout, TwipRect{0, 0, 1000, 700}));

bool Has(const std::vector<form::ControlId>& ids, form::ControlId id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(ControlStore, StartsAsTheRowsSay) {
    ControlStore store(kLayout);
    EXPECT_FALSE(store.State(ControlId::kTxtNWLat1).visible);  // a value text is never shown
    EXPECT_TRUE(store.State(ControlId::kTxtNWLat1).locked);
    EXPECT_FALSE(store.State(ControlId::kCmdCFGOff).visible);
    EXPECT_FALSE(store.State(ControlId::kCmdCFGOff).enabled);
    EXPECT_FALSE(store.State(ControlId::kChkExclType1).enabled);
    EXPECT_TRUE(store.State(ControlId::kCmdNew).visible && store.State(ControlId::kCmdNew).enabled);
    EXPECT_FALSE(store.State(ControlId::kCmdNew).text);  // the layout's caption stays
    EXPECT_TRUE(store.TakeChanged().empty());
}

// "A frame disables what it holds": for events (Usable) and for the window (a frame's change
// brings its controls into the change list), and nothing else is disabled with it.
TEST(ControlStore, AFrameDisablesWhatItHolds) {
    ControlStore store(kLayout);
    store.SetEnabled(ControlId::kFrmArea, false);
    EXPECT_TRUE(store.State(ControlId::kOptArea0).enabled);
    EXPECT_FALSE(store.EnabledInFrame(ControlId::kOptArea0));
    EXPECT_FALSE(store.Usable(ControlId::kOptArea1));
    EXPECT_TRUE(store.Usable(ControlId::kOptAction0));
    const std::vector<form::ControlId> changed = store.TakeChanged();
    EXPECT_TRUE(Has(changed, ControlId::kFrmArea));
    EXPECT_TRUE(Has(changed, ControlId::kOptArea0));
    EXPECT_TRUE(Has(changed, ControlId::kOptArea1));
    EXPECT_FALSE(Has(changed, ControlId::kOptAction0));
    EXPECT_EQ(std::count(changed.begin(), changed.end(), ControlId::kOptArea0), 1);

    store.SetEnabled(ControlId::kFrmArea, true);
    EXPECT_TRUE(store.Usable(ControlId::kOptArea1));
    store.SetVisible(ControlId::kOptArea1, false);
    EXPECT_FALSE(store.Usable(ControlId::kOptArea1));
}

TEST(ControlStore, ArrowKeysGoRoundTheUsableOptionsOfAGroup) {
    ControlStore store(kLayout);
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptAction0, true), ControlId::kOptAction1);
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptAction1, true), ControlId::kOptAction0);  // round
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptAction0, false), ControlId::kOptAction1);
    // Each frame's options are a group of their own.
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptArea1, true), ControlId::kOptArea0);
    store.SetEnabled(ControlId::kOptArea1, false);
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptArea0, true), ControlId::kOptArea0);  // nowhere to go
    // The version buttons: three in a row, the disabled one skipped.
    for (ControlId v : {ControlId::kOptFSVers0, ControlId::kOptFSVers1, ControlId::kOptFSVers2})
        store.SetEnabled(v, true);
    store.SetEnabled(ControlId::kOptFSVers1, false);
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptFSVers0, true), ControlId::kOptFSVers2);
    EXPECT_EQ(store.NextInOptionGroup(ControlId::kOptFSVers2, true), ControlId::kOptFSVers0);
    EXPECT_FALSE(store.NextInOptionGroup(ControlId::kCmdNew, true));  // no option
}

TEST(ControlStore, RequestsAreTakenOnce) {
    ControlStore store(kLayout);
    store.RequestSelectAll(ControlId::kTxtGndAlt);
    EXPECT_EQ(store.TakeSelectAll(), ControlId::kTxtGndAlt);
    EXPECT_FALSE(store.TakeSelectAll());
    store.RequestDrag(DragRequest::kStart);
    EXPECT_EQ(store.TakeDragRequest(), DragRequest::kStart);
    EXPECT_EQ(store.TakeDragRequest(), DragRequest::kNone);
    store.SetWidthTwips(9675);
    store.SetWidthTwips(9675);
    EXPECT_EQ(store.TakeWidthSteps(), (std::vector<int>{9675, 9675}));
    EXPECT_TRUE(store.TakeWidthSteps().empty());
}

// A write to a control of another window cannot happen; it is reported, and in a build that
// goes on it changes nothing.
TEST(ControlStore, WriteToAControlOfAnotherWindowIsReported) {
#ifdef NDEBUG
    std::vector<std::string> reports;
    const ReportSink previous = SetReportSink([&](std::string_view line) { reports.emplace_back(line); });
    ControlStore editor(kAltEditorLayout);
    editor.SetText(ControlId::kTxtGndAlt, "5");
    editor.SetVisible(ControlId::kCmdNew, false);
    SetReportSink(previous);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("write to a control the window does not have: 1201"), std::string::npos);
    EXPECT_TRUE(editor.TakeChanged().empty());
    EXPECT_EQ(editor.Text(ControlId::kTxtGndAlt), "");
#else
    ControlStore editor(kAltEditorLayout);
    EXPECT_DEATH(editor.SetText(ControlId::kTxtGndAlt, "5"), "can't happen");
#endif
}

}  // namespace
}  // namespace form::test
