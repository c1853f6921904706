// The area table's rows, their shown order and the layer texts.
#include "editor/scenery/area_table.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace scenery {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string AreaSection(int n) {
    if (n >= 0 && n <= 999) {
        std::string section = "Area.000";
        section[5] = char('0' + n / 100);
        section[6] = char('0' + n / 10 % 10);
        section[7] = char('0' + n % 10);
        return section;
    }
    std::string digits = std::to_string(n);
    if (n < 100) digits.insert(0, "0");
    if (n < 10) digits.insert(0, "0");
    return "Area." + digits;
}

double LayerNumber(std::string_view text) {
    // A sign and up to 15 digits, the usual layer, is a whole number that a double holds exactly.
    {
        size_t i = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
        const size_t first = i;
        double whole = 0;
        for (; i < text.size() && i - first < 16 && IsDigit(text[i]); ++i) whole = whole * 10 + (text[i] - '0');
        if (i == text.size() && i > first && i - first <= 15) return text[0] == '-' && whole != 0 ? -whole : whole;
    }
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
    // A whole number below 10^15 is its digits in "%.15g"; they are written here without the
    // formatting machinery, which is most of a load's time otherwise.
    if (layer == std::trunc(layer) && std::fabs(layer) < 1e15 && !(layer == 0 && std::signbit(layer))) {
        char digits[24];
        char* p = std::end(digits);
        for (auto n = uint64_t(std::fabs(layer)); p == std::end(digits) || n != 0; n /= 10) *--p = char('0' + n % 10);
        if (layer < 0) *--p = '-';
        return std::string(p, std::end(digits));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", layer);
    return text;
}

std::string StrLayer(double layer) { return StrLayer(layer, LayerText(layer)); }

std::string StrLayer(double layer, std::string_view layerText) {
    // The number's text in a field of three characters, left-aligned; then "0" put in front and
    // the field cut to three again below 100, and once more below 10.
    std::string field(layerText.substr(0, 3));
    field.resize(3, ' ');
    if (layer < 100) field = ("0" + field).substr(0, 3);
    if (layer < 10) field = ("0" + field).substr(0, 3);
    return field;
}

void AreaTable::Clear() {
    spare_.swap(rows_);
    rows_.clear();  // the spare rows of the time before, emptied by AddRow
    rows_.reserve(spare_.size());
    spareUsed_ = 0;
    order_.clear();
    selected_.reset();
    dropHighlight_.reset();
    hasColumns_ = false;
}

size_t AreaTable::AddRow(std::string section, std::string title) {
    if (spareUsed_ == spare_.size()) {
        AreaRow& row = rows_.emplace_back();
        row.section = std::move(section);
        row.values[kTitleColumn] = std::move(title);
    } else {
        AreaRow& row = rows_.emplace_back(std::move(spare_[spareUsed_++]));
        row.section.assign(section);
        for (std::string& value : row.values) value.clear();
        row.values[kTitleColumn].assign(title);
        row.loadedLayer.clear();
        row.loaded.reset();
    }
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
    // Keys of at most seven bytes compare as numbers: their bytes from the first, then their
    // length (a key before one it begins). strLayer is always three.
    std::vector<uint64_t> keys(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        const std::string& text = rows_[i].values[kStrLayerColumn];
        if (text.size() > 7) {
            std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
                return rows_[a].values[kStrLayerColumn] > rows_[b].values[kStrLayerColumn];
            });
            return;
        }
        uint64_t key = 0;
        for (size_t k = 0; k < 7; ++k) key = key << 8 | (k < text.size() ? uint8_t(text[k]) : 0);
        keys[i] = key << 8 | text.size();
    }
    std::stable_sort(order_.begin(), order_.end(), [&keys](size_t a, size_t b) { return keys[a] > keys[b]; });
}

}  // namespace scenery
