// The area table's rows, their shown order and the layer texts.
#include "editor/scenery/area_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace scenery {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string AreaSection(int n) {
    std::string digits = std::to_string(n);
    if (n < 100) digits.insert(0, "0");
    if (n < 10) digits.insert(0, "0");
    return "Area." + digits;
}

double LayerNumber(std::string_view text) {
    // The number's form is checked here; from_chars takes neither a plus sign nor "12." or ".5".
    size_t i = 0;
    std::string plain;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) plain += text[i];
    if (i < text.size() && text[i] == '.') {
        plain += digits ? "." : "0.";
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) plain += text[i];
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        size_t exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) plain += text[i];
        if (exponentDigits == 0) return 0;
    }
    if (i != text.size()) return 0;
    if (plain.back() == '.') plain += '0';
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) return 0;
    return value == 0 ? 0 : value;  // no negative zero
}

std::string LayerText(double layer) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", layer);
    return text;
}

std::string StrLayer(double layer) {
    // The number's text in a field of three characters, left-aligned; then "0" put in front and
    // the field cut to three again below 100, and once more below 10.
    std::string field = LayerText(layer);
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
    // A load adds the rows in section order from Area.001: the row of Area.nnn is row nnn - 1, looked
    // at first, so that finding every row of a load is not a search of the table for each.
    if (section.size() == 8 && section.substr(0, 5) == "Area." && std::isdigit(uint8_t(section[5])) &&
        std::isdigit(uint8_t(section[6])) && std::isdigit(uint8_t(section[7]))) {
        const size_t n = size_t(section[5] - '0') * 100 + size_t(section[6] - '0') * 10 + size_t(section[7] - '0');
        if (n >= 1 && n <= rows_.size() && rows_[n - 1].section == section) return n - 1;
    }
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
