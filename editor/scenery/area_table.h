// The area table: one row per [Area.nnn] section of scenery.cfg, 22 text values each, shown sorted
// by the strLayer column in descending text order, with one selected row. This is the portable
// model of the report list view lstScenCFG; the window draws it and reports clicks on its rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenery {

enum class Align : uint8_t { kLeft, kRight };

// Where a column's value comes from when scenery.cfg is loaded.
enum class Source : uint8_t {
    kFileValue,  // the section's value of the column's key, "" when absent
    kActivePic,  // "A" when the Active value is exactly "TRUE"
    kLayer,      // the Layer value as a number, written back as text
    kStrLayer,   // the layer as three characters: the sort key
    kPriority,   // highest layer - this layer + 1
    kEmpty,      // always empty
    kModified,   // "NO" after a load, "YES" once the row was changed
};

inline constexpr int kAreaSections = 999;  // the loader reads Area.001 to Area.999
inline constexpr int kNoSlot = 99;         // SelectedSlot when no slot is selected
inline constexpr int kSlotCount = 11;
inline constexpr int kFlattenSlots = 10;  // slots 0-9: Flatten.0 to Flatten.9
inline constexpr int kExcludeSlot = 10;

struct Column {
    int pos;
    std::string_view key;
    std::string_view header;
    int widthTwips;  // 0: present but hidden
    Align align;
    Source source;
    int slot;  // 0-9 Flatten, 10 Exclude; -1 for the other columns
};

inline constexpr size_t kColumnCount = 22;
inline constexpr std::array<Column, kColumnCount> kColumns{{
    {0, "Title", "Title", 3300, Align::kLeft, Source::kFileValue, -1},
    {1, "Active", "Active", 0, Align::kLeft, Source::kFileValue, -1},
    {2, "ActivePic", "Active", 50, Align::kLeft, Source::kActivePic, -1},
    {3, "Layer", "Layer", 0, Align::kRight, Source::kLayer, -1},
    {4, "strLayer", "strLayer", 0, Align::kLeft, Source::kStrLayer, -1},
    {5, "Priority", "Priority", 250, Align::kRight, Source::kPriority, -1},
    {6, "Texture_ID", "Texture_ID", 0, Align::kLeft, Source::kEmpty, -1},
    {7, "Remote", "Remote", 0, Align::kLeft, Source::kEmpty, -1},
    {8, "Local", "Local", 0, Align::kLeft, Source::kEmpty, -1},
    {9, "Required", "Required", 0, Align::kLeft, Source::kEmpty, -1},
    {10, "Flatten.0", "Flatten.0", 0, Align::kLeft, Source::kFileValue, 0},
    {11, "Flatten.1", "Flatten.1", 0, Align::kLeft, Source::kFileValue, 1},
    {12, "Flatten.2", "Flatten.2", 0, Align::kLeft, Source::kFileValue, 2},
    {13, "Flatten.3", "Flatten.3", 0, Align::kLeft, Source::kFileValue, 3},
    {14, "Flatten.4", "Flatten.4", 0, Align::kLeft, Source::kFileValue, 4},
    {15, "Flatten.5", "Flatten.5", 0, Align::kLeft, Source::kFileValue, 5},
    {16, "Flatten.6", "Flatten.6", 0, Align::kLeft, Source::kFileValue, 6},
    {17, "Flatten.7", "Flatten.7", 0, Align::kLeft, Source::kFileValue, 7},
    {18, "Flatten.8", "Flatten.8", 0, Align::kLeft, Source::kFileValue, 8},
    {19, "Flatten.9", "Flatten.9", 0, Align::kLeft, Source::kFileValue, 9},
    {20, "Exclude", "Exclude", 0, Align::kLeft, Source::kFileValue, 10},
    {21, "Modified", "Modified", 0, Align::kLeft, Source::kModified, -1},
}};

// Column positions the logic names.
inline constexpr size_t kTitleColumn = 0;
inline constexpr size_t kStrLayerColumn = 4;
inline constexpr size_t kPriorityColumn = 5;
inline constexpr size_t kModifiedColumn = 21;
constexpr size_t SlotColumn(int slot) { return 10 + size_t(slot); }

constexpr bool ColumnsInOrder() {
    for (size_t i = 0; i < kColumns.size(); ++i) {
        const Column& c = kColumns[i];
        if (size_t(c.pos) != i || c.key.empty() || c.header.empty()) return false;
        if ((c.slot >= 0) != (i >= SlotColumn(0) && i <= SlotColumn(kExcludeSlot))) return false;
        if (c.slot >= 0 && (SlotColumn(c.slot) != i || c.source != Source::kFileValue)) return false;
    }
    return kColumns[kTitleColumn].key == "Title" && kColumns[kStrLayerColumn].source == Source::kStrLayer &&
           kColumns[kPriorityColumn].source == Source::kPriority &&
           kColumns[kModifiedColumn].source == Source::kModified;
}
static_assert(ColumnsInOrder(), "kColumns: row i at position i; slot columns 10-20 hold slots 0-10");

