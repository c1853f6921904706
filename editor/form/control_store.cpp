/*
 * Keeps one state per layout row, at the same index, and finds both by a binary search on the
 * control's id. Setters pass through Writable, compare with the stored value and call Touch only
 * on a difference, which raises the revision and queues the control. The window then drains the
 * queue and the pending requests through the Take calls, each of which hands over what is pending
 * and resets it.
 */
#include "editor/form/control_store.h"

#include <algorithm>
#include <utility>

#include "editor/form/report.h"

namespace form {

// The layout is held as a span and not copied, so its rows must outlive the store. Start states
// are written directly, so they queue no change and leave the revision at 0.
ControlStore::ControlStore(std::span<const ControlLayout> layout)
    : layout_(layout), states_(layout.size()), isChanged_(layout.size(), false) {
    for (size_t i = 0; i < layout_.size(); ++i) {
        const ControlLayout& row = layout_[i];
        ControlState& s = states_[i];
        s.visible = !(row.flags & (kHidden | kNeverShown));
        s.enabled = !(row.flags & kDisabled);
        s.locked = (row.flags & kLocked) != 0;
    }
}

// Rows stand in rising id order (checked where each layout is defined).
size_t ControlStore::IndexOf(ControlId id) const {
    const auto it = std::lower_bound(layout_.begin(), layout_.end(), id, [](const ControlLayout& row, ControlId v) {
        return uint16_t(row.id) < uint16_t(v);
    });
    // lower_bound gives the first id not below the one sought, so equality must still be tested; a
    // miss returns the row count.
    return (it != layout_.end() && it->id == id) ? size_t(it - layout_.begin()) : layout_.size();
}

const ControlLayout* ControlStore::Row(ControlId id) const {
    const size_t i = IndexOf(id);
    return i == layout_.size() ? nullptr : &layout_[i];
}

const ControlState& ControlStore::State(ControlId id) const {
    // An unknown id reads as visible and enabled, the defaults; Usable still refuses it because
    // EnabledInFrame checks the row first.
    static const ControlState kUnknown{};
    const size_t i = IndexOf(id);
    return i == layout_.size() ? kUnknown : states_[i];
}

std::string_view ControlStore::Text(ControlId id) const {
    const ControlState& s = State(id);
    // The view points into the stored string, so it holds only until that control's text is next
    // set.
    return s.text ? std::string_view(*s.text) : std::string_view();
}

bool ControlStore::EnabledInFrame(ControlId id) const {
    const ControlLayout* row = Row(id);
    if (!row || !State(id).enabled) return false;
    // Only the direct frame is looked at, not a frame around that one.
    return row->frame == kNoFrame || State(row->frame).enabled;
}

bool ControlStore::Usable(ControlId id) const { return State(id).visible && EnabledInFrame(id); }

std::optional<ControlId> ControlStore::NextInOptionGroup(ControlId from, bool forward) const {
    const size_t n = layout_.size();
    const size_t i = IndexOf(from);
    if (i == n || layout_[i].kind != ControlKind::kOption) return std::nullopt;
    size_t first = i;
    while (!StartsGroup(layout_, first)) --first;
    size_t last = i + 1;
    while (last < n && layout_[last].kind == ControlKind::kOption && !StartsGroup(layout_, last)) ++last;
    const size_t count = last - first;
    for (size_t step = 1; step < count; ++step) {
        // Adding count before subtracting step keeps the unsigned sum from wrapping. In a group of
        // 4, going back from the first gives (0 + 4 - 1) % 4 = 3, the last; going forward from the
        // last gives (3 + 1) % 4 = 0.
        const size_t k = first + (forward ? (i - first + step) : (i - first + count - step)) % count;
        if (Usable(layout_[k].id)) return layout_[k].id;
    }
    return from;
}

ControlState* ControlStore::Writable(ControlId id) {
    const size_t i = IndexOf(id);
    if (ReportIf(i == layout_.size(), "write to a control the window does not have: " + std::to_string(int(id))))
        return nullptr;
    return &states_[i];
}

void ControlStore::Touch(size_t index) {
    ++revision_;
    if (!isChanged_[index]) {
        isChanged_[index] = true;
        changed_.push_back(layout_[index].id);
    }
    if (layout_[index].kind != ControlKind::kFrame) return;
    // EnabledInFrame of the held controls depends on the frame, so they are queued although their
    // own states stay as they were.
    for (size_t i = 0; i < layout_.size(); ++i)
        if (layout_[i].frame == layout_[index].id && !isChanged_[i]) {
            isChanged_[i] = true;
            changed_.push_back(layout_[i].id);
        }
}

void ControlStore::SetText(ControlId id, std::string_view text) {
    ControlState* s = Writable(id);
    // A text never set differs from an empty one, so a first write of "" counts as a change and
    // replaces the layout's caption.
    if (!s || (s->text && *s->text == text)) return;
    s->text = std::string(text);
    Touch(size_t(s - states_.data()));
}

template <typename Value>
void ControlStore::SetFlag(ControlId id, bool ControlState::*member, Value value) {
    ControlState* s = Writable(id);
    if (!s || s->*member == value) return;
    s->*member = value;
    Touch(size_t(s - states_.data()));
}

void ControlStore::SetVisible(ControlId id, bool visible) { SetFlag(id, &ControlState::visible, visible); }
void ControlStore::SetEnabled(ControlId id, bool enabled) { SetFlag(id, &ControlState::enabled, enabled); }
void ControlStore::SetChecked(ControlId id, bool checked) { SetFlag(id, &ControlState::checked, checked); }
void ControlStore::SetLocked(ControlId id, bool locked) { SetFlag(id, &ControlState::locked, locked); }
void ControlStore::SetHighlighted(ControlId id, bool lit) { SetFlag(id, &ControlState::highlighted, lit); }

std::vector<ControlId> ControlStore::TakeChanged() {
    // The flags must be cleared together with the list, or a later change to these controls would
    // not be queued.
    std::fill(isChanged_.begin(), isChanged_.end(), false);
    return std::exchange(changed_, {});
}

void ControlStore::SetWidthTwips(int twips) {
    // A repeated width is still recorded as a step, but does not raise the revision.
    widthSteps_.push_back(twips);
    if (twips == widthTwips_) return;
    widthTwips_ = twips;
    ++revision_;
}

std::vector<int> ControlStore::TakeWidthSteps() { return std::exchange(widthSteps_, {}); }
DragRequest ControlStore::TakeDragRequest() { return std::exchange(dragRequest_, DragRequest::kNone); }

void ControlStore::RequestSelectAll(ControlId id) {
    if (!ReportIf(!Row(id), "selection in a control the window does not have")) selectAll_ = id;
}
std::optional<ControlId> ControlStore::TakeSelectAll() { return std::exchange(selectAll_, std::nullopt); }

}  // namespace form
