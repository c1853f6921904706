// The area table's rows, their shown order and the layer texts.
#include "editor/scenery/area_table.h"

#include <algorithm>
#include <charconv>

namespace scenery {

std::string AreaSection(int n) {
    std::string digits = std::to_string(n);
    if (n < 100) digits.insert(0, "0");
    if (n < 10) digits.insert(0, "0");
    return "Area." + digits;
}

int LayerNumber(std::string_view text) {
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return 0;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

std::string StrLayer(int layer) {
    // The number's text in a field of three characters, left-aligned; then "0" put in front and
    // the field cut to three again below 100, and once more below 10.
    std::string field = std::to_string(layer);
    field.resize(3, ' ');
    if (layer < 100) field = ("0" + field).substr(0, 3);
    if (layer < 10) field = ("0" + field).substr(0, 3);
    return field;
}

void AreaTable::Clear() {
    rows_.clear();
    order_.clear();
    selected_.reset();
    dropHighlight_.reset();
    hasColumns_ = false;
}

size_t AreaTable::AddRow(std::string section, std::string title) {
    AreaRow row;
    row.section = std::move(section);
    row.values[kTitleColumn] = std::move(title);
    rows_.push_back(std::move(row));
    order_.push_back(rows_.size() - 1);
    return rows_.size() - 1;
}

std::optional<size_t> AreaTable::Find(std::string_view section) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].section == section) return i;
    return std::nullopt;
}

void AreaTable::Sort() {
    std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        return rows_[a].values[kStrLayerColumn] > rows_[b].values[kStrLayerColumn];
    });
}

}  // namespace scenery