// The eleven slots, one row each: what a drop accepts and where its value starts, the window's
// label and tool tip, and whether the ground altitude editor edits it. A slot's key is the key of
// its column (SlotColumn) in kColumns.
struct SlotRow {
    int slot;
    std::string_view label;
    std::string_view toolTip;
    std::string_view linePrefix;  // a dropped line is stored only when it begins with this
    size_t valueStart;            // ... from this character on (after "Flatten.0=" or "Exclude=")
    bool altitudeEditor;          // a double-click on a filled slot opens the ground altitude editor
};
inline constexpr std::array<SlotRow, kSlotCount> kSlotRows{{
    {0, "Flatten.0: ", "Flatten.0 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {1, "Flatten.1: ", "Flatten.1 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {2, "Flatten.2: ", "Flatten.2 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {3, "Flatten.3: ", "Flatten.3 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {4, "Flatten.4: ", "Flatten.4 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {5, "Flatten.5: ", "Flatten.5 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {6, "Flatten.6: ", "Flatten.6 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {7, "Flatten.7: ", "Flatten.7 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {8, "Flatten.8: ", "Flatten.8 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {9, "Flatten.9: ", "Flatten.9 (Drag here or Double-Click to edit)", "Flat", 10, true},
    {10, "Exclude: ", "Exclude parameters (Drag here)", "Excl", 8, false},
}};
constexpr std::string_view SlotKey(int slot) { return kColumns[SlotColumn(slot)].key; }
constexpr bool SlotsInOrder() {
    for (size_t i = 0; i < kSlotRows.size(); ++i) {
        const SlotRow& s = kSlotRows[i];
        const std::string_view key = SlotKey(s.slot);
        if (size_t(s.slot) != i || kColumns[SlotColumn(s.slot)].slot != s.slot || s.linePrefix != key.substr(0, 4) ||
            s.valueStart != key.size() + 1 || s.label.substr(0, key.size()) != key ||
            s.altitudeEditor != (s.slot < kFlattenSlots))
            return false;
    }
    return true;
}
static_assert(SlotsInOrder(), "kSlotRows: slot i is column 10 + i, its prefix, value start and label from its key");

inline constexpr std::string_view kYes = "YES";
inline constexpr std::string_view kNo = "NO";

// What a load read of one area's section: a save finds the section as it was, or knows that
// another program changed it. Slot values are in slot order, whole.
struct AreaSnapshot {
    std::string title;
    std::string layer;  // the Layer value as read, not as a number
    std::array<std::string, size_t(kSlotCount)> slots;
    bool operator==(const AreaSnapshot&) const = default;
};

// One area: its section name (the row's key) and its 22 values; values[0] is the Title, the
// row's text. Values are scenery.cfg's bytes as read (single-byte text in the system code page,
// not UTF-8): the window converts them with the code page when it shows them.
struct AreaRow {
    std::string section;
    std::array<std::string, kColumnCount> values;
    std::string loadedLayer;  // the Layer value as the load read it
    // The section as the load read it, taken when the row is first changed: until then the row's
    // own title and slots are those the load read. Copies of the row share it.
    std::shared_ptr<const AreaSnapshot> loaded;

    const std::string& Title() const { return values[kTitleColumn]; }
    const std::string& Slot(int slot) const { return values[SlotColumn(slot)]; }
    const std::string& Modified() const { return values[kModifiedColumn]; }
};

// The section name of area n: "Area." and n as three digits with leading zeros (Area.001).
std::string AreaSection(int n);

// The layer of an area as the loader takes it: a decimal number (an optional sign, digits with an
// optional decimal part, an optional exponent); a missing value or one that is no number is layer 0.
double LayerNumber(std::string_view text);

// A layer written back as text: decimal, up to 15 significant digits (012 gives "12", 1.50 "1.5").
std::string LayerText(double layer);

// The layer as exactly three characters: 7 gives "007", 42 "042", 123 "123", 1000 "100".
std::string StrLayer(double layer);
// The same from the layer's text as LayerText gives it.
std::string StrLayer(double layer, std::string_view layerText);

class AreaTable {
public:
    // Remove all rows and all columns.
    void Clear();
    // Columns present (after a load) or not (at start and after the panel was closed).
    bool HasColumns() const { return hasColumns_; }
    void AddColumns() { hasColumns_ = true; }

    size_t AddRow(std::string section, std::string title);
    std::vector<AreaRow>& Rows() { return rows_; }
    const std::vector<AreaRow>& Rows() const { return rows_; }
    std::optional<size_t> Find(std::string_view section) const;

    // Sorted by strLayer, descending; rows with the same key keep their section order.
    void Sort();
    // Row indexes in the order shown (section order until the table is sorted).
    const std::vector<size_t>& Order() const { return order_; }

    std::optional<size_t> Selected() const { return selected_; }
    void Select(std::optional<size_t> row) { selected_ = row; }
    std::optional<size_t> DropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(std::optional<size_t> row) { dropHighlight_ = row; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& ToolTip() const { return toolTip_; }
    void SetToolTip(std::string text) { toolTip_ = std::move(text); }

private:
    std::vector<AreaRow> rows_;  // in section order: row i is the i-th area loaded
    // The rows Clear took out, kept with the storage of their texts: AddRow fills them again (a
    // reload mostly with texts of the same lengths) instead of making every text anew.
    std::vector<AreaRow> spare_;
    size_t spareUsed_ = 0;  // spare_[0, spareUsed_) are in rows_ again
    std::vector<size_t> order_;
    std::optional<size_t> selected_;
    std::optional<size_t> dropHighlight_;
    std::string toolTip_;
    bool hasColumns_ = false;
    bool enabled_ = true;
};

}  // namespace scenery
