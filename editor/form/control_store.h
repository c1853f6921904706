// The states of one window's controls as its logic sets them, with the list of controls changed
// since the window last showed them, and the window-level requests (width, drag, selection).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/form/control_id.h"
#include "editor/form/form_layout.h"

namespace form {

// What the window shows for one control. `text` is empty (nullopt) for controls whose caption the
// logic never sets: the window keeps the caption of its layout for them.
struct ControlState {
    std::optional<std::string> text;  // UTF-8
    bool visible = true;
    bool enabled = true;
    bool checked = false;      // option buttons and check boxes
    bool locked = false;       // read-only text boxes
    bool highlighted = false;  // shown in the colours of a selected item
};

// What the window must do with a drag after the last event.
enum class DragRequest : uint8_t { kNone, kStart, kEnd };

class ControlStore {
public:
    // Each control starts as its row says: hidden, disabled, locked by the start flags.
    explicit ControlStore(std::span<const ControlLayout> layout);
    ControlStore(const ControlStore&) = delete;
    ControlStore& operator=(const ControlStore&) = delete;

    std::span<const ControlLayout> Layout() const { return layout_; }
    const ControlLayout* Row(ControlId id) const;  // null for an id of no control of this window

    const ControlState& State(ControlId id) const;
    std::string_view Text(ControlId id) const;
    // Enabled and not held by a disabled frame: a frame disables what it holds.
    bool EnabledInFrame(ControlId id) const;
    // Shown and enabled in its frame: events on other controls are ignored.
    bool Usable(ControlId id) const;
    // The usable option after (or before) `from` in its option group, going round; `from` when
    // there is none, nothing when `from` is no option.
    std::optional<ControlId> NextInOptionGroup(ControlId from, bool forward) const;

    // Each setter records a change when the value changes. A write to an id of no control of this
    // window is reported and ignored.
    void SetText(ControlId id, std::string_view text);
    void SetVisible(ControlId id, bool visible);
    void SetEnabled(ControlId id, bool enabled);
    void SetChecked(ControlId id, bool checked);
    void SetLocked(ControlId id, bool locked);
    void SetHighlighted(ControlId id, bool highlighted);

    // The controls changed since the last call, each once, in order of first change. A frame's
    // change brings the controls it holds along.
    std::vector<ControlId> TakeChanged();
    // Rises with every change of any control state or of the width.
    uint64_t Revision() const { return revision_; }

    // ---- Window-level requests ----
    int WidthTwips() const { return widthTwips_; }
    // Every width set since the last call, in order (so that the window can show steps); the last
    // equals WidthTwips().
    void SetWidthTwips(int twips);
    std::vector<int> TakeWidthSteps();
    void RequestDrag(DragRequest request) { dragRequest_ = request; }
    DragRequest TakeDragRequest();
    // The window selects the whole text of the control once it shows it, so that typing replaces it.
    void RequestSelectAll(ControlId id);
    std::optional<ControlId> TakeSelectAll();
    // The window closes once it has shown the states of this event.
    void RequestClose() { closeRequested_ = true; }
    bool TakeCloseRequest() { return std::exchange(closeRequested_, false); }

private:
    size_t IndexOf(ControlId id) const;
    ControlState* Writable(ControlId id);
    void Touch(size_t index);
    template <typename Value>
    void SetFlag(ControlId id, bool ControlState::*member, Value value);

    std::span<const ControlLayout> layout_;
    std::vector<ControlState> states_;  // in the order of the layout's rows
    std::vector<ControlId> changed_;
    std::vector<bool> isChanged_;
    std::vector<int> widthSteps_;
    uint64_t revision_ = 0;
    int widthTwips_ = 0;
    DragRequest dragRequest_ = DragRequest::kNone;
    std::optional<ControlId> selectAll_;
    bool closeRequested_ = false;
};

}  // namespace form
