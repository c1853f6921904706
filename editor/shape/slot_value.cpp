// Slot values: split at the commas, each field read on its own, the first field that is not
// what its place asks for named in the reason.
#include "editor/shape/slot_value.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace shape {
namespace {

// Plain ASCII tests instead of the <cctype> functions, so a byte above 127 needs no cast and the
// locale has no say. Only space and tab are blank: a line break stays in its field and makes the
// parse fail.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// A run of digits, then optionally "." and more digits, with at least one digit in all; the
// length taken, 0 when there is no such run.
size_t DecimalLength(std::string_view s) {
    // The length counts the point while `digits` does not: "5." and ".5" both give 2, a lone "."
    // gives 0.
    size_t i = 0, digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
    }
    return digits ? i : 0;
}

// The text has been checked to be a plain decimal number (optionally with sign and exponent), so
// strtod reads exactly it: no blanks, hexadecimal or "inf" to meet. The program never changes
// the C locale, whose decimal point is ".".
double ReadDecimal(std::string_view text) {
    // A view has no terminating zero of its own, so strtod on its data could read on into the rest
    // of the slot value; the copy ends the text where the field ends.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

// An optional sign, a decimal number, an optional exponent; finite.
std::optional<double> ParseAltitude(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    const size_t mantissa = DecimalLength(s.substr(i));
    if (!mantissa) return std::nullopt;
    i += mantissa;
    // Traced for "+1.5e3": the sign takes 1 character, the mantissa 3, "e" and "3" one each, so
    // the index reaches the size of 6 and the value is 1500.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        const size_t start = i;
        while (i < s.size() && IsDigit(s[i])) ++i;
        // An "e" without digits has to be refused here, because strtod would read "1e" as 1 and
        // drop the rest.
        if (i == start) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    const double v = ReadDecimal(s);
    if (!std::isfinite(v)) return std::nullopt;  // beyond what a double holds
    return v;
}

std::string Shortened(std::string_view s) {
    if (s.size() <= kFoundLimit) return std::string(s);
    // The three dots count towards the limit, so a shortened text is exactly kFoundLimit
    // characters long.
    return std::string(s.substr(0, kFoundLimit - 3)) + "...";
}

ParseFailure Fail(Field field, Problem problem, std::string_view found) { return {field, problem, Shortened(found)}; }

// The fields are views into `value`, which must outlive them. There is always at least one, so
// callers may read fields[0] unchecked: "" gives one empty field, and "a," gives "a" and an empty
// one.
std::vector<std::string_view> SplitFields(std::string_view value) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t comma = value.find(',');
        fields.push_back(Trim(value.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return fields;
}

// Reads field `at` as a coordinate; nullopt with `failure` set when it is not one.
std::optional<double> CoordinateField(const std::vector<std::string_view>& fields, size_t at, bool isLatitude,
                                      Field field, ParseFailure& failure) {
    // A place past the last field is missing; a field that is there but blank goes on to
    // ParseCoordinateText, which reports it as empty.
    if (at >= fields.size()) {
        failure = Fail(field, Problem::kMissing, "");
        return std::nullopt;
    }
    const CoordinateResult r = ParseCoordinateText(fields[at], isLatitude);
    if (!r.ok) {
        failure = Fail(field, r.problem, fields[at]);
        return std::nullopt;
    }
    return r.degrees;
}

ParsedSlot ParseFlatten(const std::vector<std::string_view>& fields) {
    SlotShape s;
    s.kind = SlotKind::kFlatten;
    const Field altitude{FieldKind::kAltitude, 0};
    // An entirely blank value splits into one empty field and counts as missing; a blank before a
    // first comma, as in ",N47", counts as empty.
    if (fields[0].empty()) return Fail(altitude, fields.size() == 1 ? Problem::kMissing : Problem::kEmpty, "");
    const std::optional<double> feet = ParseAltitude(fields[0]);
    if (!feet) return Fail(altitude, Problem::kNotANumber, fields[0]);
    s.altitudeFeet = *feet;
    ParseFailure failure;
    for (uint8_t c = 0; c < 4; ++c) {
        // Field 0 is the altitude, then come latitude and longitude by turns: corner index 0 reads
        // fields 1 and 2, index 3 reads fields 7 and 8. Reasons number the corners from 1.
        const size_t at = 1 + 2u * c;
        const auto lat = CoordinateField(fields, at, true, {FieldKind::kLatitude, uint8_t(c + 1)}, failure);
        if (!lat) return failure;
        const auto lon = CoordinateField(fields, at + 1, false, {FieldKind::kLongitude, uint8_t(c + 1)}, failure);
        if (!lon) return failure;
        s.corners[c] = {*lat, *lon};
    }
    // Nine fields make a full value. A trailing comma adds a tenth, empty field and is refused as
    // well; only the first surplus field is reported.
    if (fields.size() > 9) return Fail({FieldKind::kAfterCorners, 0}, Problem::kUnexpected, fields[9]);
    return s;
}

ParsedSlot ParseExclude(const std::vector<std::string_view>& fields) {
    SlotShape s;
    s.kind = SlotKind::kExclude;
    struct Edge {
        FieldKind field;
        bool isLatitude;
        double SlotShape::*value;
    };
    // The rows stand in the order of the fields in the text, since the row index is also the field
    // index.
    static constexpr Edge kEdges[] = {{FieldKind::kNorth, true, &SlotShape::north},
                                      {FieldKind::kWest, false, &SlotShape::west},
                                      {FieldKind::kSouth, true, &SlotShape::south},
                                      {FieldKind::kEast, false, &SlotShape::east}};
    ParseFailure failure;
    for (size_t i = 0; i < std::size(kEdges); ++i) {
        const Field field{kEdges[i].field, 0};
        if (i == 0 && fields.size() == 1 && fields[0].empty()) return Fail(field, Problem::kMissing, "");
        const auto v = CoordinateField(fields, i, kEdges[i].isLatitude, field, failure);
        if (!v) return failure;
        s.*kEdges[i].value = *v;
    }
    const Field kinds{FieldKind::kKinds, 0};
    if (fields.size() <= 4) return Fail(kinds, Problem::kMissing, "");
    // Every field from the fifth on is a kind, and one is enough. The bits are or-ed together, so
    // a kind named twice changes nothing.
    for (size_t i = 4; i < fields.size(); ++i) {
        if (fields[i].empty()) return Fail(kinds, Problem::kEmpty, "");
        uint8_t bit = 0;
        for (const ExcludeKindName& k : kExcludeKinds)
            if (EqualNoCase(fields[i], k.name)) bit = k.bit;
        if (!bit) return Fail(kinds, Problem::kUnknownKind, fields[i]);
        s.kinds = uint8_t(s.kinds | bit);
    }
    // The rectangle's corners run NW, NE, SE, SW, the order in which the captured rectangle is
    // built too. Swapped edges still parse; the checks report them afterwards.
    s.corners = {GeoPoint{s.north, s.west}, GeoPoint{s.north, s.east}, GeoPoint{s.south, s.east},
                 GeoPoint{s.south, s.west}};
    return s;
}

}  // namespace

// A hemisphere letter, whole degrees, then optionally a blank and decimal minutes. "W122 30" gives
// 122 + 30 / 60 = 122.5, returned as -122.5.
CoordinateResult ParseCoordinateText(std::string_view text, bool isLatitude) {
    CoordinateResult r;
    std::string_view s = Trim(text);
    if (s.empty()) return r;  // kEmpty
    const char letter = Upper(s[0]);
    const char positive = isLatitude ? 'N' : 'E', negative = isLatitude ? 'S' : 'W';
    if (letter != positive && letter != negative) {
        r.problem = isLatitude ? Problem::kNotLatitude : Problem::kNotLongitude;
        return r;
    }
    s = Trim(s.substr(1));
    size_t digits = 0;
    while (digits < s.size() && IsDigit(s[digits])) ++digits;
    if (digits == 0) {
        r.problem = Problem::kNoDegrees;
        return r;
    }
    // Leading zeros are harmless; more digits than that cannot be a coordinate's degrees.
    std::string_view degreeText = s.substr(0, digits);
    while (degreeText.size() > 1 && degreeText[0] == '0') degreeText.remove_prefix(1);
    // 99999 is sure to fail the range test below, yet the minutes are still examined first, so a
    // fault in them is the one reported.
    double degrees = degreeText.size() > 4 ? 99999.0 : ReadDecimal(degreeText);
    s.remove_prefix(digits);
    if (!s.empty() && s[0] == '.') {
        r.problem = Problem::kDegreesNotWhole;
        return r;
    }
    double minutes = 0;
    if (!s.empty()) {
        // `s` was trimmed earlier, so whatever is left after the degrees must be a blank followed
        // by minutes; "N47x" stops here.
        if (!IsBlank(s[0])) {
            r.problem = Problem::kBadMinutes;
            return r;
        }
        s = Trim(s);
        const size_t length = DecimalLength(s);
        if (length == 0 || length != s.size()) {
            r.problem = Problem::kBadMinutes;
            return r;
        }
        minutes = ReadDecimal(s);
        if (minutes >= 60.0) {
            r.problem = Problem::kMinutesOver60;
            return r;
        }
    }
    degrees += minutes / 60.0;
    // Tested after the minutes are added and before the sign is applied: "N90 0" passes, "N90 0.6"
    // makes 90.01 and is refused.
    if (degrees > (isLatitude ? 90.0 : 180.0)) {
        r.problem = isLatitude ? Problem::kLatitudeOver90 : Problem::kLongitudeOver180;
        return r;
    }
    r.ok = true;
    r.degrees = letter == negative ? -degrees : degrees;
    return r;
}

std::string FieldName(Field field) {
    struct Name {
        FieldKind kind;
        std::string_view text;
    };
    static constexpr std::array<Name, size_t(FieldKind::kCount)> kNames = {{
        {FieldKind::kAltitude, "altitude"},
        {FieldKind::kLatitude, "latitude"},
        {FieldKind::kLongitude, "longitude"},
        {FieldKind::kNorth, "north"},
        {FieldKind::kWest, "west"},
        {FieldKind::kSouth, "south"},
        {FieldKind::kEast, "east"},
        {FieldKind::kKinds, "kinds"},
        {FieldKind::kAfterCorners, "after corner 4"},
    }};
    // The names are looked up by the kind's number, so a row out of order would name the wrong
    // field; this stops the build instead.
    static_assert([] {
        for (size_t i = 0; i < kNames.size(); ++i)
            if (size_t(kNames[i].kind) != i) return false;
        return true;
    }());
    const std::string name(kNames[size_t(field.kind)].text);
    if (field.kind == FieldKind::kLatitude || field.kind == FieldKind::kLongitude)
        return "corner " + std::to_string(field.corner) + " " + name;
    return name;
}

std::string ReasonText(const ParseFailure& failure) {
    std::string text = FieldName(failure.field) + ": " + std::string(kProblemTexts[size_t(failure.problem)].text);
    // Missing and empty fields carry no found text, and their reason ends after the problem.
    if (!failure.found.empty()) text += ", found \"" + failure.found + "\"";
    return text;
}

// The views in `fields` last only for this call, which is enough: a shape holds numbers and a
// failure its own copy of the text. Any kind other than kFlatten is read as an Exclude.
ParsedSlot ParseSlotValue(SlotKind kind, std::string_view value) {
    const std::vector<std::string_view> fields = SplitFields(value);
    return kind == SlotKind::kFlatten ? ParseFlatten(fields) : ParseExclude(fields);
}

}  // namespace shape
